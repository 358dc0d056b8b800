/*
 * Runs a match clock as a routine started in awake, rewriting the label after each one-second
 * wait.
 */
#include "deathmatch/CountdownTimer.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/text.h"
#include "platform/engine/ui/text.h"

void CountdownTimer::awake() {
    timerText = gameObject().getComponent<eng::ui::Text>();
    startRoutine(startCountdown());
}

eng::Routine CountdownTimer::startCountdown() {
    for (;;) {
        // Tested before waiting, so a start value of 0 ends at once and 1 ends right after one
        // wait.
        if (timeInSeconds <= 0) {
            onTimerEnded.emit();
            engine().log().line("Timer Ended...");
            co_return;
        }
        co_await eng::WaitSeconds{1.0};
        timeInSeconds -= 1;
        if (timerText) timerText->setText(eng::minutesSeconds(timeInSeconds));
    }
}
