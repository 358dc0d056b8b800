/*
 * Captions a label from the zero-based number naming the object two levels up: "0" gives "LEVEL
 * 01", "9" gives "LEVEL 10"; without a label or number, nothing changes.
 */
#include "menu/LevelText.h"

#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/text.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/text.h"

void LevelText::awake() {
    auto* label = gameObject().getComponent<eng::ui::Text>();
    const eng::Transform* parent = transform().parent();
    const eng::Transform* button = parent ? parent->parent() : nullptr;
    if (!label || !button) return;
    const auto index = eng::parseInt(button->gameObject().name());
    if (!index) return;
    const int n = *index + 1;
    label->setText((n <= 9 ? "LEVEL 0" : "LEVEL ") + std::to_string(n));
}
