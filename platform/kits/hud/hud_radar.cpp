/*
 * Keeps a duplicate-free list of references to markers and turns them into flat offsets around a
 * viewer. Markers add and remove themselves as they are enabled and disabled; blips() builds on
 * markers(), so a hidden one stays listed but goes unreported.
 */
#include "platform/kits/hud/hud_radar.h"

#include <algorithm>

#include "platform/engine/transform.h"
#include "platform/kits/hud/hud_marker.h"

namespace kit {

HudRadar::HudRadar(eng::Engine& /*engine*/) {}

void HudRadar::add(HudMarker& marker) {
    const eng::Ref<HudMarker> ref(marker);
    if (std::find(markers_.begin(), markers_.end(), ref) == markers_.end())
        markers_.push_back(ref);
}

void HudRadar::remove(HudMarker& marker) {
    // Empty references go out in the same pass.
    std::erase_if(markers_,
                  [&](const eng::Ref<HudMarker>& m) { return !m || m.get() == &marker; });
}

std::vector<HudMarker*> HudRadar::markers() const {
    std::vector<HudMarker*> out;
    for (const auto& ref : markers_)
        if (HudMarker* m = ref.get(); m && m->onRadar && m->live()) out.push_back(m);
    return out;
}

std::vector<RadarBlip> HudRadar::blips(const eng::Transform& viewer, float within) const {
    glm::vec3 ahead = viewer.forward();
    ahead.y = 0.0f;
    // Looking straight up or down leaves no flat heading, and normalising zero would give NaN, so
    // world +z stands in.
    ahead = glm::dot(ahead, ahead) > 1e-8f ? glm::normalize(ahead) : glm::vec3(0, 0, 1);
    // A quarter turn about y: ahead (0, 0, 1) gives right (1, 0, 0).
    const glm::vec3 right(ahead.z, 0.0f, -ahead.x);
    const glm::vec3 from = viewer.position();

    std::vector<RadarBlip> out;
    for (HudMarker* m : markers()) {
        glm::vec3 d = m->worldPosition() - from;
        d.y = 0.0f;
        const float distance = glm::length(d);
        if (distance > within) continue;
        out.push_back({m, {glm::dot(d, right), glm::dot(d, ahead)}, distance});
    }
    return out;
}

}  // namespace kit
