/*
 * Runs the in-mission display from events: onEnable subscribes to the hub, handlers set goals such
 * as IngameScoreCount or Maintarget, and lateUpdate eases the shown values towards them. The
 * mission number in Controller picks the row of labels and counters for fillTargets and
 * OnEnemyDestroyed. outcome_ lets one ending through: a win waits for a tap and opens the score
 * card, while a loss passes two delays before the game-over panel or the video offer. Leaving by a
 * button stores the next scene in the preferences and shows the loading menu.
 */
#include "aircombat/hud/Zorv_InGameUiController.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "aircombat/AirKeys.h"
#include "aircombat/ZorvButton.h"
#include "aircombat/ZorvEvents.h"
#include "aircombat/hud/MissionLabels.h"
#include "aircombat/mission/GameController.h"
#include "platform/engine/anim/blur.h"
#include "platform/engine/anim/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/text.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/slider.h"

namespace {

// The caller must keep from1 and to1 apart, as their difference is the divisor. The result is not
// held within from2..to2, which is why UpdateHeightUi clamps it.
float mapLinear(float v, float from1, float to1, float from2, float to2) {
    return (v - from1) / (to1 - from1) * (to2 - from2) + from2;
}

std::string rounded(float v) {
    return std::to_string(static_cast<long long>(eng::roundHalfEven(v)));
}

// References may be unset, so this and setText skip an empty one and callers need no check of
// their own.
void show(const eng::Ref<eng::GameObject>& o, bool on) {
    if (o) o->setActive(on);
}

void setText(const eng::Ref<eng::ui::Text>& t, std::string text) {
    if (t) t->setText(std::move(text));
}

// Points arrive in hundreds; a flood of them stops at the top instead of wrapping.
int addHundreds(int total, int n) {
    // Widened before the multiplication, because n * 100 alone no longer fits an int once n passes
    // 21,474,836. In the plain case a total of 250 and an n of 3 give 550.
    const std::int64_t sum = std::int64_t{total} + std::int64_t{n} * 100;
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
}

// One frame of a roll-up: the shown value moves a curve's share of the way to its goal.
void rollUp(float& shown, float& step, int goal, const eng::math::Curve& curve, float dt,
            const eng::Ref<eng::ui::Text>& text) {
    // With the linear default curve and a frame of 0.02 s the share is 0.2, so a shown 0 heading
    // for 100 becomes 20, then 36. A goal at or below the shown value leaves the text untouched.
    if (shown < static_cast<float>(goal)) {
        step += 10.0f * dt;
        const float f = std::clamp(curve.evaluate(step), 0.0f, 1.0f);
        shown += (static_cast<float>(goal) - shown) * f;
        setText(text, rounded(shown));
    }
    // Cleared on every call, so the share depends on the current frame's length alone and does not
    // build up.
    step = 0.0f;
}

}  // namespace

void Zorv_InGameUiController::awake() {
    // Taken before any start, so weapons starting first already find the HUD.
    Static = *this;
    // invoke refers to two of these operations by name, so renaming lateGameEnd or
    // hideHealthPickup means changing the matching invoke call too.
    operation("lateGameEnd", [this] { lateGameEnd(); });
    operation("TouchComplete", [this] { TouchComplete(); });
    operation("hideHealthPickup", [this] { show(HealthPickUpMenu, false); });
}

