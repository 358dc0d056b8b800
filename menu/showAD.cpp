/*
 * Runs an overlay that shows loading progress and ends in one of two ways: loading the chosen
 * mode's scene, or following a pending flag and hiding itself. The end is triggered by name,
 * either from outside or by the overlay's own timer. The flags live on the menu and mission
 * controllers; setFalse consults the menu first and clears the flag it acts on.
 */
#include "menu/showAD.h"

#include "menu/UIManager.h"
#include "menu/WeaponUIManager.h"
#include "mission/InGameUIManager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/anim/timeline.h"
#include "platform/engine/engine.h"
#include "platform/engine/store/pref_store.h"
#include "platform/engine/text.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "state/GameModes.h"
#include "state/LevelAndModeHandler.h"
#include "state/PrefKeys.h"

namespace {
// Level indices start at zero, so the last one is one less than the count.
constexpr int kLastLevel = modes::LevelsPerMap - 1;
}

void showAD::awake() {
    instance = *this;
    operation("loadScene", [this] { loadScene(); });
    operation("setFalse", [this] { setFalse(); });
    operation("showAdHere", [this] { showAdHere(); });
    operation("showAdOnNext", [this] { showAdOnNext(); });
}

void showAD::onEnable() {
    engine().time().setTimeScale(1.0f);
    // A timeline on the object takes over the ending, so the timer starts only without one.
    if (autoEndSeconds > 0.0f && !gameObject().getComponent<eng::Timeline>())
        startRoutine(endByItself());
}

void showAD::onDisable() { engine().time().setTimeScale(1.0f); }

void showAD::update() {
    // A slider value of 0.456 is shown as 46.
    if (loadingText && loadingSlider)
        loadingText->setText(std::to_string(eng::roundToInt(loadingSlider->value() * 100.0f)));
}

eng::Routine showAD::endByItself() {
    co_await eng::WaitRealtime{autoEndSeconds};
    // The name must be one of the operations registered in awake.
    call(autoEndOperation);
}

void showAD::loadScene() {
    const int mode = LevelAndModeHandler::currentMode;
    // The range check comes before sceneOf, so an invalid mode never reaches the lookup.
    if (mode < 0 || mode > modes::LastMode) return;
    engine().loadScene(modes::sceneOf(mode));
}

void showAD::setFalse() {
    eng::Engine& e = engine();
    // Only a live controller decides: in a gameplay scene the menu's reads absent, in the menu
    // the mission's does.
    if (UIManager* ui = UIManager::UIInstance.get()) {
        // Stays null when no menu flag is set, and control then falls through to the mission's
        // flags.
        const char* to = nullptr;
        // The first set flag wins and only that one is cleared; others stay pending for a later
        // call.
        if (ui->mission) {
            if (ui->weaponParentObject) ui->weaponParentObject->setActive(true);
            if (WeaponUIManager* armoury = WeaponUIManager::instance.get()) armoury->LatestSelectedGun();
            ui->mission = false;
            to = "0,3";
        } else if (ui->weaponNext) {
            ui->weaponNext = false;
            to = "3,5";
        } else if (ui->ProfileAd) {
            ui->ProfileAd = false;
            to = "0,14";
        } else if (ui->StoreAd) {
            ui->StoreAd = false;
            to = "0,8";
        }
        // Returning here keeps a single ad break from also acting on a mission flag.
        if (to) {
            ui->onClickButton(to);
            gameObject().setActive(false);
            return;
        }
    }
    if (auto* c = InGameUIManager::instance.get()) {
        if (c->Mode) {
            c->gotToMainMenuModeSel();
            c->Mode = false;
            c->TDM_Continue = false;
        } else if (c->Lvl) {
            c->gotToMainMenuLvlSel();
            c->Lvl = false;
        } else if (c->onNext) {
            c->onClickNextLevel();
            c->onNext = false;
        } else if (c->WepnSel) {
            c->gotToMainMenuWeaponSel();
            c->WepnSel = false;
        } else if (InGameUIManager::skip) {
            // Below the last level a skip moves on to the next one; on the last level it returns
            // to mode selection instead.
            if (c->currentLevelIndex < kLastLevel) {
                c->skipToNextLvl();
                InGameUIManager::skip = false;
            } else if (c->currentLevelIndex == kLastLevel) {
                const int mode = c->currentMode;
                // Only mission modes have a map to mark as completed, and negative modes are ruled
                // out before either helper is called.
                if (mode >= 0 && modes::isMission(mode))
                    e.prefs().setInt(keys::mapCompleted(modes::mapOf(mode)), 1);
                c->gotToMainMenuModeSel();
                InGameUIManager::skip = false;
            }
        }
    }
    gameObject().setActive(false);
}
