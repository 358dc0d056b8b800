#pragma once
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/engine/service.h"

namespace eng {
class Engine;
}

namespace kit {

// A place to hide: where a soldier crouches and the way it faces, towards the solid it hides
// behind (flat, unit length).
struct CoverPoint {
    glm::vec3 position{0.0f};
    glm::vec3 facing{0.0f, 0.0f, 1.0f};
};

// The scene's cover points, filled by the scene builder (or a map loader), and who holds each:
// one soldier per point. Claims read free again once their holder is destroyed. Emptied when
// the scene unloads.
class CoverPoints : public eng::Service {
public:
    explicit CoverPoints(eng::Engine&) {}

    // Facing is flattened and normalised; a zero facing covers nothing and is refused (-1).
    int add(glm::vec3 position, glm::vec3 facing);
    void clear() { points_.clear(); }
    std::size_t size() const { return points_.size(); }
    const CoverPoint& at(int index) const { return points_.at(static_cast<std::size_t>(index)).point; }

    bool free(int index) const;
    eng::GameObject* holder(int index) const;
    // False when another holds it.
    bool claim(int index, eng::GameObject& by);
    // Only the holder's release counts.
    void release(int index, const eng::GameObject& by);

    // Shields from `threat` by its facing alone: the solid lies between them.
    bool facesTowards(int index, glm::vec3 threat) const;

    void sceneUnloading() override { clear(); }

private:
    struct Slot {
        CoverPoint point;
        eng::Ref<eng::GameObject> holder;
    };
    std::vector<Slot> points_;
};

}  // namespace kit