void Zorv_InGameUiController::onEnable() {
    // The flag is static, so a yes from an earlier flight would otherwise carry over into this
    // one.
    canShowRewardAd = false;
    // The order of this list is a contract with the events array in onDisable, which pairs ids and
    // events by position. An added, removed or moved entry needs the same change there, or an id
    // is handed to the wrong event.
    hub_ = {
        ZorvEvents::AddScore.connect(*this, [this](std::int32_t n) { AddScore(n); }),
        ZorvEvents::AddCoins.connect(*this, [this](std::int32_t n) { AddCoins(n); }),
        ZorvEvents::OnEnemyDestroyed.connect(*this, [this] { OnEnemyDestroyed(); }),
        ZorvEvents::OnGameEnd.connect(*this, [this] { OnGameEnd(); }),
        ZorvEvents::OnMissionComplete.connect(*this, [this] { OnMissionComplete(); }),
        ZorvEvents::OnPlayerHealthPickup.connect(*this, [this] { OnPlayerHealthPickup(); }),
        ZorvEvents::MissionInfoEnable.connect(*this, [this] { MissionInfoEnable(); }),
        ZorvEvents::MissionInfoDisable.connect(*this, [this] { MissionInfoDisable(); }),
        ZorvEvents::MisionInfoTimeSet.connect(*this, [this](float s) { MisionInfoTimeSet(s); }),
        ZorvEvents::isEnemyOnSight.connect(*this, [this](bool on) { isEnemyOnSight(on); }),
        ZorvEvents::BulletsLoad.connect(*this, [this](float x) { BulletsLoad(x); }),
        ZorvEvents::MissileLoad.connect(*this, [this](float x) { MissileLoad(x); }),
        ZorvEvents::OnBulletHitCount.connect(*this, [this] { OnBulletHitCount(); }),
        ZorvEvents::UpdateHeightUi.connect(*this, [this](float h) { UpdateHeightUi(h); }),
        // A continue after a loss flies on, and that flight may still be won.
        ZorvEvents::OnPlayerRespawn.connect(*this, [this] {
            // Only a loss is taken back; a completed mission stays complete. Without this,
            // OnGameEnd would ignore a second loss after the respawn.
            if (outcome_ == Outcome::Lost) outcome_ = Outcome::None;
        }),
    };
    buttons_ = ZorvButton::buttonDown.connect(*this, [this](const std::string& n) {
        OnButtonDown(n);
    });
    engine().time().setTimeScale(1.0f);
    // A Controller assigned beforehand is kept, and the search is only the fallback. It may still
    // find none, so later uses check it.
    if (!Controller) Controller = engine().findObjectOfType<GameController>();
    if (eng::Camera* cam = eng::Camera::main(engine()))
        blurScript = cam->gameObject().getComponent<eng::BlurEffect>();
    // Hiding the HUD also holds the gauges and roll-ups still, since lateUpdate returns early
    // until HudMenu is active.
    show(HudMenu, false);
}

void Zorv_InGameUiController::onDisable() {
    ZorvEvent* events[] = {
        &ZorvEvents::AddScore,          &ZorvEvents::AddCoins,
        &ZorvEvents::OnEnemyDestroyed,  &ZorvEvents::OnGameEnd,
        &ZorvEvents::OnMissionComplete, &ZorvEvents::OnPlayerHealthPickup,
        &ZorvEvents::MissionInfoEnable, &ZorvEvents::MissionInfoDisable,
        &ZorvEvents::MisionInfoTimeSet, &ZorvEvents::isEnemyOnSight,
        &ZorvEvents::BulletsLoad,       &ZorvEvents::MissileLoad,
        &ZorvEvents::OnBulletHitCount,  &ZorvEvents::UpdateHeightUi,
        &ZorvEvents::OnPlayerRespawn,
    };
    // hub_ is empty if nothing was connected, so its size bounds the loop as well as the array's.
    for (std::size_t i = 0; i < hub_.size() && i < std::size(events); ++i)
        events[i]->disconnect(hub_[i]);
    hub_.clear();
    ZorvButton::buttonDown.disconnect(buttons_);
    buttons_ = 0;
}

void Zorv_InGameUiController::start() {
    show(AceelMenu, true);
    Static = *this;
    show(ResumeMenu, false);
    fillTargets();
    // Health runs on the same 0..1 scale as the fill amounts it is compared with in lateUpdate, so
    // 1 is a full bar.
    if (Controller) Controller->PlayerRemainingHealth = 1.0f;
    if (!Controller) return;
    if (const MissionLabels* m = missionLabels(static_cast<int>(Controller->PresentMission)))
        setText(MissionTargetStatus, std::string(m->objective));
}

