/*
 * Supplies the daily reward calendar as a newly built list in which an entry's position is its
 * day.
 */
#include "scenes/tables/daily_rewards.h"

namespace scenes {

// Inserting an entry shifts the days after it: index 3 is day 4 with 5 crystals, and index 14 is
// the closing unlock, whose amount is 0.
std::vector<Reward> dailyRewardDays() {
    // unit, amount, picture
    return {
        {"", 500, "DailyCash"},        {"kits", 2, "DailyHealthKits"}, {"", 1000, "DailyCash"},
        {"crystal", 5, "DailyCrystals"}, {"", 1500, "DailyCash"},      {"kits", 3, "DailyHealthKits"},
        {"crystal", 10, "DailyCrystals"}, {"", 2000, "DailyCash"},     {"kits", 4, "DailyHealthKits"},
        {"", 2500, "DailyCash"},       {"crystal", 15, "DailyCrystals"}, {"", 3000, "DailyCash"},
        {"kits", 5, "DailyHealthKits"}, {"crystal", 20, "DailyCrystals"},
        {"unlockAllLevels", 0, "DailyAllLevels"},
    };
}

}  // namespace scenes
