/*
 * Keeps the player's options in step between storage, the buttons and slider that show them, and
 * the parts of the game they govern. The stored readers turn raw preferences into usable values,
 * start applies most of them, and the switch handlers store an option as it changes and put it
 * into effect. drawFaces only redraws the widgets from storage when a settings panel comes up.
 * Music and sound are stored as 1 for off, aim assist and automatic fire as 1 for on, so the two
 * kinds of flag must not be mixed.
 */
#include "menu/SettingsManager.h"

#include "mission/SmoothMouseLook.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "menu/SoundMananger.h"
#include "mission/InGameUIManager.h"
#include "mission/LookAtEnemy.h"
#include "platform/engine/audio/audio.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/store/pref_store.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/slider.h"
#include "platform/kits/fps/fps_look.h"
#include "state/PrefKeys.h"

namespace {
constexpr int kQualityLevels = 3;
constexpr int kAmbienceMode = 2;  // the map whose birds follow the music switch

// Accepts a bool or an int, where an int other than 0 counts as true. A missing argument or one of
// another type also reads as true.
bool boolArg(const std::any& a) {
    if (const bool* b = std::any_cast<bool>(&a)) return *b;
    if (const int* i = std::any_cast<int>(&a)) return *i != 0;
    return true;
}
// Here a bool becomes 1 or 0, and a missing argument or one of another type gives 0, the first
// quality level.
int intArg(const std::any& a) {
    if (const int* i = std::any_cast<int>(&a)) return *i;
    if (const bool* b = std::any_cast<bool>(&a)) return *b ? 1 : 0;
    return 0;
}
void setInteractable(const eng::Ref<eng::ui::Button>& button, bool interactable) {
    if (button) button->setInteractable(interactable);
}
void setActive(const eng::Ref<eng::GameObject>& object, bool active) {
    if (object) object->setActive(active);
}
}  // namespace

// --- the stored options, read so that play never sees a value it cannot use

float SettingsManager::storedSensitivity(const eng::PrefStore& prefs) {
    const float stored = prefs.getFloat(keys::Sensitivity, keys::defaults::Sensitivity);
    // NaN, infinities and a look that would stand still or turn backwards read as never set.
    if (!std::isfinite(stored) || stored <= 0.0f) return keys::defaults::Sensitivity;
    return std::clamp(stored, MinSensitivity, MaxSensitivity);
}

bool SettingsManager::storedAimAssist(const eng::PrefStore& prefs) {
    return prefs.getInt(keys::AimAssist, keys::defaults::AimAssist) != 0;
}

bool SettingsManager::storedAutoShoot(const eng::PrefStore& prefs) {
    return prefs.getInt(keys::AutoShoot, keys::defaults::AutoShoot) != 0;
}

std::int32_t SettingsManager::storedQuality(const eng::PrefStore& prefs) {
    const std::int32_t q = prefs.getInt(keys::Quality, keys::defaults::Quality);
    // A stored level outside 0 to 2 falls back to the default, while a click is moved to the
    // nearest level: a stored 7 reads as the default, a click with 7 chooses 2.
    return q >= 0 && q < kQualityLevels ? q : keys::defaults::Quality;
}

bool SettingsManager::storedMusicOff(const eng::PrefStore& prefs) {
    return prefs.getInt(keys::Music) != 0;
}

bool SettingsManager::storedSoundOff(const eng::PrefStore& prefs) {
    return prefs.getInt(keys::Sound) != 0;
}

// --- coming up

void SettingsManager::awake() {
    const eng::PrefStore& prefs = engine().prefs();
    musicStatusBool = storedMusicOff(prefs);
    soundStatusBool = storedSoundOff(prefs);
    // Only remembered here. start does not apply automatic fire; that waits for
    // getAndSetAutoShootBool or one of the switches.
    autoShotstatusBool = storedAutoShoot(prefs);
    registerOperations();
}