void Zorv_InGameUiController::fillTargets() {
    if (!Controller) return;
    const MissionLabels* m = missionLabels(static_cast<int>(Controller->PresentMission));
    if (!m) return;
    setText(MissionInfo, std::string(m->hudLabel[0]));
    // Mission 10, for instance, puts 3 and " / 3" here and 4 and " / 4" in the second set below.
    TotalEnemyCount = m->target[0];
    setText(TotalEnemiestext, " / " + std::to_string(m->target[0]));
    if (m->targets == 2) {
        setText(MissionInfo_1, std::string(m->hudLabel[1]));
        TotalEnemyCount_1 = m->target[1];
        setText(TotalEnemiestext_1, " / " + std::to_string(m->target[1]));
    }
    // With a single target the second texts were not written above, so their panel is hidden
    // rather than left with stale content.
    show(DuelTaskTextInfo, m->targets == 2);
}

void Zorv_InGameUiController::lateUpdate() {
    eng::Engine& e = engine();
    // Handled before the HUD check, so the banner still takes its tap when HudMenu is hidden.
    if (TouchToComplete && e.input().pointerDown()) TouchComplete();
    if (!HudMenu || !HudMenu->activeInHierarchy()) return;
    const float dt = e.time().deltaTime();

    if (HealthMainFill && HealthSecondaryFill && Controller) {
        const float h = Controller->PlayerRemainingHealth;
        // The main bar closes 80% of its gap each frame and the secondary 3%, so a hit shows at
        // once with a slow trail behind it. A drop from 1 to 0.5 puts them at 0.6 and 0.985 after
        // one frame. The slower bar decides when both may rest.
        if (HealthSecondaryFill->fillAmount() != h) {
            const float main = HealthMainFill->fillAmount();
            const float trail = HealthSecondaryFill->fillAmount();
            HealthMainFill->setFillAmount(main + (h - main) * 0.8f);
            HealthSecondaryFill->setFillAmount(trail + (h - trail) * 0.03f);
        }
    }

    rollUp(tempScore, scoreIncrment, IngameScoreCount, CurveIncrement, dt, ScoreText);
    rollUp(tempcoincount, coinsIncrment, Coins, CurveIncrement, dt, CoinsText);

    if (TargetImage) {
        eng::Transform& t = TargetImage->transform();
        const glm::vec3 s = t.localScale();
        // Closes a tenth of the gap each frame: from 0.6 towards 0.8 the scale goes to 0.62, then
        // 0.638.
        t.setLocalScale(s + (glm::vec3(Maintarget) - s) * 0.1f);
    }

    // The bars lean on the image's clamp to land on exactly 0 and exactly 1.
    if (bulletfirefillimage) {
        const float fill = bulletfirefillimage->fillAmount();
        // An empty bar blocks the gun and starts the refill, which runs on until the bar is full.
        // A partly used bar whose bulletsLoaded is still true is left where it is, so there is no
        // refill between shots until it has been emptied.
        if (fill == 0.0f) {
            bulletsLoaded = false;
            bulletfirefillimage->setFillAmount(fill + BulletReloadSpeed);
        } else if (fill == 1.0f) {
            bulletsLoaded = true;
        } else if (!bulletsLoaded) {
            bulletfirefillimage->setFillAmount(fill + BulletReloadSpeed);
        }
    }
    if (Missilefirefillimage) {
        const float fill = Missilefirefillimage->fillAmount();
        // The same cycle as the bullets, but the flag has the opposite sense: isMissileLoaded
        // turns true at empty and false at full.
        if (fill == 0.0f) {
            isMissileLoaded = true;
            Missilefirefillimage->setFillAmount(fill + MissileReloadSpeed);
        } else if (fill == 1.0f) {
            isMissileLoaded = false;
        } else if (isMissileLoaded) {
            Missilefirefillimage->setFillAmount(fill + MissileReloadSpeed);
        }
    }
}

void Zorv_InGameUiController::AddScore(int n) {
    IngameScoreCount = addHundreds(IngameScoreCount, n);
    ZorvEvents::ZorvTweenCall.emit("ScorePunch");
}

