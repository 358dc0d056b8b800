// The agents' side of the navigation module: joining the crowd, paths, steering, arrival.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/engine/nav/nav_agent.h"
#include "platform/engine/nav/nav_impl.h"

namespace eng {

namespace {
constexpr int kMaxPath = 256;
// The walk is over this close to its stopping point.
constexpr float kArrival = 0.05f;
// A transform that drifted this far from where the agent put it was moved by hand.
constexpr float kMoved = 1e-3f;
// Long frames are walked in steps so the crowd neither overshoots nor oscillates.
constexpr float kMaxStep = 0.1f;
constexpr float kNoLimit = std::numeric_limits<float>::max();
constexpr float kFarMargin = 0.05f;

static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t));

glm::vec3 up(float offset) { return glm::vec3(0.0f, offset, 0.0f); }

float flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// The fastest an agent may go and still stop within `left`.
float braking(const NavAgent& a, float left) {
    if (a.acceleration <= 0.0f) return kNoLimit;
    return std::sqrt(2.0f * a.acceleration * std::max(0.0f, left));
}

// How close to its stopping point an agent in plain sight of it steers itself.
float approachRange(const NavAgent& a, float radius) {
    const float brakeLength =
        a.acceleration > 0.0f ? a.speed * a.speed / (2.0f * a.acceleration) : 0.0f;
    return std::max(2.0f * radius, brakeLength) + 0.1f;
}

dtCrowdAgentParams paramsFor(const NavSettings& s, float speed, float acceleration,
                             bool avoidance) {
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof(p));
    p.radius = s.agentRadius;
    p.height = s.agentHeight;
    p.maxAcceleration = std::max(0.0f, acceleration);
    p.maxSpeed = std::max(0.0f, speed);
    p.collisionQueryRange = s.agentRadius * 12.0f;
    p.pathOptimizationRange = s.agentRadius * 30.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    // Avoidance keeps a radius off the mesh edge, which is already a radius off the walls.
    if (avoidance) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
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
    a.drive_ = NavAgent::Drive::Halt;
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
    const dtCrowdAgentParams params = paramsFor(settings, a.speed, a.acceleration, true);
    const int slot = crowd->addAgent(glm::value_ptr(spot.position), &params);
    if (slot < 0) return false;  // the crowd is full: the agent stays off the mesh
    a.slot_ = slot;
    a.drive_ = NavAgent::Drive::Halt;
    a.pushedSpeed_ = a.speed;
    a.pushedAcceleration_ = a.acceleration;
    a.pushedAvoidance_ = true;
    a.placed_ = spot.position;
    a.owned_ = a.updatePosition;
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

    const bool partial = polys[n - 1] != goal->poly;
    glm::vec3 end = goal->position;
    if (partial)
        query->closestPointOnPoly(polys[n - 1], glm::value_ptr(goal->position),
                                  glm::value_ptr(end), nullptr);
    // The same request again (a chase re-sent every frame) leaves the walk as it is.
    const bool same = a.state_ == NavAgent::State::Walking &&
                      a.drive_ != NavAgent::Drive::Halt && a.targetPoly_ == polys[n - 1] &&
                      glm::distance(a.target_, end) < 1e-3f;
    a.destination_ = goal->position;
    a.partial_ = partial;
    a.targetPoly_ = polys[n - 1];
    a.target_ = end;
    a.state_ = NavAgent::State::Walking;
    if (length(from, a.target_, polys, n) <= a.stoppingDistance + kArrival)
        arrive(a);
    else if (a.isStopped)
        halt(a);
    else if (!same)
        go(a);
    return true;
}

void Navigation::Impl::go(NavAgent& a) {
    crowd->requestMoveTarget(a.slot_, a.targetPoly_, glm::value_ptr(a.target_));
    a.drive_ = NavAgent::Drive::Path;
    a.brake_ = kNoLimit;
    a.brakeLazy_ = false;
}

void Navigation::Impl::halt(NavAgent& a) {
    const float still[3] = {0.0f, 0.0f, 0.0f};
    crowd->requestMoveVelocity(a.slot_, still);
    a.drive_ = NavAgent::Drive::Halt;
}

void Navigation::Impl::arrive(NavAgent& a) {
    a.state_ = NavAgent::State::Arrived;
    halt(a);
}

