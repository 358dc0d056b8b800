/*
 * Turns two input axes into one CharacterController move per frame. The horizontal part is rebuilt
 * from the input each time, while the vertical speed in fall_ carries over from frame to frame and
 * gathers gravity. Grounding is read before the move, and the flags the move returns correct fall_
 * for the next frame.
 */
#include "platform/kits/fps/fps_walker.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/physics/character_controller.h"

namespace kit {

namespace {
// Keeps the controller pressed to the ground so it reads grounded on the next move.
constexpr float kStick = 2.0f;
}  // namespace

eng::CharacterController* FPSWalker::controller() const {
    return controller_.of(gameObject());
}

bool FPSWalker::grounded() const {
    const auto* c = controller();
    return c && c->isGrounded();
}

void FPSWalker::update() {
    auto& e = engine();
    const float dt = e.time().deltaTime();
    auto* cc = controller();
    if (dt <= 0.0f || !cc) return;

    const auto& input = e.input();
    const glm::vec2 raw =
        moveInput ? moveInput() : glm::vec2(input.axis("Horizontal"), input.axis("Vertical"));
    glm::vec2 axes(std::clamp(raw.x, -1.0f, 1.0f), std::clamp(raw.y, -1.0f, 1.0f));
    const float len = glm::length(axes);
    // Shortens only what is too long, so a half-tilted stick still walks at half speed, while (1,
    // 1) becomes about (0.71, 0.71).
    if (len > 1.0f) axes /= len;
    if (len > 0.0f) playerMovedTime = e.time().time();

    // Heading only: looking down must not slow the walk.
    const eng::Transform* basis = view ? &view->transform() : nullptr;
    if (!basis) {
        auto* child = transform().child(0);
        basis = child ? child : &transform();
    }
    glm::vec3 forward = basis->forward();
    forward.y = 0.0f;
    // A view pointing straight up or down leaves no heading to normalise, so world +Z stands in.
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : glm::vec3(0, 0, 1);
    // The heading turned a quarter turn about Y: forward (0, 0, 1) gives right (1, 0, 0).
    const glm::vec3 right(forward.z, 0.0f, -forward.x);

    float pace = speed;
    if (input.button("Sprint")) pace *= sprintMultiplier;
    const glm::vec3 planar = (right * axes.x + forward * axes.y) * pace;

    if (cc->isGrounded()) {
        // Only a downward speed is reset, so a jump that still reads grounded keeps its rise.
        if (fall_ < 0.0f) fall_ = -kStick;
        if (input.buttonDown("Jump")) fall_ = jumpSpeed;
    }
    fall_ -= gravity * dt;

    const unsigned flags = cc->move((planar + glm::vec3(0.0f, fall_, 0.0f)) * dt);
    // Without this the player would hang under a ceiling until gravity had used up the jump speed.
    if ((flags & eng::CollidedAbove) && fall_ > 0.0f) fall_ = 0.0f;
    if ((flags & eng::CollidedBelow) && fall_ < -kStick) fall_ = -kStick;
    velocity_ = cc->velocity();
}

}  // namespace kit