void Zorv_InGameUiController::AddCoins(int n) {
    Coins = addHundreds(Coins, n);
    ZorvEvents::ZorvTweenCall.emit("CoinPunch");
}

void Zorv_InGameUiController::OnEnemyDestroyed() {
    if (!Controller) return;
    const MissionLabels* m = missionLabels(static_cast<int>(Controller->PresentMission));
    if (!m) return;
    // Recounted from the controller instead of incremented, so a repeated event cannot count a
    // kill twice. The controller's counters must be raised before the event is emitted, or the
    // text lags by one.
    destroyEnemyCount = destroyedCount(*Controller, m->counter[0]);
    setText(DestroyEnemytext, std::to_string(destroyEnemyCount));
    // Only a mission that counts all enemies writes its sum back; in the others
    // DestroyedEnemiesCount is left alone.
    if (m->counter[0] == MissionCounter::Enemies)
        Controller->DestroyedEnemiesCount = destroyEnemyCount;
    if (m->targets == 2) {
        destroyEnemyCount_1 = destroyedCount(*Controller, m->counter[1]);
        setText(DestroyEnemytext_1, std::to_string(destroyEnemyCount_1));
    }
}

void Zorv_InGameUiController::OnGameEnd() {
    // A loss after a win, or a second loss report, stops here and schedules nothing.
    if (outcome_ != Outcome::None) return;
    outcome_ = Outcome::Lost;
    invoke("lateGameEnd", 1.0f);
}

void Zorv_InGameUiController::lateGameEnd() {
    ZorvEvents::stoploopsounds.emit("BG_MUSIC");
    ZorvEvents::stoploopsounds.emit("GunLoop");
    SaveScoreAndCoins();
    show(HudMenu, false);
    // Asked before the panel routine starts, so an answer has that routine's 2 s wait in which to
    // set canShowRewardAd.
    ZorvEvents::CheckIfVideoAvailable.emit();
    startRoutine(showGameOverPanel());
    setBlur(true);
}

eng::Routine Zorv_InGameUiController::showGameOverPanel() {
    // Added to the 1 s delay in OnGameEnd, this brings the panel about 3 s after the loss. The
    // flag is read only after the wait, so a late answer still counts.
    co_await eng::WaitSeconds{2.0f};
    if (canShowRewardAd)
        show(watchvedio, true);
    else
        show(GameEndMenu, true);
}

void Zorv_InGameUiController::OnMissionComplete() {
    if (outcome_ != Outcome::None) return;
    outcome_ = Outcome::Complete;
    ZorvEvents::stoploopsounds.emit("GunLoop");
    // Arms lateUpdate to take the next pointer press as TouchComplete. The score is not saved
    // until then.
    TouchToComplete = true;
    show(PreMissionComplete, true);
}

void Zorv_InGameUiController::TouchComplete() {
    // Once: a later tap (a score-card button is a tap too) must not open the card again.
    if (!TouchToComplete) return;
    TouchToComplete = false;
    show(PreMissionComplete, false);
    show(GameEndMenu, false);
    setBlur(true);
    SaveScoreAndCoins();
    show(HudMenu, false);
    show(LevelFinishMenu, true);
    ZorvEvents::stoploopsounds.emit("GunLoop");
    ZorvEvents::stoploopsounds.emit("BG_MUSIC");
}

void Zorv_InGameUiController::OnPlayerHealthPickup() {
    show(HealthPickUpMenu, true);
    invoke("hideHealthPickup", 4.0f);
}

void Zorv_InGameUiController::MissionInfoEnable() { show(OutOfMissionAreaDisplay, true); }
void Zorv_InGameUiController::MissionInfoDisable() { show(OutOfMissionAreaDisplay, false); }

void Zorv_InGameUiController::MisionInfoTimeSet(float seconds) {
    MissionOutOfrangeTime = seconds;
    setText(OutOfMissionAreaDisplaytext, "Time       " + rounded(seconds));
}