void SettingsManager::start() {
    const eng::PrefStore& prefs = engine().prefs();
    instance = *this;
    const float sensitivity = storedSensitivity(prefs);
    if (slider) slider->setValueWithoutNotify(sensitivity);
    inGameUIManager = gameObject().getComponent<InGameUIManager>();
    applySensitivity(sensitivity);
    const bool aimAssist = storedAimAssist(prefs);
    shiftButtonInteractability(aimAssistBtnSet, !aimAssist);
    shiftButtonInteractability(soundBtnSet, storedSoundOff(prefs));
    LookAtEnemy::AimAssist_ = aimAssist;
    // The stored choices are applied through the click handlers, which also write them back, so an
    // out-of-range quality number is replaced by the default in storage.
    if (qualityBtns.size() == kQualityLevels) onClickQuality(storedQuality(prefs));
    onClickMusic(musicStatusBool);
    onClickSound(soundStatusBool);
    engine().service<eng::Audio>().setVolume(1.0f);
    // Connected last, and the value above is set without notifying, so that starting up does not
    // write the sensitivity to storage.
    if (slider)
        slider->onValueChanged.connect(*this, [this](float) { changeSenstivityValue(); });
}

// --- the switches

void SettingsManager::onClickMusic(bool off) {
    eng::Engine& e = engine();
    musicStatusBool = off;
    e.service<eng::Audio>().setMixerFloat(SoundMananger::MusicMixerParameter,
                                          off ? SoundMananger::MixerOffDb : 0.0f);
    SoundMananger* sound = SoundMananger::instance.get();
    if (sound && sound->menuAudioSource) sound->menuAudioSource->setEnabled(!off);
    // The birds are a source of their own, heard on one map only. They start only while time runs:
    // a time scale of 0 means the game is paused, and they would sound over the pause.
    if (sound && sound->birdsAudioSource && e.prefs().getInt(keys::GameMode) == kAmbienceMode) {
        if (off) {
            sound->birdsAudioSource->stop();
        } else if (e.time().timeScale() != 0.0f) {
            e.log().line("It's playing...");
            sound->birdsAudioSource->play();
        }
    }
    shiftButtonInteractability(musicBtnSet, off);
    e.prefs().setInt(keys::Music, off ? 1 : 0);
}

void SettingsManager::onClickSound(bool off) {
    soundStatusBool = off;
    engine().service<eng::Audio>().setMixerFloat(SoundMananger::EffectsMixerParameter,
                                                 off ? SoundMananger::MixerOffDb : 0.0f);
    engine().prefs().setInt(keys::Sound, off ? 1 : 0);
    shiftButtonInteractability(soundBtnSet, off);
}

// The argument says off, while storage and the live flag say on, hence the inversions: true stores
// 0 and sets AimAssist_ to false.
void SettingsManager::onClickAimAssist(bool off) {
    shiftButtonInteractability(aimAssistBtnSet, off);
    engine().prefs().setInt(keys::AimAssist, off ? 0 : 1);
    LookAtEnemy::AimAssist_ = !off;
}

// These two change only the live flag. Storage and the buttons keep the player's choice, which the
// next start applies again.
void SettingsManager::aimAssitEnabler() { LookAtEnemy::AimAssist_ = true; }
void SettingsManager::aimAssitDisabler() { LookAtEnemy::AimAssist_ = false; }

void SettingsManager::onClickQuality(int q) {
    // A button wired past the three levels chooses the nearest one.
    q = std::clamp(q, 0, kQualityLevels - 1);
    engine().prefs().setInt(keys::Quality, q);
    for (int i = 0; i < static_cast<int>(qualityBtns.size()); ++i)
        setInteractable(qualityBtns[static_cast<std::size_t>(i)], i != q);
}

// Switches automatic fire as a whole: both faces, the fire buttons, the stored option and the
// class-wide flag. onClickAutoShoot, by contrast, leaves the faces and fire buttons as they are.
void SettingsManager::AutoShootstate(bool state) {
    setActive(AutoFireEnable, state);
    setActive(AutoFireDisabled, !state);
    showFireButtons(!state);
    status = autoShotstatusBool = state;
    engine().prefs().setInt(keys::AutoShoot, state ? 1 : 0);
    InGameUIManager::autoShoot = state;
}

