/*
 * Checks what the player sees and hears in response to a mission: the health bar, the hit
 * indicator, kill counts and result labels, and the opening of the scene. Each part is built from
 * bare objects, a value or an event is put in, and the outcome is read after a set number of
 * frames or seconds. Much of the input travels through static counters and the current mode, which
 * have to be set before the frame or component that reads them. Timed behaviour is checked just
 * before and just after the expected moment.
 */
#include "fixture.h"
#include "mission/DamageDirection.h"
#include "mission/EnableCamera.h"
#include "mission/EnemyTextUpdate.h"
#include "mission/KillCountText.h"
#include "mission/headShotText.h"
#include "platform/engine/anim/camera.h"
#include "platform/engine/math.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/kits/camera_path/camera_path.h"
#include "platform/kits/fps/screen_fade.h"

namespace {

using fixture::Mission;

class HealthBar : public Mission {
protected:
    void SetUp() override {
        auto batch = engine.batch();
        player = &engine.create("Player").addComponent<kit::FPSPlayer>();
        eng::GameObject& hud = engine.create("HealthBar");
        bar = &hud.addComponent<Healthbar>();
        bar->healthBar = engine.create("Health").addComponent<eng::ui::Image>();
        bar->damageBar = engine.create("Damage").addComponent<eng::ui::Image>();
    }
    void settle() {
        // Runs until the slide reports that it has ended. The limit of 120 frames keeps a stalled
        // slide from looping forever.
        for (int i = 0; i < 120 && bar->routineCheck; ++i) engine.frame();
    }
    kit::FPSPlayer* player = nullptr;
    Healthbar* bar = nullptr;
};

TEST_F(HealthBar, HitShowsAtOnceAndTheDamageBarSlides) {
    // The bar takes its full health in this first frame, and every fill afterwards is a share of
    // that 100.
    engine.frame();
    EXPECT_FLOAT_EQ(bar->totalHealth, 100.0f);
    // The argument is the health that remains, not the loss: 60 of 100 gives a fill of 0.6.
    bar->reduceHealth(60.0f);
    EXPECT_FLOAT_EQ(bar->healthBar->fillAmount(), 0.6f);
    engine.frame();
    const float sliding = bar->damageBar->fillAmount();
    EXPECT_LT(sliding, 1.0f);
    // After one frame the damage bar lies strictly between its old and new fill, so it slides and
    // does not jump.
    EXPECT_GT(sliding, 0.6f);
    settle();
    EXPECT_FLOAT_EQ(bar->damageBar->fillAmount(), 0.6f);
    EXPECT_FALSE(bar->routineCheck);
}

TEST_F(HealthBar, AHitToZeroDoesNotStallTheNextOne) {
    engine.frame();
    bar->reduceHealth(0.0f);
    settle();
    EXPECT_FLOAT_EQ(bar->damageBar->fillAmount(), 0.0f);
    // A slide that never counted as finished at zero would leave this flag up and keep the next
    // hit from starting one.
    EXPECT_FALSE(bar->routineCheck);
    // Revived, then hit again.
    bar->damageBar->setFillAmount(1.0f);
    bar->reduceHealth(50.0f);
    settle();
    EXPECT_FLOAT_EQ(bar->damageBar->fillAmount(), 0.5f);
}

TEST_F(HealthBar, AHitDuringTheSlideIsFollowed) {
    engine.frame();
    bar->reduceHealth(80.0f);
    engine.frame();
    // This arrives while the bar is still on its way to 0.8. The running slide has to take up the
    // new goal of 0.3.
    bar->reduceHealth(30.0f);
    settle();
    EXPECT_FLOAT_EQ(bar->healthBar->fillAmount(), 0.3f);
    EXPECT_FLOAT_EQ(bar->damageBar->fillAmount(), 0.3f);
}

class Direction : public Mission {
protected:
    void SetUp() override {
        eng::GameObject& p = engine.create("Player");
        p.setTag("Player");
        eng::GameObject& hud = engine.create("Hud");
        direction = &hud.addComponent<DamageDirection>();
        indicator = &engine.create("Indicator");
        // Hidden to begin with, so that a hit has something to show.
        indicator->setActive(false);
        direction->damageDirectionObject = *indicator;
        bullet = &engine.create("Bullet");
    }
    // Turns the bullet without moving it: the direction is read from its forward vector, so its
    // position does not matter here.
    void fly(glm::vec3 travel) {
        bullet->transform().setRotation(eng::math::lookRotation(travel));
    }

