#pragma once

// The grant of a watched video inside a mission scene, where the menu's controller does not
// exist: exactly one pending mission reward is granted, first match wins.
class VideoRewards {
public:
    enum class Granted { None, Revive, Skip, HealthKit };

    // Revive, then level skip, then health kit; always clears the revive-button flag. Pending
    // rewards wait while no mission controller is live.
    static Granted checkVideoBasedRewards();
};
