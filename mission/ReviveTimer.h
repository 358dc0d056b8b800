#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace eng::ui {
class Text;
}

// A second revive countdown with its own label: 10 .. 0, one number per second of real time,
// from its first start; at 0 the level fails, unless the offer was already answered.
class ReviveTimer : public eng::Component {
public:
    eng::Ref<eng::ui::Text> reviveTimer;
    eng::RoutineHandle corotine;

protected:
    void start() override;

private:
    eng::Routine countdown();
};
