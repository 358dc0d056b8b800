/*
 * Follows a bullet object from activation to the end of its flight, and separately the slow motion
 * that goes with it. Activation logs what it found, puts the bullet at the origin of the last shot
 * and starts both the flight and the bullet time. The flight lasts 2 s of game time but the bullet
 * time 3 s of real time, so the tests keep the two clocks apart. The log serves as a step counter,
 * with one line for each movement step.
 */
#include <algorithm>
#include <cstdint>
#include <string>

#include "fixture.h"
#include "mission/BulletCam.h"
#include "platform/kits/fps/bullet_time.h"
#include "platform/kits/fps/player_builder.h"
#include "platform/kits/fps/player_weapons.h"
#include "platform/kits/fps/weapon_behavior.h"

namespace {

using fixture::Mission;

// These texts are compared with whole log lines, so they must match letter for letter, odd
// spelling included. The second is a prefix that the bullet object's name completes.
constexpr const char* kActivated = "BULLET CAM HAS BEEN ACTIVATED";
constexpr const char* kBulletIs = "CURRENT WEAPON BULLET IS: ";
constexpr const char* kStep = "Still in bullet movement corotuine";

// A player holding a gun off the eye, with a bullet object under it, and the bullet cam.
class BulletCamScene : public Mission {
protected:
    void build(bool armed = true, bool withBullet = true) {
        {
            // The inner scope ends the batch before the frame below, so the player and the bullet
            // cam are wired when they first run.
            auto batch = engine.batch();
            kit::PlayerSetup setup;
            kit::GunDef gun;
            gun.name = "AK47";
            gun.have = armed;
            // Without spread or recoil the shot goes straight, and its origin can be compared
            // closely.
            gun.spread = gun.zoomSpread = gun.recoil = 0.0f;
            setup.guns = {gun};
            eng::GameObject& root = kit::buildPlayer(engine, setup);
            weapons = root.getComponent<kit::PlayerWeapons>();
            slow = &root.addComponent<kit::BulletTime>();
            gunObject = weapons->weaponOrder[0].get();
            // The gun stands half a unit ahead of the eye, so the eye lies at z = -0.5 in the
            // gun's own space, where the flight starts.
            gunObject->transform().setLocalPosition({0.3f, -0.2f, 0.5f});
            if (withBullet) bullet = &engine.create("Bullet", *gunObject);
            cam = &engine.create("BulletCam").addComponent<BulletCam>();
            cam->fpsPlayer = *root.getComponent<kit::FPSPlayer>();
            cam->playerWeapons = *weapons;
        }
        engine.frame();  // the first weapon is taken up
    }
    int count(const std::string& text) {
        const auto& lines = engine.log().lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), text));
    }
    void runGameSeconds(double seconds) {
        // Counts game time, which passes more slowly while the scale is 0.3. The small allowance
        // keeps rounding from costing one frame too many.
        const double end = engine.time().exactTime() + seconds - 1e-9;
        while (engine.time().exactTime() < end) engine.frame();
    }
    // Frames until the flight ends; the game time it took.
    double flyOut() {
        const double from = engine.time().exactTime();
        // The cap ends the loop if a flight never finishes, and the check after it then fails
        // instead of hanging.
        for (int i = 0; i < 1000 && cam->flying(); ++i) engine.frame();
        EXPECT_FALSE(cam->flying());
        return engine.time().exactTime() - from;
    }

    kit::PlayerWeapons* weapons = nullptr;
    kit::BulletTime* slow = nullptr;
    eng::GameObject* gunObject = nullptr;
    eng::GameObject* bullet = nullptr;
    BulletCam* cam = nullptr;
};

