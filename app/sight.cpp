/*
 * Works out which soldiers the automatic player may know about, from the radar's markers and one
 * camera. look() refills the contact list from nothing: it picks the markers inside the view and
 * those in radar range, tests the framed ones with raycasts, then appends the blips that were not
 * seen. Between calls only looks_ matters, the dated results of earlier raycasts, which seenNow()
 * reuses to limit the casts in a frame. nearestSeen() and nearestBlip() read what the latest
 * look() left.
 */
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
    blips_.clear();
    const std::int64_t frame = engine_.time().frameCount();
    const eng::Transform& view = camera.transform();
    const glm::vec3 eye = view.position();
    const glm::vec3 forward = view.forward(), right = view.right(), up = view.up();
    const auto* lens = camera.getComponent<eng::Camera>();
    // Half the vertical angle gives the slope of the view's edge: 60 degrees gives tan 30, about
    // 0.577, and 16:9 widens that to about 1.026 sideways.
    const float halfV = glm::radians((lens ? lens->fieldOfView() : 60.0f) * 0.5f);
    const float tanV = std::tan(halfV);
    const float tanH = tanV * (lens ? lens->aspect() : 16.0f / 9.0f);

    auto& radar = engine_.service<kit::HudRadar>();
    for (kit::HudMarker* marker : radar.markers()) {
        const glm::vec3 chest = marker->worldPosition() + glm::vec3(0.0f, kChest, 0.0f);
        const glm::vec3 to = chest - eye;
        const float distance = glm::length(to);
        // A marker at the eye has no direction, and seenNow() divides by this distance.
        if (distance < 0.01f) continue;
        const float ahead = glm::dot(to, forward);
        const bool framed = ahead > 0.0f && distance <= kRange &&
                            std::abs(glm::dot(to, right)) <= ahead * tanH &&
                            std::abs(glm::dot(to, up)) <= ahead * tanV;
        // Flat distance: height is left out, so a soldier on a roof overhead is still a blip.
        const bool onRadar = std::hypot(to.x, to.z) <= radar.range;
        if (!framed && !onRadar) continue;
        // Teammates carry markers too; only the other side's soldiers are contacts.
        if (const auto* health = marker->gameObject().getComponentInParent<kit::SoldierHealth>();
            health && health->team == kit::Team::Player)
            continue;
        if (framed) inView_.push_back({marker, {chest, distance, false}});
        if (onRadar) blips_.push_back({chest, distance, false});
    }

    // Nearest first. A look holds for a tenth of a second, and only a couple of fresh looks
    // go out a frame, as a person's eyes would.
    std::sort(inView_.begin(), inView_.end(),
              [](const auto& a, const auto& b) { return a.second.distance < b.second.distance; });
    std::size_t glances = 0;
    for (auto& [marker, c] : inView_) {
        c.seen = seenNow(marker, eye, c, frame, glances);
        if (c.seen) contacts_.push_back(c);
    }
    std::erase_if(looks_, [frame](const Look& l) { return frame - l.frame > 4 * kStillSeen; });
    std::sort(blips_.begin(), blips_.end(),
              [](const Contact& a, const Contact& b) { return a.distance < b.distance; });
    for (const Contact& b : blips_) {
        // A seen soldier's blip was built from the same chest point, so the two lie at distance
        // zero.
        const bool already = std::any_of(contacts_.begin(), contacts_.end(), [&](const Contact& c) {
            return glm::distance(c.chest, b.chest) < 0.01f;
        });
        if (!already) contacts_.push_back(b);
    }
}

bool Sight::seenNow(const void* marker, glm::vec3 eye, const Contact& c, std::int64_t frame,
                    std::size_t& glances) {
    auto look = std::find_if(looks_.begin(), looks_.end(), [marker](const Look& l) { return l.marker == marker; });
    // A look taken at frame 100 answers through frame 105; frame 106 wants a new cast.
    if (look != looks_.end() && frame - look->frame < kStillSeen) return look->seen;
    // With the budget spent, a soldier never looked at counts as not seen.
    if (glances == kGlances) return look != looks_.end() && look->seen;  // the last look stands
    ++glances;
    const auto hit = engine_.service<eng::Physics>().raycast(
        eye, (c.chest - eye) / c.distance, c.distance + 1.0f, kit::kPlayerShotMask);
    const bool seen = hit && hit->gameObject && hit->gameObject->getComponentInParent<kit::SoldierHealth>();
    if (look == looks_.end()) looks_.push_back({marker, frame, seen});
    else *look = {marker, frame, seen};
    return seen;
}

// The pointer leads into contacts_ and holds until the next look(); the list's order makes the
// first match the nearest.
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
