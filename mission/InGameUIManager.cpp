/*
 * Carries a level from its start values to the scene change that leaves it: pause, health kits,
 * the revive offer, the win and defeat sequences and their payouts. Buttons reach it by name
 * through the operations registered in awake(), the player kit through the rule and signal set in
 * attachPlayer(). A hit that leaves the player down opens the revive offer, whose countdown ends
 * in a revive or a defeat. Win and defeat run as routines behind the levelEnded() check. Results
 * go to the preference store, which startLevel() reads for the next level, while static flags tell
 * the next scene or the reward code what was chosen.
 */
#include "mission/InGameUIManager.h"

#include <algorithm>
#include <any>
#include <limits>

#include "ads/Ads_Manager.h"
#include "ads/RemoteConfig.h"
#include "ads/RewardedOffer.h"
#include "menu/SettingsManager.h"
#include "menu/SoundMananger.h"
#include "menu/UIManager.h"
#include "menu/deviceInfo.h"
#include "mission/CountManager.h"
#include "mission/SpawnController.h"
#include "mission/TDMController.h"
#include "mission/VideoRewards.h"
#include "platform/engine/anim/camera.h"
#include "platform/engine/anim/timeline.h"
#include "platform/engine/audio/audio.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/rect.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/kits/fps/fps_player.h"
#include "platform/kits/soldier/soldier_health.h"
#include "state/CashManager.h"
#include "state/GameModes.h"
#include "state/LevelAndModeHandler.h"
#include "state/PrefKeys.h"

namespace {

constexpr int kLastLevel = modes::LevelsPerMap - 1;  // index 19
constexpr int kRateLevel = 3;                        // the fourth level asks for a rating
// A win pays this on top of the cash picked up; a defeat pays pickups and kills without it.
constexpr int kWinBonus = 1000;
constexpr int kCashPerKill = 100;
// Shared by missionDamage(), which leaves this much instead of 0, and onPlayerDamaged(), which
// takes anything from just above 0 up to it as "down". It has to stay above 0 for the two to meet.
constexpr float kDownHitPoints = 1.5f;
constexpr float kFullHealth = 100.0f;
// A kit is refused above this value: at 99.5 hit points it is kept, at exactly 99 it is spent.
constexpr float kNearFullHealth = 99.0f;
constexpr int kCountdownFrom = 10;
// After a revive video leaves the screen (or fails to come up) its reward may still be on
// its way for this long before the offer gives up.
constexpr double kRewardGrace = 2.0;
// With the far plane pulled in this close the main camera has next to nothing to draw behind the
// pause panel; onClickResume() moves it back out to 300.
constexpr float kPausedFarClip = 0.1f;
constexpr float kPlayingFarClip = 300.0f;
constexpr glm::vec2 kKitButtonHome{-251.5f, 50.0f};

// Cash sums are built in 64 bits and brought back here, so a balance near the top sticks there
// instead of wrapping to a negative: 2147483000 + 1500 gives 2147483647.
std::int32_t saturated(std::int64_t value) {
    using Limits = std::numeric_limits<std::int32_t>;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, Limits::min(), Limits::max()));
}

// Button arguments arrive as whatever the scene bound: int, bool or text.
int intArg(const std::any& a, int fallback = 0) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so the types
    // can be tried in turn. A float is cut towards zero (2.9 gives 2), and text or an empty
    // argument ends at the fallback.
    if (const int* i = std::any_cast<int>(&a)) return *i;
    if (const bool* b = std::any_cast<bool>(&a)) return *b ? 1 : 0;
    if (const float* f = std::any_cast<float>(&a)) return static_cast<int>(*f);
    return fallback;
}
// An empty argument, or one that is neither bool nor int, gives the fallback, so a button bound
// without a value counts as "true" by default.
bool boolArg(const std::any& a, bool fallback = true) {
    if (const bool* b = std::any_cast<bool>(&a)) return *b;
    if (const int* i = std::any_cast<int>(&a)) return *i != 0;
    return fallback;
}
std::string textArg(const std::any& a) {
    if (const std::string* s = std::any_cast<std::string>(&a)) return *s;
    // A null C string is turned into an empty one, because building a std::string from null is
    // undefined behaviour.
    if (const char* const* c = std::any_cast<const char*>(&a)) return *c ? *c : "";
    return {};
}

// A reference that yields no object is skipped, so callers can pass scene slots that were left
// unset.
void setActive(const eng::Ref<eng::GameObject>& object, bool active) {
    if (auto* o = object.get()) o->setActive(active);
}

// The text stored for slot 0 is itself the key of that gun's own entry. The answer is true when
// the slot is empty or that entry is 0.
bool needsLoadoutFix(const eng::PrefStore& prefs) {
    const std::string gun = prefs.getString(keys::slot(0));
    return gun.empty() || prefs.getInt(gun) == 0;
}

void stopAnimation(const eng::Ref<eng::ui::Button>& button) {
    if (!button) return;
    if (auto* timeline = button->gameObject().getComponent<eng::Timeline>()) timeline->stop();
}

std::string boolText(bool value) { return value ? "True" : "False"; }

}  // namespace

// --- lifecycle

void InGameUIManager::awake() {
    // Set this early because the reward callbacks capture nothing and find the manager through
    // this static when they run.
    instance = *this;
    currentMode = LevelAndModeHandler::currentMode;
    registerOperations();
}

void InGameUIManager::onEnable() {
    instance = *this;
    setWeaponCycle();
}

