#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/component.h"

// One participant of a match: who it is and what it has done. The human player's record is
// the one whose object is named "Me".
class TDMPlayerInfo : public eng::Component {
public:
    std::int32_t index = 0;
    std::int32_t lastBulletFromIndex = 0;
    std::string myName;
    std::string avatar;  // sprite name
    float damage = 0.0f;
    std::int32_t kills = 0;
};