// Straight at the stopping point, as fast as it can still brake onto it.
void Navigation::Impl::approach(NavAgent& a, float dt) {
    const dtCrowdAgent* ag = crowdAgent(a);
    glm::vec3 to = a.target_ - glm::make_vec3(ag->npos);
    to.y = 0.0f;
    const float d = glm::length(to);
    if (d > a.stoppingDistance + 2.0f * approachRange(a, settings.agentRadius)) {
        go(a);  // shoved well away: back on the path
        return;
    }
    const float left = std::max(0.0f, d - a.stoppingDistance);
    const float speed = std::min({a.speed, braking(a, left), dt > 0.0f ? left / dt : 0.0f});
    const glm::vec3 v = d > 1e-5f ? to * (speed / d) : glm::vec3(0.0f);
    crowd->requestMoveVelocity(a.slot_, glm::value_ptr(v));
}

void Navigation::Impl::push(NavAgent& a) {
    const bool following = a.drive_ == NavAgent::Drive::Path;
    // Below the kept lower bound the exact brake cannot bind either.
    if (following && a.brakeLazy_ && a.speed > a.brake_) settleBrake(a);
    const float speed = following ? std::min(a.speed, a.brake_) : a.speed;
    // Only an agent on its way steers round the others: one held still or closing straight on
    // its stopping point has no velocity to choose, and the sampling is the crowd's dearest work.
    // The others still steer round it, and overlaps are still pushed apart.
    const bool avoidance = following;
    if (speed == a.pushedSpeed_ && a.acceleration == a.pushedAcceleration_ &&
        avoidance == a.pushedAvoidance_)
        return;
    const dtCrowdAgentParams params = paramsFor(settings, speed, a.acceleration, avoidance);
    crowd->updateAgentParameters(a.slot_, &params);
    a.pushedSpeed_ = speed;
    a.pushedAcceleration_ = a.acceleration;
    a.pushedAvoidance_ = avoidance;
}

std::optional<float> Navigation::Impl::corridorLeft(const NavAgent& a, bool* straight) const {
    return corridorLeft(a, a.target_, straight);
}