void InGameUIManager::start() { startLevel(); }

// Sets the level up from the preference store. Revive, skip and the kill count are static, so
// values from the level before would still be there if they were not cleared here.
void InGameUIManager::startLevel() {
    eng::PrefStore& prefs = engine().prefs();
    instance = *this;
    currentLevelIndex = prefs.getInt(keys::LevelSelected);
    Revive = false;
    skip = false;
    const int stored = prefs.getInt(keys::HealthKits, keys::defaults::HealthKits);
    // Each level starts with at least two kits: a stored 0 becomes 2, a stored 5 stays 5.
    // updateKitText() below writes the raised count back to the store.
    healthKits = stored >= 2 ? stored : 2;
    LvlReward = otherRewards = TotalRwrd = pickUpCash = 0;
    updateKitText();
    if (LevelText) {
        // Widened before adding 1, so even the largest stored index cannot overflow. Index 8 shows
        // as "09", index 9 as "10".
        const std::string number = std::to_string(std::int64_t{currentLevelIndex} + 1);
        LevelText->setText(currentLevelIndex < 9 ? "0" + number : number);
    }
    // Both payouts multiply this by the cash per kill, so a leftover count would be paid a second
    // time.
    TDMController::totalKills = 0;
    setNextGunSprite();
    checkLatestUnlockedLevelOfMode();
}

// Takes a snapshot of the map's unlock index at the level's start; unlockNextLevel() and
// skipToNextLvl() compare with it and step on from it. Outside missions the field keeps the value
// it had.
void InGameUIManager::checkLatestUnlockedLevelOfMode() {
    const int mode = LevelAndModeHandler::currentMode;
    if (mode < 0 || !modes::isMission(mode)) return;
    latestLevelUnlock = engine().prefs().getInt(keys::mapLevelUnlock(modes::mapOf(mode)));
}

// --- end of a level

void InGameUIManager::waitAfterObjectiveCompleted() {
    // The flags go up before the routine starts, since the routine begins with a wait and other
    // calls can come in meanwhile.
    if (levelEnded()) return;
    victoryStarted_ = true;
    gameEnded = true;
    // A win reached under the revive offer closes the offer: the level is won.
    if (reviveOffer_) {
        stopTimer();
        if (auto* sound = SoundMananger::instance.get()) sound->stopTimerSound();
        showPanel(RevivePanel, false);
        reviveOffer_ = false;
    }
    startRoutine(waitAfterObjectiveCompletedRoutine());
}

// Both a countdown that runs out and levelFailed() end here. defeatStarted_ also shuts
// onCompleteLevel(), so a level that has gone to defeat pays no win bonus and unlocks nothing
// there.
void InGameUIManager::waitAfterObjectiveFailed() {
    if (levelEnded()) return;
    defeatStarted_ = true;
    reviveOffer_ = false;
    reviveBtnPressed = false;
    stopTimer();
    startRoutine(waitAfterObjectiveFailedRoutine());
}

// The waits are on real time because the sequence sets the time scale to 0 and leaves it there;
// after a revive offer it is 0 from the start.
eng::Routine InGameUIManager::waitAfterObjectiveFailedRoutine() {
    co_await eng::WaitRealtime{0.5};
    DestroyHeadShotIcons();
    engine().time().setTimeScale(0.0f);
    engine().destroy(AirDropObject.get());

    eng::PrefStore& prefs = engine().prefs();
    LvlReward = pickUpCash;
    // With 50 picked up, 7 kills and no other rewards this comes to 50 + 0 + 700 = 750. It is
    // stored before the defeat display's wait, so leaving during that wait does not lose it.
    TotalRwrd = saturated(std::int64_t{pickUpCash} + otherRewards +
                          std::int64_t{kCashPerKill} * TDMController::totalKills);
    const std::int64_t stored = prefs.getInt(keys::Cash, keys::defaults::Cash);
    prefs.setInt(keys::Cash, saturated(stored + TotalRwrd));

    showPanel(RevivePanel, false);
    setActive(defeatObject, true);
    co_await eng::WaitRealtime{2.5};

    // Called ahead of the destroy calls below because it still hides defeatObject as it brings up
    // the failed panel.
    onLevelFailed();
    engine().destroy(victoryObject.get());
    engine().destroy(defeatObject.get());
    destroyPanel(WeatherPanelA);
    destroyPanel(WeatherPanelB);
    checkLoadout(prefs);
    if (auto* spawner = SpawnController::sharedInstance.get()) spawner->removeAllEnemies();
    destroyPlayer();
    endOfLevelCleanUp();
    co_await eng::WaitRealtime{0.5};
}

void InGameUIManager::onLevelFailed() {
    if (auto* sound = SoundMananger::instance.get()) sound->addAudioListner();
    showEffectsLayer();
    if (auto* sound = SoundMananger::instance.get()) sound->playComleteFailedSound();
    setActive(defeatObject, false);
    showPanel(LevelFailedPanel, true);
}

void InGameUIManager::checkLevelCompleteStatus() {
    // Starts the win itself only when the last kill was made by a grenade; after another kind of
    // last kill it just records gameCompleted. The gameEnded test keeps a repeated call with no
    // enemies left from starting the win again.
    if (CountManager::currentEnemies == 0) {
        if (SpawnController::lastKillByGrenade && !gameEnded) {
            if (auto* sound = SoundMananger::instance.get()) {
                if (sound->musicSource) sound->musicSource->stop();
                if (sound->birdsAudioSource) sound->birdsAudioSource->stop();
            }
            waitAfterObjectiveCompleted();
        }
        gameCompleted = true;
    } else {
        gameCompleted = false;
    }
}

