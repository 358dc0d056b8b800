#pragma once
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

// A solid box of static map geometry; its top is walkable when flat enough.
struct NavBox {
    glm::vec3 center{0.0f};
    glm::vec3 halfExtents{0.5f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool operator==(const NavBox&) const = default;
};

// How the mesh is baked and how far queries look for it. Distances in world units.
struct NavSettings {
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float maxClimb = 0.4f;
    float maxSlope = 45.0f;  // degrees
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
    float maxEdgeLength = 12.0f;
    float maxSimplificationError = 1.3f;
    float minRegionSize = 1.6f;    // smaller islands are dropped (side of a square)
    float mergeRegionSize = 4.0f;  // smaller regions merge into neighbours
    int maxAgents = 128;
    // Where setDestination and findPath look for the mesh around a point.
    glm::vec3 searchExtents{2.0f, 4.0f, 2.0f};
    // How far an agent joining the crowd or warped may be moved onto the mesh.
    float snapDistance = 3.0f;
    bool operator==(const NavSettings&) const = default;
};

// Corners from start to end. Incomplete when the end could not be reached and the corners stop
// at the reachable point nearest to it.
struct NavPath {
    std::vector<glm::vec3> corners;
    bool complete = false;

    explicit operator bool() const { return !corners.empty(); }
    float length() const {
        float sum = 0.0f;
        for (std::size_t i = 1; i < corners.size(); ++i)
            sum += glm::distance(corners[i - 1], corners[i]);
        return sum;
    }
};

// Where a straight walk along the mesh is stopped by its edge.
struct NavHit {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

}  // namespace eng
