#pragma once
#include <cstdint>

namespace eng {
class Engine;
}

// The phone's vibrator, for the air-combat game's feedback.
class Vibration {
public:
    Vibration() = delete;

    // Vibrates for that long, then announces it on the hub's Vibrate when anyone listens.
    static void Vibrate(eng::Engine& engine, std::int64_t milliseconds);
};