    DamageDirection* direction = nullptr;
    eng::GameObject* indicator = nullptr;
    eng::GameObject* bullet = nullptr;
};

TEST_F(Direction, ShowsOnceAndHidesASecondAfterTheFirstHit) {
    fly({0, 0, -1});
    direction->setDamageDirection(*bullet);
    EXPECT_TRUE(indicator->activeSelf());
    runSeconds(0.5);
    direction->setDamageDirection(*bullet);
    // 0.95 s after the first hit and 0.45 s after the second. The next step passes one second from
    // the first, so the second hit did not extend the display.
    runSeconds(0.45);
    EXPECT_TRUE(indicator->activeSelf());
    runSeconds(0.1);
    EXPECT_FALSE(indicator->activeSelf());
    EXPECT_FALSE(direction->routineCheck);
}

TEST_F(Direction, AngleSignsByWhereTheBulletCameFrom) {
    struct Case {
        const char* from;
        glm::vec3 travel;
        float angle;
    };
    // The player looks along +Z.
    const Case cases[] = {{"ahead", {0, 0, -1}, 0.0f},
                          {"left", {1, 0, 0}, -90.0f},
                          {"right", {-1, 0, 0}, 90.0f},
                          {"behind", {0, 0, 1}, 180.0f}};
    for (const Case& c : cases) {
        fly(c.travel);
        const eng::GameObject& player = *engine.findWithTag("Player");
        const float a = DamageDirection::getHitAngle(player, bullet->transform().forward());
        // Directly behind, 180 and -180 are the same direction, so the sign is checked for the
        // other cases alone.
        EXPECT_NEAR(std::abs(a), std::abs(c.angle), 1e-3f) << c.from;
        if (c.angle != 180.0f) {
            EXPECT_NEAR(a, c.angle, 1e-3f) << c.from;
        }
        // No frame passes between the cases, so the indicator must turn on each hit even while it
        // is already showing.
        direction->setDamageDirection(*bullet);
        // Measures the indicator's turn about Z from where its X axis now points. It should be the
        // hit angle negated, and deltaAngle wraps the difference so that a half turn either way
        // agrees.
        const float roll = eng::math::signedAngle(
            glm::vec3(1, 0, 0), indicator->transform().localRotation() * glm::vec3(1, 0, 0),
            glm::vec3(0, 0, 1));
        EXPECT_NEAR(std::abs(eng::math::deltaAngle(roll, -a)), 0.0f, 1e-3f) << c.from;
    }
}

TEST_F(Mission, KillObjectiveIsAnEquality) {
    SpawnController::numberOfEnemies = 6;
    TDMController::setRequiredKills();
    SpawnController::TotalWaves = 1;
    // With no wave begun out of one, six kills match the requirement and still do not complete the
    // objective.
    SpawnController::WaveCount = 0;
    for (int i = 0; i < 6; ++i) TDMController::incrementCurrentKills();
    EXPECT_FALSE(TDMController::objectiveCompleted);  // the wave has not started

    // Setting the requirement again also starts the count afresh: the sixth kill from here
    // completes it.
    TDMController::setRequiredKills();
    SpawnController::WaveCount = 1;
    for (int i = 0; i < 5; ++i) TDMController::incrementCurrentKills();
    EXPECT_FALSE(TDMController::objectiveCompleted);
    TDMController::incrementCurrentKills();
    EXPECT_TRUE(TDMController::objectiveCompleted);
    // A seventh kill no longer equals the requirement, so the completed flag has to stay up by
    // itself.
    TDMController::incrementCurrentKills();
    EXPECT_TRUE(TDMController::objectiveCompleted);
    // 6 + 5 + 1 + 1: the total runs on across both counts.
    EXPECT_EQ(TDMController::totalKills, 13);
}

TEST_F(Mission, KillCounterRegistersTheFirstLiveOne) {
    eng::GameObject& first = engine.create("Counter");
    auto& a = first.addComponent<TDMController>();
    auto& b = engine.create("Other").addComponent<TDMController>();
    // The counter added second does not replace a live first one.
    EXPECT_EQ(TDMController::instance.get(), &a);
    engine.destroy(first);
    engine.frame();
    // The slot emptied when its holder was destroyed. The older second counter does not move up;
    // the next one created takes it.
    auto& c = engine.create("Next").addComponent<TDMController>();
    EXPECT_EQ(TDMController::instance.get(), &c);
    (void)b;
}

TEST_F(Mission, ResultLabelsShowKillsHeadShotsAndRewards) {
    eng::GameObject& controller = engine.create("Controller");
    auto& ui = controller.addComponent<InGameUIManager>();
    eng::GameObject& panel = engine.create("Panel");
    auto& labels = panel.addComponent<KillCountText>();
    auto label = [&](const char* name) { return eng::Ref<eng::ui::Text>(
        engine.create(name).addComponent<eng::ui::Text>()); };
    labels.LvlComp_KillsText = label("kills");
    labels.headShotWinPanel = label("hs win");
    labels.headShotFailPanel = label("hs fail");
    labels.TotalReward = label("total");
    labels.failedLevelReward = label("failed level");
    engine.frame();
    TDMController::currentKills = 12;
    TDMController::headShots = 3;
    ui.LvlReward = 1200;
    ui.TotalRwrd = 2850;
    engine.frame();
    EXPECT_EQ(labels.LvlComp_KillsText->text(), "1200");
    // Three head shots at 150 each, shown the same on the winning and the failing panel.
    EXPECT_EQ(labels.headShotWinPanel->text(), "450");
    EXPECT_EQ(labels.headShotFailPanel->text(), "450");
    EXPECT_EQ(labels.TotalReward->text(), "2850");
    EXPECT_EQ(labels.failedLevelReward->text(), "1200");

    auto& counter = engine.create("HeadShots").addComponent<headShotText>();
    counter.headShotCountText = label("count");
    engine.frame();
    // A count below ten is padded to two digits.
    EXPECT_EQ(counter.headShotCountText->text(), "03");

    auto& enemies = engine.create("Enemies").addComponent<EnemyTextUpdate>();
    enemies.text = label("enemies");
    CountManager::currentEnemies = 4;
    engine.frame();
    EXPECT_EQ(enemies.text->text(), "Enemies: 4");
}

// The scene's opening: fade, wait, start sound, controls.
class Opening : public Mission {
protected:
    void build(int mode) {
        // The mode is set before anything is built, because the opening's timing depends on it.
        LevelAndModeHandler::currentMode = mode;
        auto batch = engine.batch();
        eng::GameObject& controller = engine.create("Controller");
        ui = &controller.addComponent<InGameUIManager>();
        for (int i = 0; i < 13; ++i) {
            eng::GameObject& p = engine.create("Panel" + std::to_string(i));
            // Of the 13 panels just number 7, the intro, starts visible. Number 3 holds the
            // controls, so its state tells whether play has been handed over.
            p.setActive(i == 7);
            ui->panels.emplace_back(p);
        }
        eng::GameObject& uiCam = engine.create("UI_Camera");
        uiCam.setActive(false);
        ui->UI_Camera = uiCam;
        eng::GameObject& sound = engine.create("Sound");
        auto& sm = sound.addComponent<SoundMananger>();
        sm.source = sound.addComponent<eng::AudioSource>();
        sm.audioClipArray = {"lets_go"};
        eng::GameObject& p = engine.create("Player");
        player = &p.addComponent<kit::FPSPlayer>();
        player->fadeImage = engine.create("FadeImage").addComponent<eng::ui::Image>();
        player->fadeImage->setAlpha(0.0f);
        eng::GameObject& gameplay = engine.create("Camera");
        camera = &gameplay.addComponent<eng::Camera>();
        // The gameplay camera and the UI camera start switched off, so finding them on later
        // proves that the opening did it.
        camera->setEnabled(false);
        eng::GameObject& opener = engine.create("Opening");
        auto& open = opener.addComponent<EnableCamera>();
        open.Camera = *camera;
        open.levelLoadFadeRef = opener.addComponent<kit::ScreenFade>();
        open.fPSPlayer = *player;
    }
    int letsGo() { return engine.service<eng::Audio>().playedCount("lets_go"); }
    bool controls() const { return ui->panels[3]->activeSelf(); }

