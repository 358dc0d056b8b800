/*
 * Turns mouse axes into a heading on the object and a tilt on the view. While turnsView is set,
 * update() adds the input to the yaw and pitch_, lets recoil_ fade and then calls applyPitch(),
 * which combines pitch_ and recoil_ into the view's local rotation. Recoil is kept apart from
 * pitch_, so the aim returns to where it was as the kick fades.
 */
#include "platform/kits/fps/fps_look.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/math.h"

namespace kit {

namespace {
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);
const glm::vec3 kRight(1.0f, 0.0f, 0.0f);
}  // namespace

eng::GameObject* FPSLook::viewObject() const {
    if (auto* v = view.get()) return v;
    auto* child = transform().child(0);
    return child ? &child->gameObject() : nullptr;
}

void FPSLook::start() {
    // Take over whatever tilt the view was built with.
    if (auto* v = viewObject()) {
        const glm::vec3 f = v->transform().localRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
        // The y of a unit direction is the sine of its pitch; the clamp keeps rounding from taking
        // it outside asin's domain.
        pitch_ = glm::degrees(std::asin(std::clamp(f.y, -1.0f, 1.0f)));
        pitch_ = std::clamp(pitch_, minPitch, maxPitch);
    }
}

float FPSLook::yaw() const {
    const eng::GameObject* v = turnsView ? nullptr : viewObject();
    const glm::vec3 f = v ? v->transform().forward() : transform().forward();
    // Facing +Z gives 0 and facing +X gives 90.
    return glm::degrees(std::atan2(f.x, f.z));
}

float FPSLook::pitch() const {
    if (turnsView) return pitch_;
    const eng::GameObject* v = viewObject();
    if (!v) return pitch_;
    const float f = std::clamp(v->transform().forward().y, -1.0f, 1.0f);
    return glm::degrees(std::asin(f)) - recoil_;
}

void FPSLook::setPitch(float degrees) {
    pitch_ = std::clamp(degrees, minPitch, maxPitch);
    applyPitch();
}

void FPSLook::addRecoil(float pitchDegrees) {
    recoil_ = std::clamp(recoil_ + pitchDegrees, 0.0f, maxRecoil);
    applyPitch();
}

void FPSLook::applyPitch() {
    if (!turnsView) return;
    auto* v = viewObject();
    if (!v) return;
    // At pitch 75 with recoil 10 and maxPitch 80, the view shows 80 while pitch_ stays 75.
    const float total = std::clamp(pitch_ + recoil_, minPitch, maxPitch);
    // A positive turn about +X tips +Z down, so looking up is a negative one.
    v->transform().setLocalRotation(eng::math::angleAxis(-total, kRight));
}

void FPSLook::update() {
    const float dt = engine().time().deltaTime();
    if (dt <= 0.0f) return;
    if (!turnsView) {
        recoil_ = eng::math::moveTowards(recoil_, 0.0f, recoilRecovery * dt);
        return;
    }
    const auto& input = engine().input();
    const float step = sensitivity * kAxisScale * dt;
    const float yawDelta = input.axis("Mouse X") * step;
    // Multiplied on the left, so the turn is about world up even if the object is tilted.
    if (yawDelta != 0.0f)
        transform().setRotation(eng::math::angleAxis(yawDelta, kUp) * transform().rotation());
    pitch_ = std::clamp(pitch_ + input.axis("Mouse Y") * step, minPitch, maxPitch);
    recoil_ = eng::math::moveTowards(recoil_, 0.0f, recoilRecovery * dt);
    applyPitch();
}

}  // namespace kit
