/*
 * Holds the wording and goals of the fifteen missions in one fixed table, and turns a mission
 * number or a counter into what the HUD needs. A caller asks missionLabels for the row of its
 * mission, checks it for null, then passes that row's counter entries to destroyedCount to read
 * the tally from the GameController. Nothing is cached here, so a count is as fresh as the
 * controller's fields at that moment.
 */
#include "aircombat/hud/MissionLabels.h"

#include <cstdint>
#include <limits>

#include "aircombat/mission/GameController.h"

namespace {

using C = MissionCounter;

// The row position is the mission number, so inserting or reordering rows renumbers missions. The
// objective text and the target numbers are separate and must change together: row 9 speaks of 3
// Tankers and 3 Turrets and carries {3, 3}. Rows with one target repeat their counter and put 0 in
// the second slot, so readers must go by the targets field.
constexpr std::array<MissionLabels, 15> kMissions = {{
    {"kill 6 Enemies", 1, {"Destroy Enemies", ""}, {6, 0}, {C::Enemies, C::Enemies},
     {"Destroyed Enemies", ""}},
    {"Destroy 6 Towers", 1, {"Destroy Towers", ""}, {6, 0}, {C::Towers, C::Towers},
     {"Destroyed Towers", ""}},
    {"Destroy 6 Turrets", 1, {"Destroy Turrets", ""}, {6, 0}, {C::Turrets, C::Turrets},
     {"Destroyed Turrets", ""}},
    {"Destroy 2 Boss", 1, {"Destroy Boss", ""}, {2, 0}, {C::Bosses, C::Bosses},
     {"Destroyed Boss", ""}},
    {"Destroy 2 Ships", 1, {"Destroy Ships", ""}, {2, 0}, {C::Ships, C::Ships},
     {"Destroyed Ships", ""}},
    {"Detect 2 Areas", 1, {"Detect Areas", ""}, {2, 0}, {C::Areas, C::Areas},
     {"Detected Areas", ""}},
    {"Destroy 6 Tankes", 1, {"Destroy Tanker", ""}, {6, 0}, {C::Tankers, C::Tankers},
     {"Destroyed Tanker", ""}},
    {"Destroy 8 Turrets", 1, {"Destroy Turrets", ""}, {8, 0}, {C::Turrets, C::Turrets},
     {"Destroyed Turrets", ""}},
    {"Destroy 10 Tankers", 1, {"Destroy Tanker", ""}, {10, 0}, {C::Tankers, C::Tankers},
     {"Destroyed Tanker", ""}},
    {"Destroy 3 Tankers And Destroy 3 Turrets", 2, {"Destroy Tanker", "Destroy Turrets"},
     {3, 3}, {C::Tankers, C::Turrets}, {"Destroyed Tanks", "Destroyed Turrets"}},
    {"Destroy 3 Tankers And Destroy 4 Ships", 2, {"Destroy Tanker", "Destroy Ships"}, {3, 4},
     {C::Tankers, C::Ships}, {"Destroyed Tanks", "Destroyed Ships"}},
    {"Destroy 5 Turrets And Destroy 5 Ships", 2, {"Destroy Turrets", "Destroy Ships"}, {5, 5},
     {C::Turrets, C::Ships}, {"Destroyed Turrets", "Destroyed Ships"}},
    {"Destroy 5 Ships And Destroy 3 Boss", 2, {"Destroy Ships", "Destroy Boss"}, {5, 3},
     {C::Ships, C::Bosses}, {"Destroyed Ships", "Destroyed Boss"}},
    {"Destroy 10 Tankers And_Destroy 4 Boss", 2, {"Destroy Tanks", "Destroy_Boss"}, {10, 4},
     {C::Tankers, C::Bosses}, {"Destroyed Tanks", "Destroyed Boss"}},
    {"Destroy 10 Turrets And Destroy 5 Boss", 2, {"Destroy Turrets", "Destroy Boss"}, {10, 5},
     {C::Turrets, C::Bosses}, {"Destroyed Turrets", "Destroyed Boss"}},
}};

}  // namespace

const MissionLabels* missionLabels(int mission) {
    // Both ends are checked before the cast to an unsigned index: 14 gives the last row, while -1
    // and 15 give null.
    if (mission < 0 || mission >= static_cast<int>(kMissions.size())) return nullptr;
    return &kMissions[static_cast<std::size_t>(mission)];
}

int destroyedCount(const GameController& rules, MissionCounter counter) {
    switch (counter) {
        // Bosses are not part of this sum, so a boss kill leaves an Enemies target unchanged.
        case C::Enemies: {
            // Summed wide: the counters are plain fields anyone may write.
            const std::int64_t sum = std::int64_t{rules.DestroyedTurretCount} +
                                     rules.DestroyedTankerCount + rules.DestroyedTowerCount +
                                     rules.DestroyedShipCount;
            if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
            if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
            return static_cast<int>(sum);
        }
        case C::Towers: return rules.DestroyedTowerCount;
        case C::Turrets: return rules.DestroyedTurretCount;
        case C::Bosses: return rules.DestroyedBossCount;
        case C::Ships: return rules.DestroyedShipCount;
        case C::Areas: return rules.DetectAreaCount;
        case C::Tankers: return rules.DestroyedTankerCount;
    }
    // Reached only by a value outside the enumerators, since the cases above cover them all.
    return 0;
}
