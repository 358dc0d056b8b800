#pragma once
#include <functional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

namespace eng {
class CharacterController;
}

namespace kit {

// Walks the player with the CharacterController on its object, in game time (it stands still
// at time scale 0). Axes "Horizontal" / "Vertical" (-1..1, a diagonal is capped at length 1)
// move relative to the view's heading (the first child unless `view` is set, else the body);
// "Sprint" held multiplies the speed, "Jump" pressed on the ground jumps. Gravity always pulls.
class FPSWalker : public eng::Component {
public:
    float speed = 6.0f;              // units per second
    float sprintMultiplier = 1.5f;
    float jumpSpeed = 5.0f;
    float gravity = 20.0f;           // units per second squared, downwards
    eng::Ref<eng::GameObject> view;
    // When set, read in place of "Horizontal" / "Vertical": the game's own sampled move input.
    std::function<glm::vec2()> moveInput;
    // Game time of the last frame with walking input (the idle check reads it).
    float playerMovedTime = 0.0f;

    bool grounded() const;
    glm::vec3 velocity() const { return velocity_; }
    eng::CharacterController* controller() const;

protected:
    void update() override;

private:
    glm::vec3 velocity_{0.0f};
    float fall_ = 0.0f;
    mutable eng::KeptComponent<eng::CharacterController> controller_;
};

}  // namespace kit
