#pragma once
#include <cstdint>

namespace eng {
class Log;
}

// The live counts of a gameplay scene. Class-wide: they outlive the scene, and every exit of a
// mission zeroes currentEnemies.
class CountManager {
public:
    // Soldiers of the level not yet dead, hidden ones included.
    static inline std::int32_t currentEnemies = 0;
    static inline std::int32_t currentAllies = 0;
    static inline bool currentLevelCompleted = false;

    // Logs "Level completed" and marks the level once no enemy is left.
    static void checkCount(eng::Log& log);

    // Back to the state of a fresh application start.
    static void reset();
};