eng::Routine InGameUIManager::waitAfterObjectiveCompletedRoutine() {
    co_await eng::WaitSeconds{0.5};
    engine().time().setTimeScale(1.0f);
    engine().destroy(AirDropObject.get());
    TDMController::objectiveCompleted = false;
    co_await eng::WaitSeconds{1.0};

    setActive(victoryObject, true);
    co_await eng::WaitSeconds{2.5};

    engine().destroy(victoryObject.get());
    engine().destroy(defeatObject.get());
    eng::PrefStore& prefs = engine().prefs();
    // On the fourth level, while no rating is stored, the rating panel takes the place of the gift
    // step. Both of its answers call checkGiftGunProgress() themselves, so the step is put off,
    // not dropped.
    if (currentLevelIndex == kRateLevel && prefs.getInt(keys::Rated) == 0)
        showPanel(RatePanel, true);
    else
        checkGiftGunProgress();

    destroyPanel(WeatherPanelA);
    destroyPanel(WeatherPanelB);
    destroyPlayer();
    if (needsLoadoutFix(prefs)) engine().log().line("Equipting AK47....");
    checkLoadout(prefs);
    if (auto* spawner = SpawnController::sharedInstance.get()) spawner->removeAllEnemies();
    endOfLevelCleanUp();
    co_await eng::WaitSeconds{0.5};
}

// The mode number is used directly as an index into the maps, so the range test covers a mode
// without an entry. Assets are released last, after the objects that used them were given to
// destroy().
void InGameUIManager::endOfLevelCleanUp() {
    engine().destroy(poolingManagerObject.get());
    if (auto* counter = TDMController::instance.get()) {
        const auto& maps = counter->maps;
        if (currentMode >= 0 && currentMode < static_cast<int>(maps.size()))
            engine().destroy(maps[static_cast<std::size_t>(currentMode)].get());
    }
    engine().releaseUnusedAssets();
}

void InGameUIManager::onRateUsNow() {
    const auto& device = engine().service<eng::Device>();
    engine().service<eng::Device>().openUrl(storePageAddress + device.identifier());
    // Stored as soon as the page is asked for, whether or not a rating follows, so the fourth
    // level does not ask again.
    engine().prefs().setInt(keys::Rated, 1);
    showPanel(RatePanel, false);
    checkGiftGunProgress();
}

// Leaves the stored rating at 0, so the next win on the fourth level asks again.
void InGameUIManager::onRateUsLater() {
    showPanel(RatePanel, false);
    checkGiftGunProgress();
}

void InGameUIManager::onCompleteLevel() {
    // Pays and unlocks once, whatever taps or sounds lead here again; never after a defeat.
    if (levelCompleted_ || defeatStarted_) return;
    levelCompleted_ = true;
    // A replay begun through RestartLevelAfterWin() is not counted towards the gift. The flag is
    // cleared right after, so it spares one win and the next one counts again.
    if (!dontShowGiftProgress) playedLevelsForGift += 1;
    dontShowGiftProgress = false;
    showEffectsLayer();
    startRoutine(destroyGiftGuns());
    if (auto* sound = SoundMananger::instance.get()) sound->playComleteFailedSound();
    DestroyHeadShotIcons();
    unlockNextLevel();
    showPanel(LevelCompletePanel, true);
    // With 250 picked up this is 1250; levelReward() then adds the kills and other rewards to it.
    LvlReward = saturated(std::int64_t{pickUpCash} + kWinBonus);
    TDMController::objectiveCompleted = false;
    levelReward(LvlReward);
}

// The gift panels are destroyed, not hidden, so the asset release that follows can drop what they
// used.
eng::Routine InGameUIManager::destroyGiftGuns() {
    destroyPanel(GiftPanel);
    destroyPanel(GiftProgressPanel);
    engine().releaseUnusedAssets();
    co_await eng::WaitSeconds{0.5};
}

// Expects the win bonus and pickups already inside the argument. For 1250, no other rewards and 12
// kills the total is 1250 + 1200 = 2450, and a balance of 500 becomes 2950. The same sum goes to
// the store and to CashManager, which keeps the two equal.
void InGameUIManager::levelReward(std::int32_t cash) {
    eng::PrefStore& prefs = engine().prefs();
    TotalRwrd = saturated(std::int64_t{cash} + otherRewards +
                          std::int64_t{kCashPerKill} * TDMController::totalKills);
    const std::int32_t sum =
        saturated(std::int64_t{prefs.getInt(keys::Cash, keys::defaults::Cash)} + TotalRwrd);
    prefs.setInt(keys::Cash, sum);
    CashManager::currentCash = sum;
}

void InGameUIManager::unlockNextLevel() {
    const int mode = currentMode;
    const int L = latestLevelUnlock;
    const int i = currentLevelIndex;
    if (mode < 0 || !modes::isMission(mode) || L > kLastLevel) return;
    const int map = modes::mapOf(mode);
    eng::PrefStore& prefs = engine().prefs();
    // Winning at or beyond the unlock index opens one more level: with L = 4 and i = 4 the index
    // becomes 5 and the map's selection moves on by one. With L = 4 and i = 2 the unlock stays at
    // 4 and the selection is set to 2.
    if (L < kLastLevel && i >= L) {
        prefs.setInt(keys::mapLevelSelected(map),
                     saturated(std::int64_t{prefs.getInt(keys::mapLevelSelected(map))} + 1));
        prefs.setInt(keys::mapLevelUnlock(map), L + 1);
        return;
    }
    prefs.setInt(keys::mapLevelSelected(map), i);
    if (L == kLastLevel) prefs.setInt(keys::mapCompleted(map), 1);
}

