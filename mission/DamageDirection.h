#pragma once
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng {
class GameObject;
}

// Points the on-screen indicator at where the last bullet came from, for a second.
class DamageDirection : public eng::Component {
public:
    static constexpr float kShowSeconds = 1.0f;

    eng::Ref<eng::GameObject> damageDirectionObject;
    bool routineCheck = false;  // the hide timer runs

    // The player kit calls it when a bullet hits the player.
    void setDamageDirection(eng::GameObject& bulletObject);
    // Degrees about world up from the player's flat forward to where the bullet came from.
    static float getHitAngle(const eng::GameObject& player, glm::vec3 direction);

private:
    eng::Routine hideLater();
};
