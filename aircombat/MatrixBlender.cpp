/*
 * blendTo records the start, target and duration, and update writes the mix to the camera each
 * frame until the time is up.
 */
#include "aircombat/MatrixBlender.h"

#include <algorithm>

#include "platform/engine/anim/camera.h"
#include "platform/engine/engine.h"

void MatrixBlender::blendTo(const glm::mat4& target, float seconds) {
    auto* camera = gameObject().getComponent<eng::Camera>();
    // Starting from the camera's present matrix lets a new blend take over a running one without a
    // jump.
    from_ = camera ? camera->projectionMatrix() : target;
    to_ = target;
    duration_ = seconds;
    elapsed_ = 0.0f;
    active_ = true;
    // With no duration the target is applied in this call, not a frame later.
    if (seconds <= 0.0f) update();
}

void MatrixBlender::update() {
    if (!active_) return;
    elapsed_ += engine().time().deltaTime();
    const float t = duration_ <= 0.0f ? 1.0f : std::clamp(elapsed_ / duration_, 0.0f, 1.0f);
    glm::mat4 m = to_;
    if (t < 1.0f)
        for (int c = 0; c < 4; ++c) m[c] = from_[c] + (to_[c] - from_[c]) * t;
    if (auto* camera = gameObject().getComponent<eng::Camera>()) camera->setProjectionMatrix(m);
    if (t >= 1.0f) active_ = false;
}