// --- exits

void InGameUIManager::requestInterstitial(bool orbix, bool paced) {
    // A paced request is dropped until an interstitial is due; the revive passes false to get past
    // this check.
    if (paced && !Ads_Manager::InterstitialDue()) return;
    eng::PrefStore& prefs = engine().prefs();
    if (orbix) {
        // Written before the ad is shown, on both paths. The plain path writes 0, which replaces a
        // number left by an earlier request of the other kind.
        prefs.setInt(keys::IsAdNumber, RemoteConfig::IsAdsnumber(prefs));
        Ads_Manager::ShowOrbixInterstitial();
    } else {
        prefs.setInt(keys::IsAdNumber, 0);
        Ads_Manager::ShowInterstitial();
    }
}

void InGameUIManager::skipLvl() {
    if (currentLevelIndex >= modes::LevelsPerMap) return;
    CountManager::currentEnemies = 0;
    skip = true;
}

void InGameUIManager::levelskip() {
    if (skip || currentLevelIndex >= modes::LevelsPerMap) return;
    // Armed only when the video pays, so a video closed early leaves nothing to skip later.
    Ads_Manager::ShowRewardedVideo(payOnce([] {
        // Looked up when the video pays rather than captured when it starts, because the level and
        // its manager may be gone by then.
        InGameUIManager* controller = instance.get();
        if (!controller || skip) return;
        controller->skipLvl();
        // skipLvl() can refuse, so the flag is tested again before the reward is carried out.
        if (skip) VideoRewards::checkVideoBasedRewards();
    }));
}

void InGameUIManager::seOnNextBool(bool next) {
    requestInterstitial(RemoteConfig::ShowOrbixonadbrake(engine().prefs()));
    // From the last level there is no next one, so the button leads to the mode choice instead.
    // Below it, onNext carries the choice while the loading screen covers the level.
    if (currentLevelIndex < kLastLevel) {
        engine().service<eng::Audio>().setVolume(0.0f);
        onNext = next;
        setActive(LoadingScreen, true);
    } else {
        setModeBool(true);
    }
}

// Like its two neighbours below, this loads no scene itself: it mutes the sound, leaves a flag
// that names the destination and raises the loading screen.
void InGameUIManager::setLvlBool(bool level) {
    engine().service<eng::Audio>().setVolume(0.0f);
    Lvl = level;
    setActive(LoadingScreen, true);
}

void InGameUIManager::setWepnSelBool(bool wepn) {
    engine().service<eng::Audio>().setVolume(0.0f);
    WepnSel = wepn;
    setActive(LoadingScreen, true);
}

void InGameUIManager::setModeBool(bool mode) {
    engine().service<eng::Audio>().setVolume(0.0f);
    Mode = mode;
    setActive(LoadingScreen, true);
}

void InGameUIManager::leaveFromPause(int exit) {
    showPanel(PausePanel, false);
    disableGameplay(false);
    // A value that matches neither of the two named exits goes to the mode choice.
    if (exit == ExitToLevelSelection)
        setLvlBool(true);
    else if (exit == ExitToArmoury)
        setWepnSelBool(true);
    else
        setModeBool(true);
    // The ad break runs the clock again; the level is being left, so nothing in it may move on
    // (a fall, a win) behind the break.
    engine().time().setTimeScale(0.0f);
}

void InGameUIManager::onClickNextLevel() {
    if (currentLevelIndex >= kLastLevel) return;
    eng::Engine& e = engine();
    showPanel(LevelCompletePanel, false);
    // Must be stored before the scene is loaded, since startLevel() reads its index from here:
    // from index 6 it stores 7, and the next level shows "08".
    e.prefs().setInt(keys::LevelSelected, currentLevelIndex + 1);
    e.time().setTimeScale(1.0f);
    checkSceneToLoad(e);
}

// Leaves the stored level index as it is, unlike onClickNextLevel(), which moves it on by one
// first.
void InGameUIManager::playNextLevel() {
    eng::Engine& e = engine();
    e.time().setTimeScale(1.0f);
    checkSceneToLoad(e);
}

// Clears what a reload does not: the enemy count and autoShoot are static, and a pause may have
// left the audio paused and the time scale at 0.
void InGameUIManager::onClickRestartLevel() {
    eng::Engine& e = engine();
    CountManager::currentEnemies = 0;
    checkLoadout(e.prefs());
    e.releaseUnusedAssets();
    autoShoot = false;
    e.service<eng::Audio>().setPaused(false);
    e.time().setTimeScale(1.0f);
    checkSceneToLoad(e);
}

void InGameUIManager::RestartLevelAfterWin() {
    // Static, so it lasts through the reload until onCompleteLevel() uses it up.
    dontShowGiftProgress = true;
    onClickRestartLevel();
}

void InGameUIManager::gotToMainMenuLvlSel() {
    engine().service<eng::Audio>().setPaused(false);
    // The menu choice travels in static flags, which outlive the scene change, so they are set
    // before loadScene().
    UIManager::LvlSel = true;
    UIManager::MapSel = false;  // kept from an earlier return, it would take the menu elsewhere
    CountManager::currentEnemies = 0;
    checkLoadout(engine().prefs());
    engine().releaseUnusedAssets();
    engine().loadScene(modes::MenuScene);
}