std::optional<float> Navigation::Impl::corridorLeft(const NavAgent& a, glm::vec3 target,
                                                    bool* straight) const {
    const dtCrowdAgent* ag = crowdAgent(a);
    if (!ag || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return std::nullopt;
    const dtPathCorridor& c = ag->corridor;
    // Until the full path is in, the corridor may end at a waypoint.
    if (c.getLastPoly() != a.targetPoly_ ||
        glm::distance(glm::make_vec3(c.getTarget()), target) > 0.01f)
        return std::nullopt;
    int n = 0;
    const auto sum = cornerLength(glm::make_vec3(ag->npos), target, c.getPath(),
                                  c.getPathCount(), &n);
    if (sum && straight) *straight = n <= 2;
    return sum;
}

void Navigation::Impl::settleBrake(NavAgent& a) {
    a.brakeLazy_ = false;
    if (const auto left = corridorLeft(a, a.brakeTarget_, nullptr))
        a.brake_ = a.brakeAcceleration_ <= 0.0f
                       ? kNoLimit
                       : std::sqrt(2.0f * a.brakeAcceleration_ * std::max(0.0f, *left - a.brakeStop_));
}

// Whether the walk is surely too far from its end for the corridor's length to matter to
// the write: the length is at least the straight line to the end, which is the last corner
// (the end lies on the last polygon, and a corridor short enough cannot run out of corner
// room). The margin covers rounding and the end's snap onto the polygon.
bool Navigation::Impl::farFromEnd(const NavAgent& a, float reach) const {
    const dtCrowdAgent* ag = crowdAgent(a);
    if (!ag || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return false;
    const dtPathCorridor& c = ag->corridor;
    if (c.getLastPoly() != a.targetPoly_ || c.getPathCount() > kCornerRoom - 2 ||
        glm::distance(glm::make_vec3(c.getTarget()), a.target_) > 0.01f)
        return false;
    return glm::distance(glm::make_vec3(ag->npos), a.target_) > reach + kFarMargin;
}

float Navigation::Impl::remaining(const NavAgent& a) const {
    if (a.state_ == NavAgent::State::Idle) return 0.0f;
    const dtCrowdAgent* ag = crowdAgent(a);
    if (!ag) return glm::distance(a.nextPosition() - up(a.baseOffset), a.target_);
    const glm::vec3 from = glm::make_vec3(ag->npos);
    if (a.drive_ == NavAgent::Drive::Approach) return glm::distance(from, a.target_);
    if (a.drive_ == NavAgent::Drive::Path)
        if (const auto left = corridorLeft(a, nullptr)) return *left;
    dtPolyRef polys[kMaxPath];
    int n = 0;
    const dtStatus status =
        query->findPath(ag->corridor.getFirstPoly(), a.targetPoly_, ag->npos,
                        glm::value_ptr(a.target_), &filter, polys, &n, kMaxPath);
    if (dtStatusFailed(status) || n == 0) return glm::distance(from, a.target_);
    return length(from, a.target_, polys, n);
}

// Before the crowd moves: follow hand moves of the transform, retry agents off the mesh,
// pass on the stop flag and changed settings.
void Navigation::Impl::sync(NavAgent& a, float dt) {
    if (a.destroyed()) {
        leave(a);  // the component goes at the end of this frame
        return;
    }
    const glm::vec3 at = a.transform().position() - up(a.baseOffset);
    if (a.slot_ < 0) {
        if (glm::distance(at, a.placed_) > kMoved) join(a);
        return;
    }
    if (a.updatePosition && a.owned_ && glm::distance(at, a.placed_) > kMoved) {
        const bool walking = a.state_ == NavAgent::State::Walking;
        const glm::vec3 destination = a.destination_;
        drop(a);
        a.placed_ = at;
        const auto spot = sample(at, settings.snapDistance);
        if (!spot || !place(a, *spot)) return;
        if (walking) plan(a, destination);
    }
    if (a.state_ == NavAgent::State::Walking) {
        if (a.isStopped) {
            if (a.drive_ != NavAgent::Drive::Halt) halt(a);
        } else if (a.drive_ == NavAgent::Drive::Halt) {
            go(a);
        } else if (a.drive_ == NavAgent::Drive::Approach) {
            approach(a, dt);
        }
    }
    push(a);
}

// After the crowd moved: arrival, braking, then the transform.
void Navigation::Impl::write(NavAgent& a, float dt) {
    const dtCrowdAgent* ag = crowdAgent(a);
    if (!ag || a.destroyed()) return;
    const glm::vec3 p = glm::make_vec3(ag->npos);
    if (a.state_ == NavAgent::State::Walking) {
        const float stop = a.stoppingDistance;
        if (a.drive_ == NavAgent::Drive::Path) {
            bool straight = false;
            const float brakeLength =
                a.acceleration > 0.0f ? a.speed * a.speed / (2.0f * a.acceleration) : 0.0f;
            const float reach =
                stop + std::max({kArrival, approachRange(a, settings.agentRadius), brakeLength});
            if (farFromEnd(a, reach)) {
                // Neither arrival nor the last stretch; the brake is at least the one for
                // the straight line.
                a.brake_ = braking(a, glm::distance(p, a.target_) - kFarMargin - stop);
                a.brakeLazy_ = true;
                a.brakeTarget_ = a.target_;
                a.brakeAcceleration_ = a.acceleration;
                a.brakeStop_ = stop;
            } else if (const auto left = corridorLeft(a, &straight)) {
                a.brakeLazy_ = false;
                if (*left <= stop + kArrival) {
                    arrive(a);
                } else {
                    a.brake_ = braking(a, *left - stop);
                    if (straight && *left <= stop + approachRange(a, settings.agentRadius))
                        a.drive_ = NavAgent::Drive::Approach;
                }
            }
        } else if (a.drive_ == NavAgent::Drive::Approach &&
                   flat(p, a.target_) <= stop + kArrival) {
            arrive(a);
        }
    }
    a.placed_ = p;
    a.owned_ = a.updatePosition;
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
    for (NavAgent* a : agents) sync(*a, dt);
    if (dt > 0.0f) {
        const int steps = static_cast<int>(std::ceil(dt / kMaxStep));
        for (int i = 0; i < steps; ++i) crowd->update(dt / static_cast<float>(steps), nullptr);
    }
    for (NavAgent* a : agents) write(*a, dt);
}

}  // namespace eng
