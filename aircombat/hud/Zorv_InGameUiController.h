#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/text.h"

// The mission's head-up display. The player's weapons read its reload flags and missile count.
class Zorv_InGameUiController : public eng::Component {
public:
    static inline eng::Ref<Zorv_InGameUiController> Static;  // the live HUD
    static inline bool bulletsLoaded = false;    // the gun may fire
    static inline bool isMissileLoaded = false;  // the missile bar is refilling
    static inline int BulletHitCount = 0;

    int NumberOfMissiles = 100;
    eng::Ref<eng::ui::Text> MissileCountText;

    static void reset() {
        Static = nullptr;
        bulletsLoaded = false;
        isMissileLoaded = false;
        BulletHitCount = 0;
    }
};