void Zorv_InGameUiController::isEnemyOnSight(bool onSight) {
    if (TargetImage)
        TargetImage->setColor(onSight ? glm::vec4(1, 0, 0, 0.5f) : glm::vec4(0, 0, 0, 0.5f));
    Maintarget = onSight ? targetimageScaleMax : targetImageScaleMin;
}

void Zorv_InGameUiController::BulletsLoad(float amount) {
    BulletFillTime = amount;
    // The amount is a fraction of the whole bar. Taking 0.1 from a bar at 0.05 ends at 0 through
    // the image's clamp, and that exact 0 is what starts the reload in lateUpdate.
    if (bulletfirefillimage)
        bulletfirefillimage->setFillAmount(bulletfirefillimage->fillAmount() - amount);
}

void Zorv_InGameUiController::MissileLoad(float amount) {
    MissileFillTime = amount;
    if (Missilefirefillimage)
        Missilefirefillimage->setFillAmount(Missilefirefillimage->fillAmount() - amount);
    // Whoever fires must lower NumberOfMissiles before emitting MissileLoad, because the text is
    // rewritten here from the current count.
    OnMisssileCount();
}

void Zorv_InGameUiController::UpdateHeightUi(float height) {
    if (!heightUi) return;
    // The scale is inverted: 2 maps to 0.089, 0 to 0.5135 and -2 to 0.938. Heights beyond either
    // end stay at that end.
    heightUi->setValue(std::clamp(mapLinear(height, 2.0f, -2.0f, 0.089f, 0.938f), 0.089f, 0.938f));
}

void Zorv_InGameUiController::OnMisssileCount() {
    setText(MissileCountText, std::to_string(NumberOfMissiles));
}

void Zorv_InGameUiController::OnButtonDown(const std::string& name) {
    eng::Engine& e = engine();
    // Matches any part of the name, case-sensitively, and the first branch that fits wins. A
    // button name holding two of these words takes the earlier branch.
    const auto has = [&name](const char* part) { return name.find(part) != std::string::npos; };
    // Pausing here only blurs the view and stops the music; this handler does not touch the time
    // scale.
    if (has("pause")) {
        setBlur(true);
        ZorvEvents::stoploopsounds.emit("BG_MUSIC");
    } else if (has("Resume")) {
        setBlur(false);
        ZorvEvents::playloopsounds.emit("BG_MUSIC");
    } else if (has("retry") || has("Retry")) {
        leaveTo(e.activeSceneName());
    } else if (has("home")) {
        leaveTo("MainMenu");
    } else if (has("NextLevel")) {
        const int next = e.activeSceneIndex() + 1;
        // Past the last mission there is no next level: home instead of a scene that is none.
        const bool isLevel = e.buildList().valid(next) &&
                             GameController::missionForScene(e.buildList().at(next).name);
        // The next level is stored as a build index in text form, while retry and home store scene
        // names, so the reader of LoadLevel must accept both.
        leaveTo(isLevel ? std::to_string(next) : std::string("MainMenu"));
    }
}

void Zorv_InGameUiController::leaveTo(const std::string& scene) {
    eng::Engine& e = engine();
    // The scene is not loaded here; the stored value and the loading menu are all this method
    // hands on.
    e.prefs().setString(airkeys::LoadLevel, scene);
    // A pause is global: undo it, or the next scene opens frozen and silent.
    e.time().setTimeScale(1.0f);
    ZorvEvents::playSound.emit();
    show(GameEndMenu, false);
    show(LevelFinishMenu, false);
    show(ResumeMenu, false);
    show(LoadingMenu, true);
}

void Zorv_InGameUiController::SaveScoreAndCoins() {
    // Overwrites the stored values with this flight's full totals, not the rolling figures on
    // screen, so saving twice does no double counting.
    engine().prefs().setInt(airkeys::CollectedCoins, Coins);
    engine().prefs().setInt(airkeys::InGameScore, IngameScoreCount);
}

void Zorv_InGameUiController::setBlur(bool on) {
    if (blurScript) blurScript->setEnabled(on);
}
