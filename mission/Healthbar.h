#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng::ui {
class Image;
}
namespace kit {
class FPSPlayer;
}

// The player's health bar, with a damage bar that slides after it.
class Healthbar : public eng::Component {
public:
    eng::Ref<eng::ui::Image> healthBar;
    eng::Ref<eng::ui::Image> damageBar;
    eng::Ref<kit::FPSPlayer> player;
    float totalHealth = 100.0f;
    float currentHealth = 100.0f;
    float fill = 1.0f;
    static inline eng::Ref<Healthbar> sharedInstance;
    eng::RoutineHandle routineCheck;  // the damage bar's slide, while it runs

    // The player kit's report after every hit, with the new hit points.
    void reduceHealth(float health);
    void fillBar();

    static void reset() { sharedInstance.reset(); }

protected:
    void start() override;
    void onDisable() override;

private:
    eng::Routine slideDamageBar();

    bool sliding_ = false;
};