void InGameUIManager::gotToMainMenuWeaponSel() {
    engine().service<eng::Audio>().setPaused(false);
    UIManager::WeaponSel = true;
    UIManager::MapSel = false;
    CountManager::currentEnemies = 0;
    engine().releaseUnusedAssets();
    engine().loadScene(modes::MenuScene);
}

void InGameUIManager::gotToMainMenuModeSel() {
    UIManager::MapSel = true;
    engine().service<eng::Audio>().setPaused(false);
    CountManager::currentEnemies = 0;
    checkLoadout(engine().prefs());
    setActive(LoadingScreen, true);
    engine().releaseUnusedAssets();
    engine().loadScene(modes::MenuScene);
}

void InGameUIManager::skipToNextLvl() {
    const int mode = currentMode;
    if (mode < 0 || !modes::isMission(mode)) return;
    const int map = modes::mapOf(mode);
    const int L = latestLevelUnlock;
    const int i = currentLevelIndex;
    // The last level has nothing after it to skip to, so the player is sent to the level choice
    // and nothing is stored.
    if (i >= kLastLevel) {
        setLvlBool(true);
        return;
    }
    eng::PrefStore& prefs = engine().prefs();
    prefs.setInt(keys::LevelSelected, i + 1);
    // With every level already unlocked the skip still moves on; the unlock index stays at
    // the last level, since the level list has no more.
    const std::int64_t selected = std::int64_t{prefs.getInt(keys::mapLevelSelected(map))} + 1;
    // Capped at the last index: a stored 19 would become 20 and is written back as 19.
    prefs.setInt(keys::mapLevelSelected(map), static_cast<std::int32_t>(std::min<std::int64_t>(selected, kLastLevel)));
    if (L >= 0 && L < kLastLevel) prefs.setInt(keys::mapLevelUnlock(map), L + 1);
    engine().releaseUnusedAssets();
    showPanel(LevelFailedPanel, false);
    engine().service<eng::Audio>().setPaused(false);
    eng::Engine& e = engine();
    e.time().setTimeScale(1.0f);
    checkSceneToLoad(e);
}

// --- helpers of the scene

void InGameUIManager::onClickSettings(int index) {
    // Goes back from a settings panel to the failed panel. Hiding comes second, so passing the
    // failed panel's own index leaves it hidden.
    showPanel(LevelFailedPanel, true);
    showPanel(index, false);
}

void InGameUIManager::turnFXEffectsOnOff(bool state) { showPanel(EffectsPanel, state); }

void InGameUIManager::SetQuality(int q) { engine().service<eng::Device>().setQualityLevel(q); }

void InGameUIManager::openLink(const std::string& link) {
    engine().service<eng::Device>().openUrl(link);
}

void InGameUIManager::ResetEverything() {
    TDMController::headShots = 0;
    TDMController::currentKills = 0;
    TDMController::totalKills = 0;
    TDMController::objectiveCompleted = false;
    CountManager::currentEnemies = 0;
}

// Keeps a pair of buttons opposed: the first takes the status and the second its reverse, so one
// can be pressed while the other cannot. A shorter list is accepted, and entries after the second
// are left alone.
void InGameUIManager::shiftButtonInteractability(
    const std::vector<eng::Ref<eng::ui::Button>>& buttons, bool status) {
    if (buttons.size() > 0 && buttons[0]) buttons[0]->setInteractable(status);
    if (buttons.size() > 1 && buttons[1]) buttons[1]->setInteractable(!status);
}

// The argument is the new active state: false switches the gameplay objects off, true brings them
// back.
void InGameUIManager::disableGameplay(bool status) {
    for (auto& object : objectsToDisable) setActive(object, status);
}

void InGameUIManager::DestroyHeadShotIcons() {
    for (auto& icon : headShotIcons) engine().destroy(icon.get());
    // Emptied so that a later call, or a level end after an earlier clean-up, does not go over the
    // same icons again.
    headShotIcons.clear();
}

void InGameUIManager::destroyPlayer() {
    for (auto& object : FPS_Objects) engine().destroy(object.get());
}

// Writes the count to both labels and to the store, so a change to healthKits has to be followed
// by this call or it is lost with the level. The second label is found as the first child of the
// first control button.
void InGameUIManager::updateKitText() {
    const std::string count = std::to_string(healthKits);
    if (kits) kits->setText(count);
    if (!ControlBtns.empty() && ControlBtns[0])
        if (eng::Transform* first = ControlBtns[0]->transform().child(0))
            if (auto* label = first->gameObject().getComponent<eng::ui::Text>())
                label->setText(count);
    engine().prefs().setInt(keys::HealthKits, healthKits);
}

// --- revive, health kits and pause

float InGameUIManager::missionDamage(int mode, float hitPoints, float damage) {
    // Outside missions a hit may take the player down to 0. In a mission the result stays above 0:
    // 40 hit points and a hit of 25 leave 15, while 20 and a hit of 20 leave 1.5, which
    // onPlayerDamaged() turns into the revive offer.
    if (mode < 0 || !modes::isMission(mode)) return std::max(0.0f, hitPoints - damage);
    // A hit that takes everything left, not only more, would kill outright with no offer.
    if (damage >= hitPoints || (damage >= 10.0f && hitPoints <= 10.0f)) return kDownHitPoints;
    return hitPoints - damage;
}

