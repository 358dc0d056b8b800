/*
 * Turns a pointer drag into a clamped knob position and a normalised throw. onEnable() settles the
 * axes and the range, and start() records the rest position, which must be known before the first
 * drag because offsets are measured from it. Dragging and releasing both end in
 * UpdateVirtualAxes(), which writes the static delta shared by all sticks.
 */
#include "mission/JoystickMobile.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"

void JoystickMobile::onEnable() {
    m_UseX = axesToUse == Both || axesToUse == OnlyHorizontal;
    m_UseY = axesToUse == Both || axesToUse == OnlyVertical;
    // A screen narrower than 8 pixels would leave no range to divide by.
    MovementRange = std::max(1, engine().service<eng::Device>().screenWidth() / 8);
}

void JoystickMobile::start() { m_StartPos = transform().position(); }

void JoystickMobile::OnDrag(glm::vec2 pointer) {
    const auto offset = [this](bool use, float along, float rest) {
        // An axis not in use gets no offset, so the knob stays at rest on it and its delta is 0.
        if (!use) return 0.0f;
        const float range = static_cast<float>(MovementRange);
        // Whole pixels only, then the limit: with a range of 135, a drag of 200.7 becomes 200 and
        // then 135.
        return std::clamp(std::trunc(along - rest), -range, range);
    };
    const glm::vec3 knob = m_StartPos + glm::vec3(offset(m_UseX, pointer.x, m_StartPos.x),
                                                  offset(m_UseY, pointer.y, m_StartPos.y), 0.0f);
    transform().setPosition(knob);
    UpdateVirtualAxes(knob);
}

void JoystickMobile::OnPointerUp() {
    transform().setPosition(m_StartPos);
    UpdateVirtualAxes(m_StartPos);
}

void JoystickMobile::UpdateVirtualAxes(glm::vec3 value) {
    const float range = static_cast<float>(std::max(1, MovementRange));
    // The two axes have opposite signs: with a range of 100, a knob 50 right of and 50 above its
    // rest gives (-0.5, 0.5).
    delta.x = (m_StartPos.x - value.x) / range;
    delta.y = (value.y - m_StartPos.y) / range;
}
