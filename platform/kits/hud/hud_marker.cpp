/*
 * Lists a marker with the radar service while it is enabled, and projects its object's position to
 * the screen on request.
 */
#include "platform/kits/hud/hud_marker.h"

#include "platform/engine/anim/camera.h"
#include "platform/engine/engine.h"
#include "platform/kits/hud/hud_radar.h"

namespace kit {

glm::vec3 HudMarker::worldPosition() const { return transform().position(); }

std::optional<glm::vec2> HudMarker::screenPosition(const eng::Camera& camera) const {
    const glm::vec3 p = camera.worldToScreenPoint(worldPosition());
    // At or behind the camera's plane, x and y name no usable pixel.
    if (p.z <= 0.0f) return std::nullopt;
    return glm::vec2(p.x, p.y);
}

bool HudMarker::live() const { return visible && isActiveAndEnabled(); }

void HudMarker::onEnable() { engine().service<HudRadar>().add(*this); }

void HudMarker::onDisable() { engine().service<HudRadar>().remove(*this); }

}  // namespace kit