void InGameUIManager::attachPlayer(kit::FPSPlayer& player) {
    fPSPlayer = player;
    // The rule holds a reference it can test, not a bare pointer, and takes the global mode when
    // the manager is gone before the player.
    const eng::Ref<InGameUIManager> self(*this);
    player.damageRule = [self](float hitPoints, float damage) {
        const int mode = self ? self->currentMode : LevelAndModeHandler::currentMode;
        return missionDamage(mode, hitPoints, damage);
    };
    player.onDamaged.connect(*this, [this](const kit::Damage&, float newHitPoints) {
        onPlayerDamaged(newHitPoints);
    });
}

void InGameUIManager::onPlayerDamaged(float newHitPoints) {
    if (healthSlide) healthSlide->setValue(newHitPoints);
    if (currentMode < 0 || !modes::isMission(currentMode)) return;
    // Besides the exact 1.5 from missionDamage(), a small remainder counts as down too: 12 hit
    // points and a hit of 11 leave 1. Zero or less gets no offer.
    if (newHitPoints <= 0.0f || newHitPoints > kDownHitPoints) return;
    // With no enemy left there is nothing to revive for.
    if (CountManager::currentEnemies < 1) return;
    // One offer at a time, and none once the level's result is decided.
    if (reviveOffer_ || levelEnded() || gameEnded) return;
    engine().time().setTimeScale(0.0f);
    if (auto* sound = SoundMananger::instance.get())
        if (eng::Transform* second = sound->transform().child(1))
            if (auto* loop = second->gameObject().getComponent<eng::AudioSource>())
                if (loop->loop()) loop->stop();
    reviveBeforeFailed();
}

void InGameUIManager::reviveBeforeFailed() {
    if (reviveOffer_ || levelEnded()) return;
    reviveOffer_ = true;
    // The video state of an earlier offer is wiped, or its grace time could hold up this offer's
    // countdown.
    reviveBtnPressed = false;
    reviveVideoOnScreen_ = false;
    reviveVideoSettledAt_.reset();
    // Voice-overs belong to the match presentation, which stops them itself when it lands.
    if (auto* sound = SoundMananger::instance.get())
        if (sound->birdsAudioSource) sound->birdsAudioSource->stop();
    showPanel(RevivePanel, true);
    // A revive hid the display; a second offer in the level needs it again.
    setActive(Timerhealth, true);
    // Stops a countdown that may still be running, so two of them do not write to the same text.
    stopTimer();
    TimerRoutine = startRoutine(TimerFunction());
}

// Counts on real time because the offer has set the time scale to 0. After a lead of one second it
// shows 10, then one number a second, so 0 appears about eleven seconds after the start.
eng::Routine InGameUIManager::TimerFunction() {
    if (auto* sound = SoundMananger::instance.get()) sound->playTimerSound();
    co_await eng::WaitRealtime{1.0};
    for (int i = kCountdownFrom; i >= 0; --i) {
        if (reviveTimer) reviveTimer->setText(std::to_string(i));
        if (i == 0 && reviveOffer_) {
            // A revive video still on screen, or just gone, may yet pay.
            while (reviveOffer_ && reviveBtnPressed && reviveVideoMayPay()) co_await eng::NextFrame{};
            // Tested again because the offer may have been closed during the wait above; a closed
            // offer must not end in a defeat.
            if (reviveOffer_) {
                if (auto* sound = SoundMananger::instance.get()) sound->stopTimerSound();
                waitAfterObjectiveFailed();
            }
        }
        co_await eng::WaitRealtime{1.0};
    }
}

void InGameUIManager::stopTimer() {
    stopRoutine(TimerRoutine);
    TimerRoutine = {};
}

void InGameUIManager::setReviveBool(bool revive) {
    engine().log().line("Revive bool:  " + boolText(revive));
    // A false argument is logged and nothing more, and a press after the offer has closed starts
    // no video.
    if (!revive || !reviveOffer_ || levelEnded()) return;
    reviveBtnPressed = true;
    // The grace time starts with the press, which covers the gap before the video takes the focus
    // and the case where it does not come up: pressed at 100.0, the countdown holds at 0 until
    // 102.0 at the latest unless the focus is lost.
    reviveVideoSettledAt_ = engine().time().exactRealtime();
    Ads_Manager::ShowRewardedVideo(payOnce([] {
        InGameUIManager* controller = instance.get();
        // Checked once more when the video pays, since the offer may have run out or the level
        // been won in the meantime.
        if (!controller || !controller->reviveOffer_ || controller->levelEnded()) return;
        Revive = true;
        controller->goforrevive();
        // The revive's own interstitial follows its video, outside the exits' pacing.
        controller->requestInterstitial(
            RemoteConfig::IsShoworbixonrevived(controller->engine().prefs()), false);
        controller->engine().log().line("Showing revive Ad");
    }));
}

bool InGameUIManager::reviveVideoMayPay() const {
    // While the video covers the game there is no time limit; the two seconds count from the press
    // or from the return of the focus.
    if (reviveVideoOnScreen_) return true;
    return reviveVideoSettledAt_ &&
           engine().time().exactRealtime() < *reviveVideoSettledAt_ + kRewardGrace;
}

void InGameUIManager::onApplicationFocus(bool focused) {
    // A full-screen video takes the focus while it plays and gives it back when it closes.
    if (!focused) {
        // Losing the focus counts as a video only after the revive button was pressed, so leaving
        // the game for another reason does not hold up the countdown.
        if (reviveBtnPressed && reviveOffer_) reviveVideoOnScreen_ = true;
        return;
    }
    if (reviveVideoOnScreen_) reviveVideoSettledAt_ = engine().time().exactRealtime();
    reviveVideoOnScreen_ = false;
}