TEST_F(BulletCamScene, BulletLeavesTheMuzzleAndReachesTwiceItsDepthInBulletTime) {
    build();
    // Firing fills in lastBullet, whose origin the activation takes as the starting point.
    weapons->heldWeapon()->fire();
    const glm::vec3 muzzle = weapons->heldWeapon()->lastBullet.origin;
    ASSERT_TRUE(cam->call("activateBulletCam"));

    const auto& lines = engine.log().lines();
    ASSERT_GE(lines.size(), 3u);
    // The three lines come in this order from the one call, so the first movement step is made at
    // once and not on the next frame.
    EXPECT_EQ(lines[lines.size() - 3], kActivated);
    EXPECT_EQ(lines[lines.size() - 2], std::string(kBulletIs) + "Bullet");
    EXPECT_EQ(lines.back(), kStep);
    EXPECT_LT(glm::distance(bullet->transform().position(), muzzle), 1e-5f);
    const glm::vec3 from = bullet->transform().localPosition();
    EXPECT_NEAR(from.z, -0.5f, 1e-5f);  // the eye, seen from the gun
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 0.3f);
    EXPECT_TRUE(slow->running());

    // Half a second of game time in: a quarter of the way, one step a frame.
    const std::int64_t frame0 = engine.time().frameCount();
    const double start = engine.time().exactTime();
    runGameSeconds(0.5);
    const float done = static_cast<float>(engine.time().exactTime() - start) / 2.0f;
    // Depth runs from -0.5 to -1.0 over 2 s: after 0.5 s a quarter is done and z is -0.625.
    EXPECT_NEAR(bullet->transform().localPosition().z, from.z * (1.0f + done), 1e-4f);
    EXPECT_EQ(count(kStep), 1 + engine.time().frameCount() - frame0);

    // 2 s of game time in all; the bullet time has ended after 3 s of real time.
    EXPECT_NEAR(0.5 + flyOut(), 2.0, 1.0 / 60.0);
    const glm::vec3 end = bullet->transform().localPosition();
    // "There" is within 1e-5.
    EXPECT_LT(glm::distance(end, glm::vec3(from.x, from.y, 2.0f * from.z)), 1e-5f);
    EXPECT_FALSE(slow->running());
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f);
    const int steps = count(kStep);
    engine.runFrames(5);
    EXPECT_EQ(count(kStep), steps);
}

TEST_F(BulletCamScene, UnfiredGunSendsTheBulletFromTheGunItself) {
    build();
    // Moved away first, so the check below shows that activation really brought it back to the
    // gun.
    bullet->transform().setLocalPosition({0.0f, 0.0f, 3.0f});
    cam->activateBulletCam();
    // At the gun its depth is 0, so it is already there.
    EXPECT_LT(glm::distance(bullet->transform().position(), gunObject->transform().position()),
              1e-5f);
    EXPECT_EQ(count(kStep), 1);
    EXPECT_FALSE(cam->flying());
    // The bullet time starts with the activation and does not end with the flight.
    EXPECT_TRUE(slow->running());
}

TEST_F(BulletCamScene, SecondActivationRestartsTheOneFlight) {
    build();
    weapons->heldWeapon()->fire();
    cam->activateBulletCam();
    const glm::vec3 from = bullet->transform().localPosition();
    runGameSeconds(1.0);
    cam->activateBulletCam();
    const double restarted = engine.time().exactTime();
    EXPECT_NEAR(bullet->transform().localPosition().z, from.z, 1e-5f);
    const int steps = count(kStep);
    engine.frame();
    // One more step in one frame: if the first flight were still alive beside the second, there
    // would be two.
    EXPECT_EQ(count(kStep), steps + 1);
    flyOut();
    // The full 2 s count from the restart, even though the first flight was already halfway.
    EXPECT_NEAR(engine.time().exactTime() - restarted, 2.0, 1.0 / 60.0);
}

