#include "mission/ReviveTimer.h"

#include <string>

#include "mission/InGameUIManager.h"
#include "platform/engine/ui/text.h"

void ReviveTimer::start() { corotine = startRoutine(countdown()); }

eng::Routine ReviveTimer::countdown() {
    for (int i = 10; i >= 0; --i) {
        if (reviveTimer) reviveTimer->setText(std::to_string(i));
        if (i == 0)
            // A countdown outliving an accepted revive must not fail the level after it.
            if (auto* controller = InGameUIManager::instance.get())
                if (controller->reviveOfferOpen()) controller->waitAfterObjectiveFailed();
        co_await eng::WaitRealtime{1.0};
    }
}