// Applies the choice read in awake, or the latest switch made since. Unless both faces are present
// it does nothing, and then InGameUIManager::autoShoot stays unchanged too.
void SettingsManager::getAndSetAutoShootBool() {
    if (!AutoFireEnable || !AutoFireDisabled) return;
    if (auto* controller = InGameUIManager::instance.get()) controller->autoshotOnExplodeAbles = true;
    InGameUIManager::autoShoot = autoShotstatusBool;
    AutoShootstate(autoShotstatusBool);
}

// The stored option and the class-wide flag mean the same, as AutoShootstate keeps them:
// automatic fire on when status is true.
void SettingsManager::onClickAutoShoot(bool on) {
    engine().prefs().setInt(keys::AutoShoot, on ? 1 : 0);
    autoShotstatusBool = on;
    InGameUIManager::autoShoot = on;
}

void SettingsManager::changeSenstivityValue() {
    if (!slider) return;
    const float value = slider->value();
    applySensitivity(value);
    engine().prefs().setFloat(keys::Sensitivity, value);
}

// Reads storage and touches only widgets, so showing a panel does not change an option; the slider
// is set without notifying for the same reason.
void SettingsManager::drawFaces() {
    const eng::PrefStore& prefs = engine().prefs();
    shiftButtonInteractability(musicBtnSet, storedMusicOff(prefs));
    shiftButtonInteractability(soundBtnSet, storedSoundOff(prefs));
    shiftButtonInteractability(aimAssistBtnSet, !storedAimAssist(prefs));
    const bool autoFire = storedAutoShoot(prefs);
    setActive(AutoFireEnable, autoFire);
    setActive(AutoFireDisabled, !autoFire);
    if (qualityBtns.size() == kQualityLevels) {
        const std::int32_t q = storedQuality(prefs);
        for (int i = 0; i < kQualityLevels; ++i) setInteractable(qualityBtns[static_cast<std::size_t>(i)], i != q);
    }
    if (slider) slider->setValueWithoutNotify(storedSensitivity(prefs));
}

void SettingsPanelFaces::onEnable() {
    if (settings) settings->drawFaces();
}

// Callers pass true when the option is off: the first button then becomes pressable and the second
// does not, and false does the reverse. A pair with missing buttons is served as far as it goes.
void SettingsManager::shiftButtonInteractability(
    const std::vector<eng::Ref<eng::ui::Button>>& pair, bool status) {
    if (!pair.empty()) setInteractable(pair[0], status);
    if (pair.size() > 1) setInteractable(pair[1], !status);
}

void SettingsManager::applySensitivity(float value) {
    if (senstivityComponent) senstivityComponent->setSensitivity(value);
    // Sent even when there is no look component, so that other listeners still follow the slider.
    sensitivityChanged.emit(value);
}

// Automatic fire on hides the mission's two fire buttons.
void SettingsManager::showFireButtons(bool shown) const {
    if (!inGameUIManager) return;
    for (const auto& button : inGameUIManager->fireButtons) setActive(button, shown);
}

// Binds operation names to the handlers, with boolArg and intArg unpacking the argument. awake
// calls this, so the names work before start has run.
void SettingsManager::registerOperations() {
    operation("onClickMusic", [this](const std::any& a) { onClickMusic(boolArg(a)); });
    operation("onClickSound", [this](const std::any& a) { onClickSound(boolArg(a)); });
    operation("onClickAimAssist", [this](const std::any& a) { onClickAimAssist(boolArg(a)); });
    operation("aimAssitEnabler", [this] { aimAssitEnabler(); });
    operation("aimAssitDisabler", [this] { aimAssitDisabler(); });
    operation("onClickQuality", [this](const std::any& a) { onClickQuality(intArg(a)); });
    operation("AutoShootstate", [this](const std::any& a) { AutoShootstate(boolArg(a)); });
    operation("getAndSetAutoShootBool", [this] { getAndSetAutoShootBool(); });
    operation("onClickAutoShoot", [this](const std::any& a) { onClickAutoShoot(boolArg(a)); });
    operation("changeSenstivityValue", [this] { changeSenstivityValue(); });
}

void SettingsManager::reset() { instance.reset(); }
