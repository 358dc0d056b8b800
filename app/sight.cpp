#include "app/sight.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/engine/anim/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics/physics.h"
#include "platform/kits/fps/weapon_behavior.h"
#include "platform/kits/hud/hud_marker.h"
#include "platform/kits/hud/hud_radar.h"
#include "platform/kits/soldier/soldier_health.h"

namespace runner {

void Sight::look(const eng::GameObject& camera) {
    contacts_.clear();
    inView_.clear();
    const eng::Transform& view = camera.transform();
    const glm::vec3 eye = view.position();
    const glm::vec3 forward = view.forward(), right = view.right(), up = view.up();
    const auto* lens = camera.getComponent<eng::Camera>();
    const float halfV = glm::radians((lens ? lens->fieldOfView() : 60.0f) * 0.5f);
    const float halfH = std::atan(std::tan(halfV) * (lens ? lens->aspect() : 16.0f / 9.0f));
    const float tanV = std::tan(halfV), tanH = std::tan(halfH);

    auto& radar = engine_.service<kit::HudRadar>();
    std::vector<Contact> blips;
    for (kit::HudMarker* marker : radar.markers()) {
        const glm::vec3 chest = marker->worldPosition() + glm::vec3(0.0f, kChest, 0.0f);
        const glm::vec3 to = chest - eye;
        const float distance = glm::length(to);
        if (distance < 0.01f) continue;
        const float ahead = glm::dot(to, forward);
        const bool framed = ahead > 0.0f && distance <= kRange &&
                            std::abs(glm::dot(to, right)) <= ahead * tanH &&
                            std::abs(glm::dot(to, up)) <= ahead * tanV;
        if (framed) inView_.push_back({chest, distance, false});
        const float flat = std::hypot(to.x, to.z);
        if (flat <= radar.range) blips.push_back({chest, distance, false});
    }

    // Nearest first; only a few get a real look each frame, as a person's eyes would.
    const auto nearer = [](const Contact& a, const Contact& b) { return a.distance < b.distance; };
    std::sort(inView_.begin(), inView_.end(), nearer);
    auto& physics = engine_.service<eng::Physics>();
    const std::size_t glances = std::min(inView_.size(), kGlances);
    for (std::size_t i = 0; i < glances; ++i) {
        Contact& c = inView_[i];
        const auto hit = physics.raycast(eye, (c.chest - eye) / c.distance, c.distance + 1.0f,
                                         kit::kPlayerShotMask);
        c.seen = hit && hit->gameObject && hit->gameObject->getComponentInParent<kit::SoldierHealth>();
        if (c.seen) contacts_.push_back(c);
    }
    std::sort(blips.begin(), blips.end(), nearer);
    for (const Contact& b : blips) {
        const bool already = std::any_of(contacts_.begin(), contacts_.end(), [&](const Contact& c) {
            return c.seen && glm::distance(c.chest, b.chest) < 0.01f;
        });
        if (!already) contacts_.push_back(b);
    }
}

const Sight::Contact* Sight::nearestSeen() const {
    for (const Contact& c : contacts_)
        if (c.seen) return &c;
    return nullptr;
}

const Sight::Contact* Sight::nearestBlip() const {
    for (const Contact& c : contacts_)
        if (!c.seen) return &c;
    return nullptr;
}

}  // namespace runner
