// The agents' side of the navigation module: joining the crowd, paths, steering, arrival.
#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/engine/nav/nav_agent.h"
#include "platform/engine/nav/nav_impl.h"

namespace eng {

namespace {
constexpr int kMaxPath = 256;
// The crowd slows down towards the end of a path and only creeps the last bit, so the walk is
// over this close to the end even with no stopping distance.
constexpr float kArrival = 0.05f;
// A transform that drifted this far from where the agent put it was moved by hand.
constexpr float kMoved = 1e-3f;
// Long frames are walked in steps so the crowd neither overshoots nor oscillates.
constexpr float kMaxStep = 0.1f;

static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t));

glm::vec3 up(float offset) { return glm::vec3(0.0f, offset, 0.0f); }

dtCrowdAgentParams paramsFor(const NavAgent& a, const NavSettings& s) {
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof(p));
    p.radius = s.agentRadius;
    p.height = s.agentHeight;
    p.maxAcceleration = std::max(0.0f, a.acceleration);
    p.maxSpeed = std::max(0.0f, a.speed);
    p.collisionQueryRange = s.agentRadius * 12.0f;
    p.pathOptimizationRange = s.agentRadius * 30.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE;
    return p;
}
}  // namespace

const dtCrowdAgent* Navigation::Impl::crowdAgent(const NavAgent& a) const {
    if (!crowd || a.slot_ < 0) return nullptr;
    return crowd->getAgent(a.slot_);
}

void Navigation::Impl::attach(NavAgent& a) {
    if (std::find(agents.begin(), agents.end(), &a) == agents.end()) agents.push_back(&a);
    join(a);
}

void Navigation::Impl::detach(NavAgent& a) {
    drop(a);
    std::erase(agents, &a);
}

void Navigation::Impl::join(NavAgent& a) {
    const glm::vec3 p = a.transform().position() - up(a.baseOffset);
    a.placed_ = p;
    if (!crowd) return;
    if (const auto spot = sample(p, settings.snapDistance)) place(a, *spot);
}

void Navigation::Impl::leave(NavAgent& a) {
    if (crowd && a.slot_ >= 0) crowd->removeAgent(a.slot_);
    a.slot_ = -1;
    a.moving_ = false;
}

void Navigation::Impl::drop(NavAgent& a) {
    leave(a);
    a.state_ = NavAgent::State::Idle;
    a.partial_ = false;
}

void Navigation::Impl::release() {
    for (NavAgent* a : agents) {
        leave(*a);
        a->nav_ = nullptr;
    }
    agents.clear();
}

bool Navigation::Impl::place(NavAgent& a, const Spot& spot) {
    const dtCrowdAgentParams params = paramsFor(a, settings);
    const int slot = crowd->addAgent(glm::value_ptr(spot.position), &params);
    if (slot < 0) return false;  // the crowd is full: the agent stays off the mesh
    a.slot_ = slot;
    a.moving_ = false;
    a.pushedSpeed_ = a.speed;
    a.pushedAcceleration_ = a.acceleration;
    a.placed_ = spot.position;
    if (a.updatePosition) a.transform().setPosition(spot.position + up(a.baseOffset));
    return true;
}

bool Navigation::Impl::plan(NavAgent& a, glm::vec3 destination) {
    const dtCrowdAgent* ag = crowdAgent(a);
    if (!ag || ag->state == DT_CROWDAGENT_STATE_INVALID) return false;
    const auto goal = nearest(destination, settings.searchExtents);
    if (!goal) return false;
    const glm::vec3 from = glm::make_vec3(ag->npos);
    dtPolyRef polys[kMaxPath];
    int n = 0;
    const dtStatus status =
        query->findPath(ag->corridor.getFirstPoly(), goal->poly, ag->npos,
                        glm::value_ptr(goal->position), &filter, polys, &n, kMaxPath);
    if (dtStatusFailed(status) || n == 0) return false;

    a.destination_ = goal->position;
    a.partial_ = polys[n - 1] != goal->poly;
    a.targetPoly_ = polys[n - 1];
    a.target_ = goal->position;
    if (a.partial_)
        query->closestPointOnPoly(polys[n - 1], glm::value_ptr(goal->position),
                                  glm::value_ptr(a.target_), nullptr);
    if (length(from, a.target_, polys, n) <= std::max(a.stoppingDistance, kArrival)) {
        a.state_ = NavAgent::State::Arrived;
        halt(a);
        return true;
    }
    a.state_ = NavAgent::State::Walking;
    if (a.isStopped)
        halt(a);
    else
        go(a);
    return true;
}

void Navigation::Impl::go(NavAgent& a) {
    crowd->requestMoveTarget(a.slot_, a.targetPoly_, glm::value_ptr(a.target_));
    a.moving_ = true;
}

