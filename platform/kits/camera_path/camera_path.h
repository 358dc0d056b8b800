#pragma once
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/signal.h"

namespace kit {

struct CameraWaypoint {
    glm::vec3 position{0.0f};
    glm::vec3 lookAt{0.0f, 0.0f, 1.0f};
};

// Flies its object along the waypoints at a steady speed, looking at the blended look
// targets, and calls onPathEnd once when it arrives.
class CameraPath : public eng::Component {
public:
    std::vector<CameraWaypoint> waypoints;
    float speed = 5.0f;       // units per second
    bool realTime = false;    // keeps flying under a frozen time scale
    bool playOnStart = true;
    eng::Signal<CameraPath&> onPathEnd;

    // From the first waypoint.
    void play();
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    // 0 at the first waypoint, 1 at the last.
    float progress() const;
    float length() const;

protected:
    void start() override;
    void update() override;

private:
    void place(float distance);

    bool playing_ = false;
    float travelled_ = 0.0f;
};

}  // namespace kit
