/*
 * Writes the anchored position of one rectangle to the log each frame, or nothing when none is
 * set.
 */
#include "periphery/uiAnchorPositionTest.h"

#include "platform/engine/engine.h"
#include "platform/engine/text.h"
#include "platform/engine/ui/rect.h"

void uiAnchorPositionTest::update() {
    if (!rect) return;
    const glm::vec2 p = rect->anchoredPosition();
    engine().log().line("(" + eng::formatFloat(p.x) + ", " + eng::formatFloat(p.y) + ")");
}
