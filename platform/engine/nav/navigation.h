#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/nav/nav_types.h"
#include "platform/engine/service.h"

namespace eng {

class Engine;
class NavAgent;

// The scene's navigation mesh and the crowd that walks its agents. The mesh is built from the
// map's static boxes, usually by the scene builder, and dropped when the scene unloads. Agents
// move after the late updates, by game time, in the order they were enabled.
//
// Meshes are baked when the game is built, into a folder of files found by the hash of the boxes
// and settings: the build tree's, unless SHOOTER_NAV_DIR names another. A map with no matching
// file is baked at load, with one log line saying so.
class Navigation : public Service {
public:
    explicit Navigation(Engine& engine);
    ~Navigation() override;
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // Replaces the mesh, loaded from its baked file or else baked now; enabled agents rejoin
    // where they stand and lose their paths. False (and no mesh) when nothing in the boxes is
    // walkable.
    bool build(const std::vector<NavBox>& boxes, NavSettings settings = {});
    // Where build looks for baked meshes; empty looks nowhere.
    void setBakedFolder(std::filesystem::path folder);
    const std::filesystem::path& bakedFolder() const;
    void clear();
    bool ready() const;
    const NavSettings& settings() const;

    // The mesh point nearest to point, no farther than maxDistance.
    std::optional<glm::vec3> samplePosition(glm::vec3 point, float maxDistance) const;
    // Empty when either end is away from the mesh; incomplete when `to` cannot be reached.
    NavPath findPath(glm::vec3 from, glm::vec3 to) const;
    // The same, round a block: no polygon reaching within the box's half extents of centre is
    // walked. For checks that a second way exists.
    NavPath findPathAround(glm::vec3 from, glm::vec3 to, glm::vec3 centre,
                           glm::vec3 halfExtents) const;
    // Polygons in the mesh; 0 without one.
    int polygonCount() const;
    // Walks straight along the mesh; the edge that stops the walk, or nothing when `to` is
    // reached. A start away from the mesh is a hit where it stands.
    std::optional<NavHit> raycast(glm::vec3 from, glm::vec3 to) const;

    // Agents standing on the mesh, in the crowd.
    int agentCount() const;

    void afterLateUpdate() override;
    void sceneUnloading() override { clear(); }

    struct Impl;

private:
    friend class NavAgent;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
