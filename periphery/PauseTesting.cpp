#include "periphery/PauseTesting.h"

#include "platform/engine/engine.h"

void PauseTesting::awake() { operation("onClickPauseTesting", [this] { onClickPauseTesting(); }); }

void PauseTesting::onClickPauseTesting() {
    // Near a stop, not at it, so what runs on game time still ticks.
    eng::Time& time = engine().time();
    time.setTimeScale(time.timeScale() == 1.0f ? 1e-11f : 1.0f);
}
