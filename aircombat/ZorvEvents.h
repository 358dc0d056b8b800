#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/signal.h"

// The air-combat game's one event hub: its parts talk through these instead of calling each
// other. A component connects its handlers when it is enabled and disconnects them when it is
// disabled (connecting with itself as owner, so a destroyed one drops out anyway). Raisers test
// for listeners first where the game says so; a raise without listeners does nothing.
// Listeners run in connect order, inside the raise, over a snapshot of who listened then.
class ZorvEvents {
public:
    ZorvEvents() = delete;

    // A call by tag: the components configured for it act ("HitCount": a player shot hit).
    static inline eng::Signal<const std::string&> ZorvActionCall;
    // Starts the interface animations whose tag it is.
    static inline eng::Signal<const std::string&> ZorvTweenCall;
    // Music on and off.
    static inline eng::Signal<> playSound;
    static inline eng::Signal<> MuteSound;
    // A one-shot clip by name ("Click", "Slide", "HealthPickup").
    static inline eng::Signal<const std::string&> playSingleshotsounds;
    // A looping clip by name ("BG_MUSIC", "GunLoop", "Counting", "HeartBeat").
    static inline eng::Signal<const std::string&> playloopsounds;
    static inline eng::Signal<const std::string&> stoploopsounds;
    // A vibration of that many milliseconds happened.
    static inline eng::Signal<std::int64_t> Vibrate;

    static void reset();
};
