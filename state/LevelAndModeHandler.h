#pragma once
#include <cstdint>

namespace eng {
class Engine;
class PrefStore;
class Random;
}  // namespace eng

// Carries the chosen mode and the pending video rewards across scene loads for one run of the
// application. Not persisted: "GAME_MODE" is its stored echo.
class LevelAndModeHandler {
public:
    static inline std::int32_t currentMode = 0;
    static inline bool TimerMode = false;
    static inline std::int32_t levelGifts = 0;
    static inline bool random_Mode = false;
    static inline bool cash_1 = false;
    static inline bool cash_2 = false;
    static inline bool diamond_1 = false;
    static inline bool diamond_2 = false;

    // Arms the reward of the video about to be watched; other indices do nothing.
    static void cashOnVideo(int index);
    static void diamondOnVideo(int index);

    // Back to the state of a fresh application start.
    static void reset();
};

// The scene that follows a finished gameplay scene (next level, restart, continue). Random and
// timed matches move to another deathmatch map, never the one just played; the new mode is set
// before the load is asked for, so the next scene reads it. Returns the build index loaded.
int checkSceneToLoad(eng::Engine& engine);

// Picks the next deathmatch scene for random and timed matches.
int drawNextDeathmatchScene(eng::Random& random, int currentMode);

// When a level or match ends or is left: a main gun that is not owned (or an empty slot) falls
// back to the AK47.
void checkLoadout(eng::PrefStore& prefs);