TEST_F(BulletCamScene, BulletDestroyedMidFlightEndsIt) {
    build();
    weapons->heldWeapon()->fire();
    cam->activateBulletCam();
    engine.runFrames(10);
    engine.destroy(bullet);
    engine.frame();  // gone at the end of the frame
    EXPECT_FALSE(cam->flying());
    const int steps = count(kStep);
    engine.runFrames(10);
    EXPECT_EQ(count(kStep), steps);
    // Another activation finds no bullet.
    cam->activateBulletCam();
    // The second activation announces itself but names no bullet, hence two of one line and one of
    // the other.
    EXPECT_EQ(count(kActivated), 2);
    EXPECT_EQ(count(std::string(kBulletIs) + "Bullet"), 1);
}

TEST_F(BulletCamScene, NothingToSendOnlySaysSo) {
    struct Case {
        const char* name;
        bool armed, withBullet, wired;
    };
    const Case cases[] = {
        {"nothing held", false, true, true},
        {"held gun without a bullet", true, false, true},
        {"no weapons wired", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one engine, so lines from the case before would spoil the exact
        // comparison below.
        engine.log().clear();
        build(c.armed, c.withBullet);
        if (!c.wired) cam->playerWeapons = nullptr;
        cam->activateBulletCam();
        // The whole log is this single line, so neither a bullet name nor a movement step was
        // written.
        EXPECT_EQ(engine.log().lines(), std::vector<std::string>{kActivated});
        EXPECT_FALSE(cam->flying());
        EXPECT_FALSE(slow->running());
        EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f);
    }
}

// --- the kit's bullet time

class BulletTimeOn : public Mission {
protected:
    BulletTimeOn() { slow = &engine.create("Player").addComponent<kit::BulletTime>(); }
    float scale() const { return engine.time().timeScale(); }
    kit::BulletTime* slow = nullptr;
};

TEST_F(BulletTimeOn, SlowsForRealSecondsAndGivesBackOnlyItsOwnScale) {
    struct Case {
        const char* name;
        float before;     // the scale when it starts
        float meanwhile;  // set by someone else after 1 s; < 0 for nobody
        float during, after;
    };
    const Case cases[] = {
        {"slows then restores", 1.0f, -1.0f, 0.3f, 1.0f},
        {"a pause reached meanwhile stays", 1.0f, 0.0f, 0.0f, 0.0f},
        {"someone else's scale stays", 1.0f, 0.36f, 0.36f, 0.36f},
        {"started paused stays paused", 0.0f, -1.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.time().setTimeScale(c.before);
        slow->run(3.0f);
        engine.runFor(1.0);
        if (c.meanwhile >= 0.0f) engine.time().setTimeScale(c.meanwhile);
        // 2.9 s after the start, just short of the end; the 0.1 s further down completes the three
        // seconds. These are real seconds, so they run out even when the scale is 0.
        engine.runFor(1.9);
        EXPECT_FLOAT_EQ(scale(), c.during);
        EXPECT_TRUE(slow->running());
        engine.runFor(0.1);
        // The old scale comes back if the current one is still the bullet time's own 0.3. At 0.36
        // or 0 someone else has set it, and it stays.
        EXPECT_FLOAT_EQ(scale(), c.after);
        EXPECT_FALSE(slow->running());
        engine.time().setTimeScale(1.0f);
    }
}

TEST_F(BulletTimeOn, RunningAgainRestartsTheSeconds) {
    slow->run(3.0f);
    engine.runFor(2.0);
    slow->run(3.0f);
    // 4.9 s after the first start but 2.9 s after the second, so the slow motion must still hold.
    engine.runFor(2.9);
    EXPECT_FLOAT_EQ(scale(), 0.3f);
    engine.runFor(0.1);
    // Back to 1, not 0.3: the second start must not take the already slowed scale for the one to
    // restore.
    EXPECT_FLOAT_EQ(scale(), 1.0f);
}

TEST_F(BulletTimeOn, DestroyedMidwayStillGivesTheTimeBack) {
    slow->run(3.0f);
    engine.runFor(1.0);
    engine.destroy(slow->gameObject());
    engine.frame();
    // The time scale belongs to the engine and outlives the component, so without this the game
    // would stay slow.
    EXPECT_FLOAT_EQ(scale(), 1.0f);
}

}  // namespace
