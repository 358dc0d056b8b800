/*
 * Steps the last-kill camera through its outcomes on an engine the tests advance frame by frame. A
 * shared helper builds the scene with the camera switched off, lets one frame pass, places the
 * fallen target and then switches the camera on. From there the distance and the grenade flag
 * decide the path: 40 units gives a slow-motion flight and then the win, 7.5 units wins at once,
 * and a grenade kill leaves the camera still while the UI manager ends the level.
 */
#include "fixture.h"
#include "mission/moveToEnemy.h"
#include "platform/engine/ui/image.h"

namespace {

// The pointers below are borrowed from objects the engine owns. They are null until show() has
// run, so a test calls it before touching them.
class FinalKill : public fixture::Mission {
protected:
    // The level's last enemy fell `far` units from the camera's start point.
    moveToEnemy& show(float far, bool grenade = false) {
        {
            // The inner block closes the batch before engine.frame() runs, so the first frame
            // meets a fully wired scene.
            auto batch = engine.batch();
            eng::GameObject& controller = engine.create("Controller");
            ui = &controller.addComponent<InGameUIManager>();
            eng::GameObject& sound = engine.create("Sound");
            auto& sm = sound.addComponent<SoundMananger>();
            music = &sound.addComponent<eng::AudioSource>("music");
            // A looping track does not run out by itself, so silence after the win means that
            // something stopped it.
            music->setLoop(true);
            sm.musicSource = *music;
            eng::GameObject& start = engine.create("StartPoint");
            target = &engine.create("Target");
            ui->actionCamTargetObject = *target;
            eng::GameObject& cam = engine.create("ActionCam");
            cam.setActive(false);
            eng::GameObject& frame = engine.create("Frame", cam);
            mask = &engine.create("Mask", frame).addComponent<eng::ui::Image>();
            camera = &cam.addComponent<moveToEnemy>();
            camera->startPoint = start;
            camera->distanceToStop = 2.0f;
            camera->speed = 3.0f;
            ui->actionCam = cam;
            eng::GameObject& hud = engine.create("Hud");
            ui->objectsToDisable = {hud};
        }
        engine.frame();
        music->play();
        // What the kill handler does for the last soldier.
        target->transform().setPosition({0.0f, 0.0f, far});
        // The enemy count and the grenade flag are statics the camera's first frame depends on, so
        // they are set before it is activated.
        CountManager::currentEnemies = 0;
        SpawnController::lastKillByGrenade = grenade;
        ui->actionCam->setActive(true);
        return *camera;
    }

    InGameUIManager* ui = nullptr;
    eng::GameObject* target = nullptr;
    eng::AudioSource* music = nullptr;
    eng::ui::Image* mask = nullptr;
    moveToEnemy* camera = nullptr;
};

TEST_F(FinalKill, FarKillFliesInSlowMotionThenWinsOnce) {
    moveToEnemy& cam = show(40.0f);
    engine.frame();
    EXPECT_FLOAT_EQ(engine.time().timeScale(), moveToEnemy::kSlowMotion);
    EXPECT_FALSE(ui->objectsToDisable[0]->activeSelf());
    EXPECT_FLOAT_EQ(mask->alpha(), 0.8f);
    // One step a frame: speed x frame time of the remaining way.
    const float dt = engine.time().deltaTime();
    // The camera starts at z = 0 with 40 units to go and speed 3, so a frame time of 0.01 s would
    // give a step of 1.2 units.
    EXPECT_NEAR(cam.transform().position().z, 40.0f * 3.0f * dt, 1e-4f);
    EXPECT_FALSE(ui->levelEnded());

    int frames = 0;
    // Steps shrink with the remaining distance, so the frame count is not obvious; the cap of 6000
    // turns a camera that never arrives into a failure instead of a hang.
    while (!cam.isZoomingOut && frames < 6000) {
        engine.frame();
        ++frames;
        ASSERT_FLOAT_EQ(engine.time().timeScale(), moveToEnemy::kSlowMotion) << frames;
        ASSERT_FALSE(ui->levelEnded());
    }
    ASSERT_TRUE(cam.isZoomingOut);
    EXPECT_LT(glm::distance(cam.transform().position(), target->transform().position()), 5.0f);
    // Arrival and victory are separate frames: the loop's last frame was still slow and not won,
    // and this one restores time and ends the level.
    engine.frame();
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_TRUE(cam.missionCompleted);
    EXPECT_TRUE(ui->gameEnded);
    EXPECT_TRUE(ui->levelEnded());
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FLOAT_EQ(mask->alpha(), 0.6f);
}

TEST_F(FinalKill, CloseKillWinsTheSameFrame) {
    moveToEnemy& cam = show(7.5f);
    engine.frame();
    EXPECT_TRUE(cam.missionCompleted);
    EXPECT_TRUE(ui->levelEnded());
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_EQ(cam.transform().position(), glm::vec3(0.0f));
}

TEST_F(FinalKill, GrenadeKillLeavesTheVictoryToTheGrenadePath) {
    moveToEnemy& cam = show(40.0f, true);
    engine.runFrames(5);
    EXPECT_FALSE(cam.missionCompleted);
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_EQ(cam.transform().position(), glm::vec3(0.0f));
    // checkLevelCompleteStatus, run by the camera each frame, starts it.
    EXPECT_TRUE(ui->gameEnded);
    EXPECT_TRUE(ui->levelEnded());
}

TEST_F(FinalKill, APauseDuringTheFlightStaysAPause) {
    moveToEnemy& cam = show(40.0f);
    engine.runFrames(10);
    engine.time().setTimeScale(0.0f);
    // Taken after the pause is set, so the 120 frames that follow must neither move the camera nor
    // put slow motion back over the zero.
    const glm::vec3 at = cam.transform().position();
    engine.runFrames(120);
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_EQ(cam.transform().position(), at);
    EXPECT_FALSE(ui->levelEnded());
}

}  // namespace
