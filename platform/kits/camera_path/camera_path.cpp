/*
 * Moves the object by distance travelled rather than by time per leg. play() rewinds, update()
 * adds speed times delta time, and place() turns the total into a position and look target; on
 * reaching the full length, update() stops and emits onPathEnd.
 */
#include "platform/kits/camera_path/camera_path.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/math.h"

namespace kit {

float CameraPath::length() const {
    float sum = 0.0f;
    for (std::size_t i = 1; i < waypoints.size(); ++i)
        sum += glm::distance(waypoints[i - 1].position, waypoints[i].position);
    return sum;
}

float CameraPath::progress() const {
    const float total = length();
    // With no length to divide by, progress reads as 0 while playing and 1 otherwise.
    if (total <= 0.0f) return playing_ ? 0.0f : 1.0f;
    return std::clamp(travelled_ / total, 0.0f, 1.0f);
}

void CameraPath::start() {
    if (playOnStart) play();
}

void CameraPath::play() {
    travelled_ = 0.0f;
    playing_ = true;
    place(0.0f);
}

void CameraPath::update() {
    if (!playing_) return;
    const eng::Time& time = engine().time();
    const float dt = realTime ? time.unscaledDeltaTime() : time.deltaTime();
    travelled_ += std::max(0.0f, speed) * dt;
    const float total = length();
    if (travelled_ < total) {
        place(travelled_);
        return;
    }
    travelled_ = total;
    place(total);
    // Cleared before the emit, so a listener may call play() to fly the path again.
    playing_ = false;
    onPathEnd.emit(*this);
}

void CameraPath::place(float distance) {
    if (waypoints.empty()) return;
    glm::vec3 position = waypoints.back().position;
    glm::vec3 look = waypoints.back().lookAt;
    for (std::size_t i = 1; i < waypoints.size(); ++i) {
        const CameraWaypoint& a = waypoints[i - 1];
        const CameraWaypoint& b = waypoints[i];
        const float leg = glm::distance(a.position, b.position);
        // With legs of 4 and 6, distance 7 leaves 3 for the second leg, so t is 0.5. A leg of zero
        // length is skipped, as it would divide by zero.
        if (distance <= leg && leg > 0.0f) {
            const float t = distance / leg;
            position = glm::mix(a.position, b.position, t);
            look = glm::mix(a.lookAt, b.lookAt, t);
            break;
        }
        distance -= leg;
    }
    if (waypoints.size() == 1) {
        position = waypoints[0].position;
        look = waypoints[0].lookAt;
    }
    eng::Transform& t = transform();
    t.setPosition(position);
    // A look target on top of the position gives no direction, so the rotation stays.
    if (glm::distance(look, position) > 1e-5f)
        t.setRotation(eng::math::lookRotation(look - position));
}

}  // namespace kit
