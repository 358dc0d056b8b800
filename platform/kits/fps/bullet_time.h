#pragma once
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

namespace kit {

// Slow motion for a few seconds of real time, on the engine's time scale. It leaves alone a
// time scale of 0 (a pause or an offer stays frozen), and at the end gives back 1 only while
// the scale is still its own: whoever changed it meanwhile keeps their value.
class BulletTime : public eng::Component {
public:
    float slowScale = 0.3f;

    // Starts again from now when already running.
    void run(float seconds);
    bool running() const;

protected:
    void onDisable() override;

private:
    eng::Routine slowFor(float seconds);
    void restore();

    eng::RoutineHandle routine_;
    float applied_ = -1.0f;  // the scale we set, while it may be ours to undo
};

}  // namespace kit
