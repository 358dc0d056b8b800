#pragma once
#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/signal.h"

namespace eng::ui {
class Text;
}

// The timed match's clock: counts down in game time from when its object is first shown, and
// asks for the match's decision at zero.
class CountdownTimer : public eng::Component {
public:
    std::int32_t timeInSeconds = 300;
    eng::Ref<eng::ui::Text> timerText;

    // Time is up: the match controller decides on it.
    eng::Signal<> onTimerEnded;

protected:
    void awake() override;

private:
    eng::Routine startCountdown();
};
