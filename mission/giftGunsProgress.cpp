/*
 * Runs the gift panel from the win counter kept in InGameUIManager. start() shows the gun and the
 * texts, then FillBar() moves the slider by one win and calls finish(). Below three wins finish()
 * ends the level; at three it stores the gun, shows the claim button and leaves the ending to
 * claim(), which the button or the timed routine reaches. The static giftIndex picks both the gun
 * shown and the gun stored.
 */
#include "mission/giftGunsProgress.h"

#include <limits>
#include <string>

#include "menu/SoundMananger.h"
#include "menu/deviceInfo.h"
#include "mission/InGameUIManager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "state/LevelAndModeHandler.h"
#include "state/PrefKeys.h"

namespace {
constexpr double kFillDelay = 0.4;
constexpr double kFillHold = 1.5;

void setActive(const eng::Ref<eng::GameObject>& object, bool active) {
    if (auto* o = object.get()) o->setActive(active);
}

// Falls back to the live controller when the panel's own reference is empty; with neither, nothing
// happens.
void completeLevel(const eng::Ref<InGameUIManager>& controller) {
    if (auto* c = controller.get()) c->onCompleteLevel();
    else if (auto* current = InGameUIManager::instance.get()) current->onCompleteLevel();
}
}  // namespace

void giftGunsProgress::awake() { operation("claim", [this] { claim(); }); }

void giftGunsProgress::start() {
    if (particleEffectParent && deviceInfo::deviceLevel >= 3) particleEffectParent->setActive(true);
    // Past a full bar nothing is left to fill: the level still has to end.
    if (InGameUIManager::playedLevelsForGift > WinsPerGift) {
        completeLevel(inGameUIManager);
        return;
    }
    if (auto* sound = SoundMananger::instance.get()) sound->playGiftSound();
    // An index outside the list shows no gun, and the rest of the panel still runs.
    if (giftIndex >= 0 && giftIndex < static_cast<int>(guns.size()))
        setActive(guns[static_cast<std::size_t>(giftIndex)], true);
    if (progressText)
        progressText->setText(std::to_string(InGameUIManager::playedLevelsForGift) + " / 3");
    // FillBar() works from this copy after its waits, so a change of the shared counter meanwhile
    // does not alter the fill.
    playedLevel = InGameUIManager::playedLevelsForGift;
    if (progressSlider) {
        progressSlider->setMinValue(0.0f);
        progressSlider->setMaxValue(static_cast<float>(WinsPerGift));
        // With 2 wins counted the bar starts at 1 and FillBar() takes it to 2, on a scale of 0 to
        // 3.
        progressSlider->setValue(static_cast<float>(playedLevel - 1));
    }
    if (playedLevel < WinsPerGift) {
        if (msgText)
            msgText->setText("COMPLETE " + std::to_string(WinsPerGift - playedLevel) +
                             " MORE LEVELS TO CLAIM THIS GUN");
        // Tells finish() that no gun is due yet, so it only ends the level.
        next = true;
    } else {
        if (msgText) msgText->setText("CONGRATULATIONS! YOU GOT A NEW WEAPON...");
        next = false;
    }
    startRoutine(FillBar());
}

eng::Routine giftGunsProgress::FillBar() {
    co_await eng::WaitSeconds{kFillDelay};
    const float from = static_cast<float>(playedLevel - 1);
    const float to = static_cast<float>(playedLevel);
    float elapsed = 0.0f;
    // A filling time of 0 skips the loop, so there is no division by zero and the bar jumps to its
    // end value.
    while (elapsed < progressFillingTime) {
        if (progressSlider)
            progressSlider->setValue(from + (to - from) * (elapsed / progressFillingTime));
        co_await eng::NextFrame{};
        elapsed += engine().time().deltaTime();
    }
    // Inside the loop the fraction stays below 1, so the exact end value has to be set here.
    if (progressSlider) progressSlider->setValue(to);
    co_await eng::WaitSeconds{kFillHold};
    finish();
}

void giftGunsProgress::finish() {
    if (next) {
        completeLevel(inGameUIManager);
        return;
    }
    if (auto* sound = SoundMananger::instance.get()) sound->playGiftSound();
    if (eng::Transform* first = transform().child(0)) first->gameObject().setActive(true);
    setActive(claimBtn, true);
    if (progressText) progressText->gameObject().setActive(false);
    if (progressSlider) progressSlider->gameObject().setActive(false);
    // The gun is stored before the claim button is pressed; claim() only has to close the panel.
    claimGiftedGun(giftIndex);
    // Starts the count towards the next gift over, now that this one has been given.
    if (InGameUIManager::playedLevelsForGift > 2) InGameUIManager::playedLevelsForGift = 0;
    if (claimWaitSeconds > 0.0f) startRoutine(claimWhenLeft());
}

eng::Routine giftGunsProgress::claimWhenLeft() {
    co_await eng::WaitSeconds{claimWaitSeconds};
    // Harmless if the button was pressed meanwhile, because claimed_ turns a second call away.
    claim();
}

void giftGunsProgress::claimGiftedGun(int index) {
    eng::PrefStore& prefs = engine().prefs();
    if (index >= 0 && index < static_cast<int>(GiftGuns.size())) {
        const int gun = GiftGuns[static_cast<std::size_t>(index)];
        const std::string_view name = keys::Guns[static_cast<std::size_t>(gun)];
        // Indices 0 to 2 use gift keys 1 to 3, while 3 and above share key 4.
        prefs.setInt(keys::gift(index < 3 ? index + 1 : 4), 1);
        prefs.setInt(name, 1);
        prefs.setInt(keys::unlockStatus(name), 1);
        prefs.setInt(keys::SelectedGun, gun);
        prefs.setString(keys::slot(0), name);
    }
    // Stops at the largest value, since adding to it would overflow a signed integer.
    if (LevelAndModeHandler::levelGifts < std::numeric_limits<std::int32_t>::max())
        LevelAndModeHandler::levelGifts += 1;
    prefs.setInt(keys::LevelGifts, LevelAndModeHandler::levelGifts);
}

void giftGunsProgress::claim() {
    if (claimed_) return;
    claimed_ = true;
    if (claimBtn)
        if (auto* button = claimBtn->getComponent<eng::ui::Button>()) button->setInteractable(false);
    // Without a sound manager there is no equip sound to end the level, so it is ended directly.
    if (auto* sound = SoundMananger::instance.get()) sound->playEquiptedSound();
    else completeLevel(inGameUIManager);
}

void giftGunsProgress::reset() { giftIndex = 0; }