// Only silences the countdown and hides its display. The clock, the hit points and the offer flag
// change in getRevive().
void InGameUIManager::goforrevive() {
    if (auto* sound = SoundMananger::instance.get()) sound->stopTimerSound();
    setActive(Timerhealth, false);
    VideoRewards::checkVideoBasedRewards();
}

// Closes the offer for good: the countdown is stopped before the flag drops, the Revive flag is
// used up, and the clock runs again before the soldiers are staggered.
void InGameUIManager::getRevive() {
    engine().time().setTimeScale(1.0f);
    resetEnemyAnimation();
    stopAnimation(healthKitBtn);
    Revive = false;
    stopTimer();
    reviveOffer_ = false;
    showPanel(RevivePanel, false);
    if (fPSPlayer) fPSPlayer->setHitPoints(kFullHealth);
}

// Gives up the offer at once, with the same defeat that follows when the countdown runs out.
void InGameUIManager::levelFailed() {
    if (auto* sound = SoundMananger::instance.get()) sound->stopTimerSound();
    showPanel(RevivePanel, false);
    stopTimer();
    waitAfterObjectiveFailed();
}

void InGameUIManager::addHealthOnClick() {
    // Under the revive offer the level is decided by the offer, not by a kit.
    if (reviveOffer_ || levelEnded()) return;
    // Without a kit the game freezes, sound included, under the offer panel. addOneHealthKit() and
    // closeHealthKitOffer() are the two ways here to set it going again.
    if (healthKits <= 0) {
        engine().time().setTimeScale(0.0f);
        engine().service<eng::Audio>().setPaused(true);
        showPanel(HealthKitOfferPanel, true);
        showPanel(EffectsPanel, true);
        return;
    }
    if (!fPSPlayer || fPSPlayer->hitPoints > kNearFullHealth) return;
    // The timeline is stopped before the scale and position are put back, since a running one
    // could move the button away again.
    stopAnimation(healthKitBtn);
    if (healthKitBtn) {
        eng::GameObject& button = healthKitBtn->gameObject();
        button.transform().setLocalScale(glm::vec3(1.0f));
        if (auto* rect = button.getComponent<eng::ui::Rect>())
            rect->setAnchoredPosition(kKitButtonHome);
    }
    fPSPlayer->setHitPoints(kFullHealth);
    if (healthSlide) healthSlide->setValue(kFullHealth);
    healthKits -= 1;
    updateKitText();
}

void InGameUIManager::showAdToAddHealthKit() {
    Ads_Manager::ShowRewardedVideo(payOnce([] {
        InGameUIManager* controller = instance.get();
        if (!controller) return;
        const eng::GameObject* offer = controller->panel(HealthKitOfferPanel);
        // A video that pays after the offer was closed adds no kit, because the claim lasts as
        // long as the panel is up.
        if (!offer || !offer->activeSelf()) return;
        healthKitRewardAd = true;
        VideoRewards::checkVideoBasedRewards();
    }));
}

// Without it a video that never pays would leave the level paused under the offer for good.
void InGameUIManager::closeHealthKitOffer() {
    showPanel(HealthKitOfferPanel, false);
    showPanel(EffectsPanel, false);
    engine().time().setTimeScale(1.0f);
    resetEnemyAnimation();
    engine().service<eng::Audio>().setPaused(false);
}

// Besides adding the kit, this undoes what addHealthOnClick() froze for the offer: the clock, the
// sound and both panels.
void InGameUIManager::addOneHealthKit() {
    healthKits = saturated(std::int64_t{healthKits} + 1);  // the count was read from the store
    updateKitText();
    showPanel(HealthKitOfferPanel, false);
    engine().time().setTimeScale(1.0f);
    showPanel(EffectsPanel, false);
    resetEnemyAnimation();
    engine().service<eng::Audio>().setPaused(false);
}

namespace {
// Gives null when there is no air drop or it carries no source, so pause and resume both test the
// result.
eng::AudioSource* engineSound(const eng::Ref<eng::GameObject>& airDrop) {
    auto* drop = airDrop.get();
    return drop ? drop->getComponentInChildren<eng::AudioSource>(true) : nullptr;
}
}  // namespace

// Pauses the air drop's sound so it can go on from the same point, but stops the music and the
// birds outright. The audio service itself is not paused, unlike under the health kit offer.
void InGameUIManager::onClickPause() {
    if (auto* jet = engineSound(AirDropObject)) jet->pause();
    showPanel(PausePanel, true);
    engine().time().setTimeScale(0.0f);
    if (auto* camera = eng::Camera::main(engine())) camera->setFarClip(kPausedFarClip);
    if (auto* sound = SoundMananger::instance.get()) {
        if (sound->birdsAudioSource) sound->birdsAudioSource->stop();
        if (sound->musicSource) sound->musicSource->stop();
    }
    showEffectsLayer();
}

// Reverses onClickPause(). The index names the panel to close, so the button that resumes decides
// which screen goes away.
void InGameUIManager::onClickResume(int index) {
    engine().time().setTimeScale(1.0f);
    if (auto* jet = engineSound(AirDropObject)) jet->unPause();
    if (auto* camera = eng::Camera::main(engine())) camera->setFarClip(kPlayingFarClip);
    engine().service<eng::Audio>().setVolume(1.0f);
    if (auto* settings = SettingsManager::instance.get()) settings->onClickMusic(settings->musicStatusBool);
    if (auto* sound = SoundMananger::instance.get())
        if (sound->musicSource) sound->musicSource->play();
    resetEnemyAnimation();
    showPanel(EffectsPanel, false);
    showPanel(index, false);
}

