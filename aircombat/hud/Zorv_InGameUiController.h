/*
 * Declares the state the HUD shares with the rest of the flight and the handlers its events call.
 * IngameScoreCount and Coins are the true totals, while tempScore and tempcoincount hold the
 * figures rolling up to them on screen. The static members belong to no single instance, so other
 * code can read the live HUD and its reload flags without holding a reference, and reset puts them
 * back.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/signal.h"
#include "platform/engine/ui/text.h"

namespace eng {
class BlurEffect;
class GameObject;
namespace ui {
class Image;
class Slider;
}  // namespace ui
}  // namespace eng
class GameController;

// The mission's head-up display: counters, gauges and the mission's targets while it is
// flown, then the way to the score card or the game-over panel. Driven by the hub; the
// player's weapons read its reload flags and missile count.
class Zorv_InGameUiController : public eng::Component {
public:
    int IngameScoreCount = 0;
    eng::Ref<eng::GameObject> HudMenu;
    eng::Ref<eng::GameObject> watchvedio;
    eng::Ref<eng::GameObject> ResumeMenu;
    eng::Ref<eng::GameObject> LevelFinishMenu;
    eng::Ref<eng::GameObject> GameEndMenu;
    eng::Ref<eng::GameObject> AceelMenu;
    eng::Ref<eng::GameObject> HealthPickUpMenu;
    eng::Ref<eng::GameObject> LoadingMenu;
    eng::Ref<eng::GameObject> PreMissionComplete;
    eng::Ref<eng::ui::Text> ScoreText;
    eng::Ref<eng::ui::Text> DestroyEnemytext;
    eng::Ref<eng::ui::Text> TotalEnemiestext;
    eng::Ref<eng::ui::Text> CoinsText;
    eng::Ref<eng::ui::Text> OutOfMissionAreaDisplaytext;
    eng::Ref<eng::GameObject> OutOfMissionAreaDisplay;
    // Set in awake and again in start, and cleared by reset; users test it before use, as
    // WatchVideo does.
    static inline eng::Ref<Zorv_InGameUiController> Static;  // the live HUD
    eng::math::Curve CurveIncrement = eng::math::Curve::linear(0.0f, 0.0f, 1.0f, 1.0f);
    int Coins = 0;
    int Score = 0;
    float Health = 0.0f;
    float MissionOutOfrangeTime = 0.0f;
    int destroyEnemyCount = 0;
    // The goal of the first target, copied from the mission's row by fillTargets; the _1 fields
    // further down serve the second target and are filled only for two-target missions.
    int TotalEnemyCount = 0;
    eng::Ref<eng::ui::Image> TargetImage;
    eng::Ref<eng::ui::Text> MissionInfo;
    eng::Ref<GameController> Controller;
    eng::Ref<eng::GameObject> GamePlayControls;
    eng::Ref<eng::ui::Image> HealthMainFill;
    eng::Ref<eng::ui::Image> HealthSecondaryFill;
    static inline int BulletHitCount = 0;
    eng::Ref<eng::ui::Text> HitCounttext;
    eng::Ref<eng::GameObject> HitTextParent;
    // Decides between the video offer and the game-over panel when a loss is shown; cleared at
    // each onEnable.
    static inline bool canShowRewardAd = false;
    eng::Ref<eng::ui::Slider> heightUi;
    eng::Ref<eng::BlurEffect> blurScript;
    int destroyEnemyCount_1 = 0;
    int TotalEnemyCount_1 = 0;
    eng::Ref<eng::ui::Text> DestroyEnemytext_1;
    eng::Ref<eng::ui::Text> TotalEnemiestext_1;
    eng::Ref<eng::ui::Text> MissionInfo_1;
    eng::Ref<eng::GameObject> DuelTaskTextInfo;
    // A float so that part steps are kept between frames; only the text is rounded.
    float tempScore = 0.0f;
    float scoreIncrment = 1.0f;
    float tempcoincount = 0.0f;
    float coinsIncrment = 1.0f;
    float tempdestroyEnemyCount = 0.0f;
    float tempTotalEneies = 0.0f;
    float destroyenemycountIncrment = 1.0f;
    float totalenemycountIncrment = 1.0f;
    eng::Ref<eng::ui::Image> bulletfirefillimage;
    eng::Ref<eng::ui::Image> Missilefirefillimage;
    static inline bool bulletsLoaded = false;    // the gun may fire
    static inline bool isMissileLoaded = false;  // the missile bar is refilling
    int NumberOfMissiles = 100;
    // Share of the bar added per frame during a refill, not per second. At 0 an emptied bar would
    // never refill.
    float BulletReloadSpeed = 0.0f;
    float MissileReloadSpeed = 0.0f;
    float targetImageScaleMin = 0.6f;
    float targetimageScaleMax = 0.8f;
    // The scale the target image is easing towards; isEnemyOnSight sets it to one of the two
    // values above.
    float Maintarget = 0.0f;
    float BulletFillTime = 0.0f;
    float MissileFillTime = 0.0f;
    eng::Ref<eng::ui::Text> MissileCountText;
    eng::Ref<eng::ui::Text> MissionTargetStatus;
    // True only between the win and the first tap, which keeps TouchComplete from running twice.
    bool TouchToComplete = false;

    void AddScore(int n);
    void AddCoins(int n);
    void OnEnemyDestroyed();
    void OnGameEnd();
    void lateGameEnd();
    void OnMissionComplete();
    // The tap on the mission-complete banner: on to the score card.
    void TouchComplete();
    void OnPlayerHealthPickup();
    void MissionInfoEnable();
    void MissionInfoDisable();
    void MisionInfoTimeSet(float seconds);
    void isEnemyOnSight(bool onSight);
    void BulletsLoad(float amount);
    void MissileLoad(float amount);
    // Does nothing, yet it is connected in onEnable and holds a place in hub_, so removing it
    // means editing both lists in the source file.
    void OnBulletHitCount() {}
    void UpdateHeightUi(float height);
    void OnMisssileCount();
    void OnButtonDown(const std::string& name);
    void SaveScoreAndCoins();

    // Statics survive the component, so they need clearing by hand; the instance fields start from
    // their initialisers with each new HUD.
    static void reset() {
        Static = nullptr;
        bulletsLoaded = false;
        isMissileLoaded = false;
        BulletHitCount = 0;
        canShowRewardAd = false;
    }

protected:
    void awake() override;
    void onEnable() override;
    void start() override;
    void onDisable() override;
    void lateUpdate() override;

private:
    // A mission ends once: the first of a win and a loss decides it.
    enum class Outcome { None, Complete, Lost };

    void setBlur(bool on);
    void fillTargets();
    void leaveTo(const std::string& scene);
    eng::Routine showGameOverPanel();

    // Connection ids in the order onEnable made them, which onDisable depends on.
    std::vector<eng::ConnectionId> hub_;
    eng::ConnectionId buttons_ = 0;
    // Goes from None to Complete or Lost; only a respawn after a loss brings it back to None.
    Outcome outcome_ = Outcome::None;
};
