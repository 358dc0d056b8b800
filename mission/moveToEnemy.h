#pragma once
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng {
class GameObject;
namespace ui {
class Image;
}
}  // namespace eng

// The final-kill camera: flies in slow motion to where the last enemy fell, then back, and
// starts the level's victory.
class moveToEnemy : public eng::Component {
public:
    static constexpr float kSlowMotion = 0.35999995f;
    static constexpr float kNoFlightDistance = 7.5f;
    static constexpr float kTurnBackWithin = 3.0f;    // of distanceToStop
    static constexpr float kTurnBackDelay = 0.5f;     // real time
    static constexpr float kBackSpeed = 0.1f;
    static constexpr float kBackStop = 1.5f;

    eng::Ref<eng::GameObject> startPoint;
    eng::Ref<eng::GameObject> LookAt;
    glm::vec3 startPos{0.0f};
    glm::vec3 endPos{0.0f};
    float speed = 1.0f;
    float distance = 0.0f;
    float distanceToStop = 0.0f;
    bool missionCompleted = false;
    bool isZoomingIn = true;
    bool isZoomingOut = false;
    float Alpha = 0.0f;
    eng::Ref<eng::ui::Image> blackMask;
    float enemyDistance = 0.0f;

    void missionComplete();

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    void flyIn();
    void flyBack();
    void face(glm::vec3 target);
    eng::Routine turnBackLater();

    bool flightStarted_ = false;
    bool turnBackPending_ = false;
    bool backStarted_ = false;
};
