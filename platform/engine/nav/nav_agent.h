#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/nav/navigation.h"

namespace eng {

// Walks its object over the navigation mesh towards a destination, avoiding other agents.
// While enabled and on the mesh it owns the object's position (and, unless told otherwise,
// its heading); moving the transform by hand places the agent there.
class NavAgent : public Component {
public:
    NavAgent() = default;
    ~NavAgent() override;

    float speed = 3.5f;           // units per second
    float angularSpeed = 120.0f;  // degrees per second
    float acceleration = 8.0f;    // units per second squared, speeding up and braking
    float stoppingDistance = 0.0f;
    float baseOffset = 0.0f;  // object origin above the mesh
    // Halts where it is; the path is kept and walking resumes when cleared.
    bool isStopped = false;
    bool updatePosition = true;
    bool updateRotation = true;

    // False, leaving the current path alone, when the agent is off the mesh or no mesh is
    // near p. A p that cannot be reached gives a path to the nearest reachable point.
    bool setDestination(glm::vec3 p);
    // The mesh point nearest to the last destination set.
    glm::vec3 destination() const { return destination_; }
    void resetPath();
    // True from a successful setDestination until the agent arrives or the path is reset.
    bool hasPath() const { return state_ == State::Walking; }
    // Paths are found at once, so none is ever waiting.
    bool pathPending() const { return false; }
    // The path ends short of the destination, which cannot be reached.
    bool pathPartial() const { return partial_; }
    // Along the path to its end; 0 without a destination; the straight distance when no path
    // can be found now.
    float remainingDistance() const;
    glm::vec3 velocity() const;
    // Where the agent stands (object origin), even when it does not write the transform.
    glm::vec3 nextPosition() const;
    bool isOnNavMesh() const { return slot_ >= 0; }
    // Places the agent at the mesh point nearest to p at once, dropping its path. False, and
    // nothing moves, when the mesh is not within reach of p.
    bool warp(glm::vec3 p);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend struct Navigation::Impl;
    enum class State { Idle, Walking, Arrived };
    // How the crowd moves it: standing, following the path, or on the last straight stretch,
    // where it steers itself so it brakes onto the end instead of creeping up to it.
    enum class Drive { Halt, Path, Approach };

    Navigation* nav_ = nullptr;  // set while enabled
    int slot_ = -1;              // crowd slot while on the mesh
    State state_ = State::Idle;
    bool partial_ = false;
    Drive drive_ = Drive::Halt;
    glm::vec3 destination_{0.0f};
    glm::vec3 target_{0.0f};  // end of the path
    std::uint32_t targetPoly_ = 0;
    glm::vec3 placed_{0.0f};  // mesh position last written or tried
    bool owned_ = false;      // the transform was last written by the agent
    float brake_ = 0.0f;      // top speed that still stops in time, while following the path
    // Far from the end the last write kept only a lower bound of the brake, and what the
    // exact one is worked out from should it matter.
    bool brakeLazy_ = false;
    glm::vec3 brakeTarget_{0.0f};
    float brakeAcceleration_ = 0.0f;
    float brakeStop_ = 0.0f;
    float pushedSpeed_ = -1.0f;
    float pushedAcceleration_ = -1.0f;
    bool pushedAvoidance_ = false;
};

}  // namespace eng
