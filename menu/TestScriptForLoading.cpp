/*
 * Registers its two actions as named operations and logs the time scale on each update; hiding the
 * object does not set a frozen time scale back from 0.
 */
#include "menu/TestScriptForLoading.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/text.h"

void TestScriptForLoading::awake() {
    operation("showAd0987654321", [this] { showAd0987654321(); });
    operation("disableIt0987654321", [this] { disableIt0987654321(); });
}

void TestScriptForLoading::update() {
    engine().log().line("Time Scale: " + eng::formatFloat(engine().time().timeScale()));
}

void TestScriptForLoading::showAd0987654321() { engine().time().setTimeScale(0.0f); }

void TestScriptForLoading::disableIt0987654321() { gameObject().setActive(false); }
