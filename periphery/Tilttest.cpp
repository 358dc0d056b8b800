/*
 * Copies two input axes, picked by name, into fields each frame.
 */
#include "periphery/Tilttest.h"

#include "platform/engine/engine.h"

void Tilttest::update() {
    horizontal = engine().input().axis(str2);
    Vertical = engine().input().axis(str1);
}