void Navigation::Impl::halt(NavAgent& a) {
    const float still[3] = {0.0f, 0.0f, 0.0f};
    crowd->requestMoveVelocity(a.slot_, still);
    a.moving_ = false;
}

bool Navigation::Impl::arrived(const NavAgent& a) const {
    const dtCrowdAgent* ag = crowdAgent(a);
    if (!ag || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return false;
    const dtPathCorridor& c = ag->corridor;
    // Until the full path is in, the corridor may end at a waypoint.
    if (c.getLastPoly() != a.targetPoly_ ||
        glm::distance(glm::make_vec3(c.getTarget()), a.target_) > 0.01f)
        return false;
    return length(glm::make_vec3(ag->npos), a.target_, c.getPath(), c.getPathCount()) <=
           std::max(a.stoppingDistance, kArrival);
}

float Navigation::Impl::remaining(const NavAgent& a) const {
    if (a.state_ == NavAgent::State::Idle) return 0.0f;
    const dtCrowdAgent* ag = crowdAgent(a);
    if (!ag) return glm::distance(a.nextPosition() - up(a.baseOffset), a.target_);
    const glm::vec3 from = glm::make_vec3(ag->npos);
    const dtPathCorridor& c = ag->corridor;
    if (a.moving_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
        c.getLastPoly() == a.targetPoly_)
        return length(from, a.target_, c.getPath(), c.getPathCount());
    dtPolyRef polys[kMaxPath];
    int n = 0;
    const dtStatus status = query->findPath(c.getFirstPoly(), a.targetPoly_, ag->npos,
                                            glm::value_ptr(a.target_), &filter, polys, &n,
                                            kMaxPath);
    if (dtStatusFailed(status) || n == 0) return glm::distance(from, a.target_);
    return length(from, a.target_, polys, n);
}

// Before the crowd moves: follow hand moves of the transform, retry agents off the mesh,
// pass on changed settings and the stop flag.
void Navigation::Impl::sync(NavAgent& a) {
    if (a.destroyed()) {
        leave(a);  // the component goes at the end of this frame
        return;
    }
    const glm::vec3 at = a.transform().position() - up(a.baseOffset);
    if (a.slot_ < 0) {
        if (glm::distance(at, a.placed_) > kMoved) join(a);
        return;
    }
    if (a.updatePosition && glm::distance(at, a.placed_) > kMoved) {
        const bool walking = a.state_ == NavAgent::State::Walking;
        const glm::vec3 destination = a.destination_;
        drop(a);
        a.placed_ = at;
        const auto spot = sample(at, settings.snapDistance);
        if (!spot || !place(a, *spot)) return;
        if (walking) plan(a, destination);
    }
    if (a.speed != a.pushedSpeed_ || a.acceleration != a.pushedAcceleration_) {
        const dtCrowdAgentParams params = paramsFor(a, settings);
        crowd->updateAgentParameters(a.slot_, &params);
        a.pushedSpeed_ = a.speed;
        a.pushedAcceleration_ = a.acceleration;
    }
    if (a.state_ == NavAgent::State::Walking) {
        if (a.isStopped && a.moving_)
            halt(a);
        else if (!a.isStopped && !a.moving_)
            go(a);
    }
}

// After the crowd moved: arrival, then the transform.
void Navigation::Impl::write(NavAgent& a, float dt) {
    const dtCrowdAgent* ag = crowdAgent(a);
    if (!ag || a.destroyed()) return;
    if (a.state_ == NavAgent::State::Walking && a.moving_ && arrived(a)) {
        a.state_ = NavAgent::State::Arrived;
        halt(a);
    }
    const glm::vec3 p = glm::make_vec3(ag->npos);
    a.placed_ = p;
    if (a.updatePosition) a.transform().setPosition(p + up(a.baseOffset));
    const glm::vec3 heading(ag->vel[0], 0.0f, ag->vel[2]);
    if (a.updateRotation && dt > 0.0f && glm::dot(heading, heading) > 1e-4f) {
        Transform& t = a.transform();
        t.setRotation(math::rotateTowards(t.rotation(), math::lookRotation(heading),
                                          a.angularSpeed * dt));
    }
}

void Navigation::Impl::step(float dt) {
    if (!crowd) return;
    for (NavAgent* a : agents) sync(*a);
    if (dt > 0.0f) {
        const int steps = static_cast<int>(std::ceil(dt / kMaxStep));
        for (int i = 0; i < steps; ++i) crowd->update(dt / static_cast<float>(steps), nullptr);
    }
    for (NavAgent* a : agents) write(*a, dt);
}

}  // namespace eng
