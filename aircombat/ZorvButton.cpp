/*
 * Turns a tap on a UI object into one configured action, such as switching objects, storing a
 * preference, loading a scene or pausing the game. A tap emits the object's name on buttonDown,
 * and each listening button compares that name with its own in onButtonDown. A match leads to
 * ButtonAction, at once or after DelayInAction, and its switch on SelectedButtonType does the
 * work. Keyboard-style submits skip the signal and enter at onButtonDown. Buttons listen only
 * between onEnable and onDisable.
 */
#include "aircombat/ZorvButton.h"

#include "aircombat/Vibration.h"
#include "aircombat/ZorvEvents.h"
#include "aircombat/ZorvHelper.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/text.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/event_system.h"

// Drops every listener, those of enabled buttons included; such a button hears no press until it
// is enabled again.
void ZorvButton::reset() {
    buttonDown.disconnectAll();
    buttonUp.disconnectAll();
}

// The object may come without a Button, so one is added. A click is the only input it gives, so
// press and release are both sent from it, in that order.
void ZorvButton::awake() {
    auto* button = gameObject().getComponent<eng::ui::Button>();
    if (!button) button = &gameObject().addComponent<eng::ui::Button>();
    button->onClick.connect(*this, [this] {
        pointerDown();
        pointerUp();
    });
    operation("ButtonAction", [this] { ButtonAction(); });
}

// Paired with onDisable: a connection left behind would make the next enable add a second, and one
// tap would then act twice.
void ZorvButton::onEnable() {
    downConnection_ = buttonDown.connect(*this, [this](const std::string& n) { onButtonDown(n); });
}

void ZorvButton::onDisable() {
    buttonDown.disconnect(downConnection_);
    downConnection_ = 0;
}

void ZorvButton::start() {
    // Vibration depends on the click sound: a button set to be silent doesn't vibrate either,
    // whatever the scene says.
    if (!canPlayClickSound) canVibrate = false;
    eng::Log& log = engine().log();
    const bool needsBehaviour = SelectedButtonType == ButtonType::ScriptActive ||
                                SelectedButtonType == ButtonType::ScriptDisable;
    const bool needsTarget = SelectedButtonType == ButtonType::TargetActiveDeactiveParent ||
                             SelectedButtonType == ButtonType::TargetActiveOnly;
    // A missing reference is only reported here; ButtonAction tests it again and then does
    // nothing. ObjectToDeActivate may stay empty without a message.
    if (needsBehaviour && !behaviour)
        log.error(gameObject().name() + " plz give reference to behaviour variable");
    if (needsTarget && !ObjectToActivate)
        log.error(gameObject().name() + " plz give reference to ObjectToActivate variable");
}

// A disabled button hears no pointer, as on any interface.
void ZorvButton::pointerDown() {
    if (isActiveAndEnabled()) buttonDown.emit(gameObject().name());
}

void ZorvButton::pointerUp() {
    if (isActiveAndEnabled()) buttonUp.emit(gameObject().name());
}

// With nothing selected the name is empty, which no button with a name of its own matches.
void ZorvButton::submit() {
    auto* selected = engine().service<eng::ui::EventSystem>().selected();
    const std::string name = selected ? selected->name() : std::string();
    engine().log().line(name);
    onButtonDown(name);
}

void ZorvButton::onButtonDown(const std::string& name) {
    if (!gameObject().activeInHierarchy()) return;
    // The pressed name only has to contain this object's name: a button called "Play" also acts on
    // a press of "PlayAgain", but not the other way round.
    if (name.find(gameObject().name()) == std::string::npos) return;
    if (canPlayClickSound && !ZorvEvents::playSingleshotsounds.empty())
        ZorvEvents::playSingleshotsounds.emit("Click");
    // No delay: act inside the press. A routine would wait a frame and die with the panel
    // when the same tap hides it (Resume on the pause panel), leaving the game paused.
    if (DelayInAction <= 0.0f) {
        ButtonAction();
        return;
    }
    // Real time: the pause panel's buttons must still answer while the game stands still.
    startRoutine(ZorvHelper::waitThenCallback(DelayInAction, [this] { ButtonAction(); }, true));
}

void ZorvButton::onButtonUp(const std::string&) {}