    InGameUIManager* ui = nullptr;
    kit::FPSPlayer* player = nullptr;
    eng::Camera* camera = nullptr;
};

TEST_F(Opening, MissionFadesAtOneSecondThenHandsOver) {
    build(0);
    runSeconds(0.95);
    EXPECT_FLOAT_EQ(player->fadeImage->alpha(), 0.0f);
    runSeconds(0.1);
    // Now at 1.05 s. The fade image jumps to nearly black and then clears, so a high alpha means
    // that a fade has just begun.
    EXPECT_GT(player->fadeImage->alpha(), 0.5f);  // black, fading out
    EXPECT_FALSE(controls());
    EXPECT_EQ(letsGo(), 0);
    // At 1.2 s the sound, the controls and both cameras have followed the fade.
    runSeconds(0.15);
    EXPECT_EQ(letsGo(), 1);
    EXPECT_TRUE(controls());
    EXPECT_TRUE(ui->UI_Camera->activeSelf());
    EXPECT_TRUE(camera->enabled());
    // The panel reference is empty, which means the intro panel was destroyed and not merely
    // hidden.
    EXPECT_FALSE(ui->panels[7]);
}

TEST_F(Opening, MatchFadesTwiceAndKeepsTheIntroPanel) {
    build(5);
    // In this mode the first fade begins between 2.75 s and 2.85 s, not at one second.
    runSeconds(2.75);
    EXPECT_FLOAT_EQ(player->fadeImage->alpha(), 0.0f);
    runSeconds(0.1);
    EXPECT_GT(player->fadeImage->alpha(), 0.5f);
    runSeconds(10.9);  // 13.75 s
    EXPECT_FALSE(controls());
    EXPECT_FLOAT_EQ(player->fadeImage->alpha(), 0.0f);
    // 14.05 s in all, just past the second fade, which here brings the handover with it.
    runSeconds(0.3);
    EXPECT_GT(player->fadeImage->alpha(), 0.5f);  // the second fade at 14 s
    EXPECT_EQ(letsGo(), 1);
    EXPECT_TRUE(controls());
    EXPECT_TRUE(camera->enabled());
    EXPECT_TRUE(ui->panels[7]);
}

TEST_F(Opening, IntroFlyThroughEndHandsTheSceneOver) {
    build(0);
    engine.frame();
    // Time stands still as the path ends, so the handler itself has to set it running again.
    engine.time().setTimeScale(0.0f);
    eng::GameObject& pathObject = engine.create("Intro");
    auto& path = pathObject.addComponent<kit::CameraPath>();
    introPathEnded(path);
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_FALSE(ui->panels[7]);
    EXPECT_TRUE(ui->UI_Camera->activeSelf());
    // This reference empties when the object is destroyed, so it can be tested safely after the
    // intro has gone.
    const eng::Ref<eng::GameObject> intro(pathObject);
    runSeconds(0.9);
    EXPECT_TRUE(intro);
    // The intro object is still there at 0.9 s and gone by 1.1 s, so it is removed about a second
    // after its path ends.
    runSeconds(0.2);
    EXPECT_FALSE(intro);
}

}  // namespace
