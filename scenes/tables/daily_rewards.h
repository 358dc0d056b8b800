#pragma once
#include <vector>

#include "menu/DailyRewards.h"

namespace scenes {

// The daily reward calendar, day 1 first: cash, health kits and crystals, and every level of
// every map on the last day.
std::vector<Reward> dailyRewardDays();

}  // namespace scenes