// Staggers the living soldiers after time has stood still; the dead are left as they are.
void InGameUIManager::resetEnemyAnimation() {
    for (auto* health : engine().findObjectsOfType<kit::SoldierHealth>())
        if (!health->dead) health->stagger();
}

void InGameUIManager::setTimeScale(float t) {
    engine().time().setTimeScale(t);
    // The exact comparison is meant for a plain 1, which a float holds exactly. Slow motion such
    // as 0.5 changes the clock and leaves the soldiers alone.
    if (t == 1.0f) resetEnemyAnimation();
}

// --- panels

eng::GameObject* InGameUIManager::panel(int index) const {
    // The size is cast to int so that the comparison stays signed. An index outside the list gives
    // null, which showPanel() passes over.
    if (index < 0 || index >= static_cast<int>(panels.size())) return nullptr;
    return panels[static_cast<std::size_t>(index)].get();
}

void InGameUIManager::showPanel(int index, bool shown) const {
    if (auto* p = panel(index)) p->setActive(shown);
}

void InGameUIManager::destroyPanel(int index) { engine().destroy(panel(index)); }

void InGameUIManager::showEffectsLayer() {
    // Devices below level 3 go without the effects layer here; the health kit offer shows it on
    // every device.
    if (deviceInfo::deviceLevel >= 3) showPanel(EffectsPanel, true);
}

// --- button bindings

void InGameUIManager::registerOperations() {
    // The names are what the scene's buttons are bound to, so renaming a method must leave its
    // string alone. A button without an argument sends true to the bool operations and 0 to those
    // that read an int through intArg()'s default.
    registerWeaponOperations();
    operation("levelskip", [this] { levelskip(); });
    operation("seOnNextBool", [this](const std::any& a) { seOnNextBool(boolArg(a)); });
    operation("setLvlBool", [this](const std::any& a) { setLvlBool(boolArg(a)); });
    operation("setWepnSelBool", [this](const std::any& a) { setWepnSelBool(boolArg(a)); });
    operation("leaveFromPause", [this](const std::any& a) { leaveFromPause(intArg(a)); });
    operation("setModeBool", [this](const std::any& a) { setModeBool(boolArg(a)); });
    operation("onClickNextLevel", [this] { onClickNextLevel(); });
    operation("playNextLevel", [this] { playNextLevel(); });
    operation("onClickRestartLevel", [this] { onClickRestartLevel(); });
    operation("RestartLevelAfterWin", [this] { RestartLevelAfterWin(); });
    operation("onRateUsNow", [this] { onRateUsNow(); });
    operation("onRateUsLater", [this] { onRateUsLater(); });
    operation("onClickSettings", [this](const std::any& a) { onClickSettings(intArg(a)); });
    operation("turnFXEffectsOnOff", [this](const std::any& a) { turnFXEffectsOnOff(boolArg(a)); });
    operation("SetQuality", [this](const std::any& a) { SetQuality(intArg(a)); });
    operation("openLink", [this](const std::any& a) { openLink(textArg(a)); });
    operation("ResetEverything", [this] { ResetEverything(); });
    operation("shiftButtonInteractability", [](const std::any& a) {
        using Pair = std::pair<std::vector<eng::Ref<eng::ui::Button>>, bool>;
        // An argument of another type is ignored, since a list of buttons has no useful fallback.
        if (const Pair* p = std::any_cast<Pair>(&a))
            shiftButtonInteractability(p->first, p->second);
    });
    operation("gotToMainMenuLvlSel", [this] { gotToMainMenuLvlSel(); });
    operation("gotToMainMenuWeaponSel", [this] { gotToMainMenuWeaponSel(); });
    operation("gotToMainMenuModeSel", [this] { gotToMainMenuModeSel(); });
    operation("onClickPause", [this] { onClickPause(); });
    operation("onClickResume", [this](const std::any& a) { onClickResume(intArg(a)); });
    operation("addHealthOnClick", [this] { addHealthOnClick(); });
    operation("showAdToAddHealthKit", [this] { showAdToAddHealthKit(); });
    operation("closeHealthKitOffer", [this] { closeHealthKitOffer(); });
    operation("setReviveBool", [this](const std::any& a) { setReviveBool(boolArg(a)); });
    operation("levelFailed", [this] { levelFailed(); });
    operation("onCompleteLevel", [this] { onCompleteLevel(); });
    operation("setTimeScale", [this](const std::any& a) {
        // A float is read directly because intArg() would cut 0.5 down to 0 and freeze the game.
        // With no usable argument the scale becomes 1, normal speed.
        if (const float* f = std::any_cast<float>(&a)) setTimeScale(*f);
        else setTimeScale(static_cast<float>(intArg(a, 1)));
    });
}

// Puts back the values that outlast a single level. The gift count starts at 1, not 0, so the
// first counted win brings it to 2.
void InGameUIManager::reset() {
    autoShoot = false;
    instance.reset();
    Revive = false;
    skip = false;
    playedLevelsForGift = 1;
    dontShowGiftProgress = false;
    reviveBtnPressed = false;
    healthKitRewardAd = false;
    airDropIndex = 0;
}
