#pragma once
#include <cstdint>
#include <vector>

#include "deathmatch/TDMPlayerInfo.h"
#include "platform/engine/ref.h"

// What the results views read of a decided match: both teams in ranking order (most damage
// first) and the player's team score.
struct TDMStanding {
    std::vector<eng::Ref<TDMPlayerInfo>> playerRanking;
    std::vector<eng::Ref<TDMPlayerInfo>> enemyRanking;
    std::int32_t playerTeamKills = 0;
};