// Guards the step past the last scene: with five scenes, "next" from index 4 asks for 5, which is
// logged and leaves the player where he is.
void ZorvButton::loadByIndex(int index) {
    if (!engine().buildList().valid(index)) {
        engine().log().error(gameObject().name() + ": no scene " + std::to_string(index) +
                             " to load");
        return;
    }
    engine().loadSceneAsync(index);
}

void ZorvButton::loadByName(const std::string& name) {
    if (engine().buildList().indexOf(name) < 0) {
        engine().log().error(gameObject().name() + ": no scene \"" + name + "\" to load");
        return;
    }
    engine().loadSceneAsync(name);
}

// The types the double-tap guard in ButtonAction covers; a new type that loads a scene must be
// added here too.
bool ZorvButton::loads() const {
    return SelectedButtonType == ButtonType::LoadNextLevel || SelectedButtonType == ButtonType::LoadLevel ||
           SelectedButtonType == ButtonType::LoadedLevel;
}

void ZorvButton::ButtonAction() {
    eng::Engine& e = engine();
    // A second tap while the scene is on its way (a double tap, or a tap on another mission)
    // would load it again behind the first.
    if (loads() && e.sceneLoadPending()) return;
    auto& device = e.service<eng::Device>();
    switch (SelectedButtonType) {
        // On a tap the name has already gone out on buttonDown, so other listeners can react; only
        // the vibration is left to do.
        case ButtonType::EventGenerator: break;
        case ButtonType::TargetActiveDeactiveParent:
            if (ObjectToActivate) ObjectToActivate->setActive(true);
            if (ObjectToDeActivate) ObjectToDeActivate->setActive(false);
            break;
        case ButtonType::TargetActiveOnly:
            if (ObjectToActivate) ObjectToActivate->setActive(true);
            break;
        case ButtonType::ScriptActive:
            if (behaviour) behaviour->setEnabled(true);
            break;
        case ButtonType::ScriptDisable:
            if (behaviour) behaviour->setEnabled(false);
            break;
        // In both preference cases stringValue is the key and levelToLoad the value to store.
        case ButtonType::SetPlayerPrefence:
            e.prefs().setString(stringValue, levelToLoad);
            e.log().line(levelToLoad);
            e.log().line(e.prefs().getString(stringValue));
            break;
        case ButtonType::SetPlayerPrefenceInt:
            if (const auto value = eng::parseInt(levelToLoad))
                e.prefs().setInt(stringValue, *value);
            else
                e.log().error(gameObject().name() + ": \"" + levelToLoad +
                              "\" is not a whole number; " + stringValue + " left as it was");
            break;
        case ButtonType::OpenUrl: device.openUrl(developerPageUrl); break;
        case ButtonType::ApplicationQuit:
            device.quit();
            e.log().line("Exit");
            break;
        case ButtonType::LoadNextLevel: loadByIndex(e.activeSceneIndex() + 1); break;
        case ButtonType::LoadLevel: loadByName(levelToLoad); break;
        case ButtonType::LoadedLevel: e.loadScene(e.activeSceneName()); break;
        case ButtonType::GamePaused:
            ZorvEvents::MuteSound.emit();
            e.time().setTimeScale(0.0f);
            break;
        case ButtonType::Gameresumed:
            ZorvEvents::playSound.emit();
            e.time().setTimeScale(1.0f);
            break;
        case ButtonType::FbLike: device.openUrl(socialPageUrl); break;
        // The same signal as a pause, but the time scale is untouched, so play goes on.
        case ButtonType::StopMusic:
            if (!ZorvEvents::MuteSound.empty()) ZorvEvents::MuteSound.emit();
            break;
        case ButtonType::StartMusic:
            if (!ZorvEvents::playSound.empty()) ZorvEvents::playSound.emit();
            break;
        case ButtonType::PramoteGame: device.openUrl(otherGameUrl); break;
        case ButtonType::OpenReview: device.openUrl(reviewUrl); break;
        case ButtonType::ZorvActionScriptCall:
            if (!ZorvEvents::ZorvActionCall.empty())
                ZorvEvents::ZorvActionCall.emit(zorvActionScriptIDName);
            break;
        case ButtonType::ZorvTweenScriptCall:
            if (!ZorvEvents::ZorvTweenCall.empty())
                ZorvEvents::ZorvTweenCall.emit(zorvActionScriptIDName);
            break;
    }
    // Reached after every action, even one that found its reference missing; only the pending-load
    // return above skips it. The pulse lasts 5 ms.
    if (canVibrate) Vibration::Vibrate(e, 5);
}
