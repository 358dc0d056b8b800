#pragma once
#include <functional>

#include "platform/engine/routine.h"

// A delayed call as a routine of whoever starts it, so it ends with its owner:
//   startRoutine(ZorvHelper::waitThenCallback(0.3f, [this] { ... }));
class ZorvHelper {
public:
    ZorvHelper() = delete;

    // Waits that many seconds of game time (or of real time, for what must answer while the
    // game is paused), then calls back once. A wait of 0 calls back on the next frame.
    static eng::Routine waitThenCallback(float seconds, std::function<void()> callback,
                                         bool realTime = false);
};
