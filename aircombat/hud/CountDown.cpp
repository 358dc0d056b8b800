/*
 * Steps a counter from outside calls and raises OnGameStart on the fourth one.
 */
#include "aircombat/hud/CountDown.h"

#include <string>

#include "aircombat/ZorvEvents.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"

void CountDown::awake() { operation("CounterChange", [this] { CounterChange(); }); }

void CountDown::onEnable() {
    Count = 0;
    if (CountDowntext) CountDowntext->setText("3");
}

void CountDown::CounterChange() {
    const int previous = Count++;
    // onEnable already shows "3", so calls with previous 0, 1 and 2 show "2", "1" and "GO".
    if (previous < 3) {
        const int left = 2 - previous;
        if (CountDowntext) CountDowntext->setText(left > 0 ? std::to_string(left) : "GO");
        return;
    }
    // Equality, not >=, so further calls cannot start the game twice.
    if (previous == 3) {
        ZorvEvents::OnGameStart.emit();
        if (Hud) Hud->setActive(true);
        if (CountDownparent) CountDownparent->setActive(false);
    }
}
