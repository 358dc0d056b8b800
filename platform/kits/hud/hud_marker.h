#pragma once
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/component.h"

namespace eng {
class Camera;
}

namespace kit {

// A soldier's radar blip and off-screen indicator, as state the HUD draws from.
class HudMarker : public eng::Component {
public:
    bool visible = true;      // shown at all
    bool onRadar = true;      // listed as a radar blip
    bool isIndicator = true;  // points to it when off screen
    glm::vec4 color{1.0f, 0.0f, 0.0f, 1.0f};
    std::string label;

    glm::vec3 worldPosition() const;
    // Pixels from the bottom-left; none when the point is behind the camera.
    std::optional<glm::vec2> screenPosition(const eng::Camera& camera) const;
    // Active, enabled and visible.
    bool live() const;

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace kit
