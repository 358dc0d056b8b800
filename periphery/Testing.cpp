/*
 * Registers two operations: one removes the targeting marker from a test object, the other parses
 * typed text into slerpValue. That value is static, so all instances share it and it outlives them
 * until reset() puts it back to 1.
 */
#include "periphery/Testing.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/text.h"
#include "platform/engine/ui/input_field.h"
#include "platform/kits/soldier/ai_target.h"

void Testing::reset() { slerpValue = 1.0f; }

void Testing::awake() {
    operation("onClickRemoveTarget", [this] { onClickRemoveTarget(); });
    operation("onChangeSlerpValue", [this] { onChangeSlerpValue(); });
}

void Testing::onClickRemoveTarget() {
    if (!testObject) return;
    if (auto* marker = testObject->getComponent<kit::AiTarget>())
        testObject->removeComponent(*marker);
}

void Testing::onChangeSlerpValue() {
    if (!slerpTestingValue) return;
    const std::string& text = slerpTestingValue->text();
    const auto parsed = eng::parseDouble(text);
    // "nan" would pass through the clamp; junk keeps the value there was.
    if (!parsed || !std::isfinite(*parsed)) {
        engine().log().line("VALUE IS NOT A NUMBER: " + text);
        return;
    }
    // Held between 0 and 50: typing 80 stores 50, and -3 stores 0.
    slerpValue = static_cast<float>(std::clamp(*parsed, 0.0, 50.0));
    engine().log().line("VALUE IS CHANGED");
}
