#pragma once
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/engine/nav/mesh_builder.h"
#include "platform/engine/nav/navigation.h"

namespace eng {

class Engine;

// Inside the navigation module only: the Detour state behind Navigation and NavAgent.
struct Navigation::Impl {
    struct Spot {
        dtPolyRef poly = 0;
        glm::vec3 position{0.0f};
    };

    explicit Impl(Engine& e);

    static constexpr int kCornerRoom = 256;  // corners one straight path may hold

    Engine& engine;
    NavSettings settings;
    nav::MeshPtr mesh;
    nav::QueryPtr query;
    nav::CrowdPtr crowd;
    // The last mesh baked, kept across scene loads: the next level of the same map bakes the
    // same boxes, and baking is most of a level's start-up.
    std::vector<NavBox> bakedBoxes;
    NavSettings bakedSettings;
    nav::MeshPtr baked;
    std::filesystem::path bakedFolder;
    dtQueryFilter filter;
    std::vector<NavAgent*> agents;  // enabled agents, in the order they were enabled
    mutable std::vector<float> scratch;  // corner buffer, kept to spare a heap trip per query

    // The mesh from its baked file, or else baked now with a log line that says why.
    nav::MeshPtr loadOrBake(const std::vector<NavBox>& boxes, const NavSettings& s);

    std::optional<Spot> nearest(glm::vec3 p, glm::vec3 extents) const;
    std::optional<Spot> sample(glm::vec3 p, float maxDistance) const;
    // Corners along a polygon corridor.
    std::vector<glm::vec3> corners(glm::vec3 from, glm::vec3 to, const dtPolyRef* polys,
                                   int count) const;
    float length(glm::vec3 from, glm::vec3 to, const dtPolyRef* polys, int count) const;
    // Along the corners, without keeping them; none when Detour finds none.
    std::optional<float> cornerLength(glm::vec3 from, glm::vec3 to, const dtPolyRef* polys,
                                      int count, int* cornerCount) const;

    void attach(NavAgent& a);
    void detach(NavAgent& a);
    void join(NavAgent& a);
    void leave(NavAgent& a);
    void drop(NavAgent& a);  // leaves the crowd and forgets the path
    void release();          // the service goes: agents forget it
    bool place(NavAgent& a, const Spot& spot);
    bool plan(NavAgent& a, glm::vec3 destination);
    void go(NavAgent& a);
    void halt(NavAgent& a);
    void arrive(NavAgent& a);
    void approach(NavAgent& a, float dt);
    void push(NavAgent& a);
    // Along the crowd's corridor, when it already leads all the way to the target.
    std::optional<float> corridorLeft(const NavAgent& a, bool* straight) const;
    std::optional<float> corridorLeft(const NavAgent& a, glm::vec3 target, bool* straight) const;
    // The exact brake for a walk whose write kept only a lower bound.
    void settleBrake(NavAgent& a);
    bool farFromEnd(const NavAgent& a, float reach) const;
    float remaining(const NavAgent& a) const;
    const dtCrowdAgent* crowdAgent(const NavAgent& a) const;

    void sync(NavAgent& a, float dt);
    void write(NavAgent& a, float dt);
    void step(float dt);
};

}  // namespace eng
