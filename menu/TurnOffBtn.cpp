/*
 * Compares the stored zero-based level index with LevelsPerMap - 1 on each enable, and nothing
 * here shows the button again.
 */
#include "menu/TurnOffBtn.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"

void TurnOffBtn::onEnable() {
    if (BtnToTurnOff && engine().prefs().getInt(keys::LevelSelected) == modes::LevelsPerMap - 1)
        BtnToTurnOff->setActive(false);
}
