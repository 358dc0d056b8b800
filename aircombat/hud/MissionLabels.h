#pragma once
#include <array>
#include <cstdint>
#include <string_view>

class GameController;

// Which of the rules' counters a mission target reads.
enum class MissionCounter : std::int32_t {
    Enemies,  // turrets, tankers, towers and ships together
    Towers,
    Turrets,
    Bosses,
    Ships,
    Areas,
    Tankers,
};

// One mission's texts and targets, as the HUD and the game-over summary show them. Spellings
// are the game's own, odd ones included.
struct MissionLabels {
    std::string_view objective;
    int targets = 1;  // 1 or 2
    std::array<std::string_view, 2> hudLabel;
    std::array<int, 2> target;
    std::array<MissionCounter, 2> counter;
    std::array<std::string_view, 2> gameOverLabel;
};

// The labels of mission 0..14; none for any other value (Ended and beyond).
const MissionLabels* missionLabels(int mission);

// The destroyed count a target's counter reads now.
int destroyedCount(const GameController& rules, MissionCounter counter);
