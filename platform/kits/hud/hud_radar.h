#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/ref.h"
#include "platform/engine/service.h"

namespace eng {
class Engine;
class Transform;
}  // namespace eng

namespace kit {

class HudMarker;

// Where a marker sits around the viewer: x to the right, y ahead, in world units.
struct RadarBlip {
    HudMarker* marker = nullptr;
    glm::vec2 offset{0.0f};
    float distance = 0.0f;
};

// The markers enabled in the scene, in the order they were enabled.
class HudRadar : public eng::Service {
public:
    explicit HudRadar(eng::Engine& engine);

    // How far round the viewer the radar shows its blips (flat distance); the scene sets it.
    float range = 40.0f;

    // Live markers that want the radar.
    std::vector<HudMarker*> markers() const;
    // Those of them within range of the viewer, relative to its heading.
    std::vector<RadarBlip> blips(const eng::Transform& viewer, float within) const;

    void add(HudMarker& marker);
    void remove(HudMarker& marker);
    void sceneUnloading() override { markers_.clear(); }

private:
    std::vector<eng::Ref<HudMarker>> markers_;
};

}  // namespace kit
