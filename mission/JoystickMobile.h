#pragma once
#include <cstdint>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"

// The game's own drag stick: the knob follows the pointer within MovementRange pixels of its
// rest position, and `delta` reports the throw in -1..1.
class JoystickMobile : public eng::Component {
public:
    enum AxisOption { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };

    std::int32_t MovementRange = 100;
    std::int32_t axesToUse = Both;
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";
    glm::vec3 m_StartPos{0.0f};
    bool m_UseX = false;
    bool m_UseY = false;

    static inline glm::vec2 delta{0.0f};
    static void reset() { delta = glm::vec2(0.0f); }

    void OnDrag(glm::vec2 pointer);
    void OnPointerUp();
    void OnPointerDown() {}
    void UpdateVirtualAxes(glm::vec3 value);

protected:
    void onEnable() override;
    void start() override;
};
