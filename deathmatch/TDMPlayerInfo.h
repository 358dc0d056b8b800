#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/component.h"

// One participant of a match. It outlives the bodies that fight for it, so kills and damage
// add up across deaths. The player's own record is the object named "Me".
class TDMPlayerInfo : public eng::Component {
public:
    std::int32_t index = 0;
    // Position in the opposing team list of whoever shot this one last.
    std::int32_t lastBulletFromIndex = 0;
    std::string myName;
    std::string avatar;  // sprite
    // Taken from bot bullets that did not kill.
    float damage = 0.0f;
    std::int32_t kills = 0;
};
