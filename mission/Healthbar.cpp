#include "mission/Healthbar.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/ui/image.h"
#include "platform/kits/fps/fps_player.h"

namespace {
constexpr float kSettled = 1e-4f;
}

void Healthbar::start() {
    player = engine().findObjectOfType<kit::FPSPlayer>();
    sharedInstance = *this;
    if (player) totalHealth = currentHealth = player->hitPoints;
    fillBar();
}

void Healthbar::reduceHealth(float health) {
    currentHealth = health;
    fillBar();
}

void Healthbar::fillBar() {
    fill = totalHealth > 0.0f ? std::clamp(currentHealth / totalHealth, 0.0f, 1.0f) : 0.0f;
    if (healthBar) healthBar->setFillAmount(fill);
    if (sliding_) return;
    sliding_ = true;
    // The slide may settle at once, before its handle is even returned.
    const eng::RoutineHandle handle = startRoutine(slideDamageBar());
    routineCheck = sliding_ ? handle : eng::RoutineHandle{};
}

void Healthbar::onDisable() {
    sliding_ = false;
    routineCheck = {};
}

// Follows the latest fill, so a hit during the slide is not lost, and ends within a second
// even when the bar goes to 0.
eng::Routine Healthbar::slideDamageBar() {
    float i = 0.0f;
    while (damageBar) {
        const float now = damageBar->fillAmount();
        if (std::abs(now - fill) < kSettled) {
            damageBar->setFillAmount(fill);
            break;
        }
        i += engine().time().deltaTime();
        const float step = std::clamp(i, 0.0f, 1.0f);
        damageBar->setFillAmount(step >= 1.0f ? fill : now + (fill - now) * step);
        co_await eng::NextFrame{};
    }
    sliding_ = false;
    routineCheck = {};
}
