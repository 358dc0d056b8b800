/*
 * Runs the scenery and unit behaviours on a real engine, frame by frame, and checks the poses,
 * tags, sounds and materials they leave behind. A test builds its objects, sets the component's
 * public fields, advances time and then compares with numbers worked out from rates and 60 frames
 * a second. Class-wide state is shared between tests, so the fixture resets it on both sides of
 * each one. Where settings must be known when a component wakes, the object is built inside an
 * engine batch that closes before the first frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "periphery/CameraFacing.h"
#include "periphery/Destroyer.h"
#include "periphery/Follow3DObjectIn2D.h"
#include "periphery/HelicopterAI.h"
#include "periphery/Lightning.h"
#include "periphery/LookAtObject.h"
#include "periphery/LookTowardsPlayer.h"
#include "periphery/Movement.h"
#include "periphery/RotateObject.h"
#include "periphery/Ship_Movement.h"
#include "periphery/Soldier_AI.h"
#include "periphery/Soldier_Controller.h"
#include "periphery/WaterMover.h"
#include "periphery/curveMove.h"
#include "periphery/curveRotation.h"
#include "platform/engine/anim/animator.h"
#include "platform/engine/anim/camera.h"
#include "platform/engine/anim/materials.h"
#include "platform/engine/anim/renderer.h"
#include "platform/engine/audio/audio.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect.h"
#include "state/ClassWideState.h"

namespace {

using eng::GameObject;

class Scenery : public ::testing::Test {
protected:
    Scenery() {
        resetClassWideState();
        engine.log().setSink(eng::Log::silent());
    }
    ~Scenery() override { resetClassWideState(); }

    GameObject& at(const std::string& name, glm::vec3 position) {
        GameObject& o = engine.create(name);
        o.transform().setPosition(position);
        return o;
    }

    // Steps of a whole number of frames, so counts below do not hang on rounding.
    void seconds(double s) { engine.runFrames(static_cast<int>(std::lround(s * 60.0))); }

    eng::Engine engine;
};

// A bullet that flies where it is sent, as the helicopter's template builds it.
eng::Template bulletTemplate() {
    return {"Bullet", [](eng::Engine& e) -> GameObject& {
                GameObject& b = e.create("Bullet");
                b.setTag("Bullet");
                b.addComponent<eng::SphereCollider>(0.05f);
                b.addComponent<eng::Rigidbody>().setUseGravity(false);
                return b;
            }};
}

struct HoverCase {
    const char* name;
    float distance;  // from the player, with distanceToFire 10 and distanceToStop 10
    bool moves;
    bool fires;
};

TEST_F(Scenery, HelicopterClosesInToItsStopAndFiresFromItsRangeOn) {
    const HoverCase cases[] = {
        {"exactly at both ranges", 10.0f, false, true},
        {"beyond both", 10.5f, true, false},
        {"inside both", 6.0f, false, true},
    };
    for (const HoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh engine, so bullets and tags from one case cannot be counted in
        // the next.
        eng::Engine e;
        e.log().setSink(eng::Log::silent());
        GameObject& player = e.create("Player");
        GameObject& heli = e.create("Helicopter");
        heli.transform().setPosition({0.0f, 0.0f, c.distance});
        GameObject& muzzle = e.create("FirePoint", heli);
        auto& ai = heli.addComponent<HelicopterAI>();
        ai.player = player;
        ai.firePoint = muzzle;
        ai.bulletPrefab = bulletTemplate();
        ai.distanceToStop = 10.0f;
        // With no wait between shots, the single frame below is enough to show whether the
        // helicopter fires.
        ai.FireRate = 0.0f;
        e.frame();
        // The player stands at the origin and the helicopter starts at z = distance, so any change
        // in z means it moved. At exactly 10 it must already hold still and already fire, which
        // fixes the side on which both comparisons include equality.
        EXPECT_EQ(heli.transform().position().z != c.distance, c.moves);
        EXPECT_EQ(e.findAllWithTag("Bullet").size(), c.fires ? 1u : 0u);
    }
}

TEST_F(Scenery, HelicopterBulletsComeAtItsRateFlyAheadAndGoAfterThreeSeconds) {
    GameObject& player = engine.create("Player");
    GameObject& heli = at("Helicopter", {0.0f, 0.0f, 8.0f});
    // Turned towards the player at the origin, so a bullet that flies straight ahead has a
    // negative z velocity.
    heli.transform().setRotation(eng::math::lookRotation({0.0f, 0.0f, -1.0f}));
    auto& ai = heli.addComponent<HelicopterAI>();
    ai.player = player;
    ai.firePoint = heli;
    ai.bulletPrefab = bulletTemplate();
    // The stop distance exceeds the starting distance of 8, which keeps the helicopter in place
    // while its bullets are counted.
    ai.distanceToStop = 20.0f;
    ai.FireRate = 0.5f;

    seconds(0.5);
    const auto first = engine.findAllWithTag("Bullet");
    ASSERT_EQ(first.size(), 1u);
    const eng::Ref<GameObject> kept(first[0]);  // reads as gone once it is
    const glm::vec3 v = first[0]->getComponent<eng::Rigidbody>()->velocity();
    EXPECT_NEAR(v.z, -10.0f, 1e-3f);
    // Shots come half a second apart: one by 0.5 s, five by 2.5 s and seven by 3.55 s, when the
    // first has expired and six remain.
    seconds(2.0);
    EXPECT_EQ(engine.findAllWithTag("Bullet").size(), 5u);
    seconds(1.05);
    // The first is gone 3 s after it was fired; the others still fly.
    EXPECT_FALSE(kept);
    EXPECT_EQ(engine.findAllWithTag("Bullet").size(), 6u);

    // 60 points of damage leave 40, so health started at 100. The next 40 bring it to exactly
    // zero, which is already enough to destroy the helicopter.
    ai.TakeDamage(60.0f);
    EXPECT_FLOAT_EQ(ai.currentHealth, 40.0f);
    // Taken before the fatal hit, because the plain reference heli must not be used once the
    // object is destroyed.
    const eng::Ref<GameObject> self(heli);
    ai.TakeDamage(40.0f);
    EXPECT_FALSE(self);
}

TEST_F(Scenery, UnitsWhoseTargetWentAwayHoldStill) {
    GameObject& player = engine.create("Player");
    GameObject& heli = at("Helicopter", {0.0f, 0.0f, 30.0f});
    heli.addComponent<HelicopterAI>().player = player;
    GameObject& ship = at("Ship", {0.0f, 0.0f, -30.0f});
    ship.addComponent<Ship_Movement>().target = player;
    GameObject& sign = at("Sign", {5.0f, 0.0f, 0.0f});
    sign.addComponent<LookAtObject>().ObjectToLookAt = player;
    // One frame with a living target first, so the units have been running before the target goes.
    engine.frame();
    engine.destroy(player);
    engine.frame();
    // Poses are recorded only after the frame that follows the destruction; movement made towards
    // the living player is therefore not counted.
    const glm::vec3 h = heli.transform().position(), s = ship.transform().position();
    const glm::quat r = sign.transform().rotation();
    seconds(1.0);
    EXPECT_EQ(heli.transform().position(), h);
    EXPECT_EQ(ship.transform().position(), s);
    EXPECT_EQ(sign.transform().rotation(), r);
}

TEST_F(Scenery, ShipSailsOntoItsTargetAndKeepsItsHeadingThere) {
    GameObject& buoy = at("Buoy", {10.0f, 0.0f, 0.0f});
    GameObject& ship = engine.create("Ship");
    ship.addComponent<Ship_Movement>().target = buoy;
    seconds(1.0);
    EXPECT_NEAR(ship.transform().position().x, 5.0f, 1e-3f);
    EXPECT_NEAR(ship.transform().forward().x, 1.0f, 1e-4f);
    // At 5 units a second the buoy 10 units away is reached after two seconds, so the last of
    // these three is spent on the target. There the direction to it has almost no length, and the
    // heading must stay as it was rather than be computed from that.
    seconds(2.0);
    // Within the approximate equality it stops at.
    EXPECT_LT(glm::distance(ship.transform().position(), buoy.transform().position()), 1e-5f);
    EXPECT_NEAR(ship.transform().forward().x, 1.0f, 1e-4f);
}

TEST_F(Scenery, WanderingSoldierWalksToEachGoalInItsRadiusAndSometimesRuns) {
    GameObject& mark = at("Mark", {0.0f, 0.0f, 50.0f});
    GameObject& soldier = at("Soldier", {3.0f, 1.0f, 4.0f});
    auto& animator = soldier.addComponent<eng::Animator>();
    auto& ai = soldier.addComponent<Soldier_AI>();
    ai.animator = animator;
    ai.aimTarget = mark;
    engine.frame();
    // Read after the first frame, by which time the soldier has taken its starting point as the
    // centre of its wandering.
    const glm::vec3 home = ai.initialPosition;
    EXPECT_EQ(home, glm::vec3(3.0f, 1.0f, 4.0f));

    int goals = 0, sprinted = 0, fires = 0;
    glm::vec3 goal = ai.goal();
    // Two minutes at 60 frames a second, enough for several goals and for both gaits to turn up
    // among them.
    for (int f = 0; f < 60 * 120; ++f) {
        const glm::vec3 before = soldier.transform().position();
        engine.frame();
        const glm::vec3 p = soldier.transform().position();
        // The limit holds between goals too: a straight line joining two points of a circle never
        // leaves it. Height is left out of the distance and checked on its own.
        ASSERT_LE(glm::distance(glm::vec2(p.x, p.z), glm::vec2(home.x, home.z)), 10.0f + 1e-3f);
        ASSERT_EQ(p.y, 1.0f);
        // No frame may carry the soldier further than a run allows, which rules out jumps to a
        // goal.
        ASSERT_LE(glm::distance(before, p), ai.runSpeed / 60.0f + 1e-4f);
        if (ai.goal() != goal) {
            // A new goal only once the old one was reached.
            EXPECT_LT(glm::distance(p, goal), 0.1f);
            goal = ai.goal();
            ++goals;
            // Sampled once for each new goal, so the two counts can be compared: some goals are
            // run to and, since sprinted stays below goals, others are walked to.
            if (animator.getBool("Sprinting")) ++sprinted;
        }
        // The trigger stays set until it is reset, so it is cleared here to count each shot once.
        // About 120 in 120 seconds is one a second.
        if (animator.getTrigger("Fire")) {
            ++fires;
            animator.resetTrigger("Fire");
        }
    }
    EXPECT_GT(goals, 5);
    EXPECT_GT(sprinted, 0);
    EXPECT_LT(sprinted, goals);
    EXPECT_NEAR(fires, 120, 2);
    // Within its radius the soldier is at most 13 units to the side of the mark and at least 36
    // short of it, so a true aim keeps forward z above 0.9 wherever the walk ended.
    EXPECT_GT(soldier.transform().forward().z, 0.8f);  // it aims at the mark
}

TEST_F(Scenery, ControlledSoldierWalksOnTheSticksAndRunsWithShift) {
    GameObject& soldier = engine.create("Soldier");
    // Facing along x tells movement in the soldier's own frame from movement in the world's, where
    // forward would change z.
    soldier.transform().setRotation(eng::math::lookRotation({1.0f, 0.0f, 0.0f}));
    auto& animator = soldier.addComponent<eng::Animator>();
    auto& c = soldier.addComponent<Soldier_Controller>();
    c.bulletPrefab = bulletTemplate();
    c.firePoint = soldier;
    c.fireRate = 0.4f;
    engine.input().setAxis("Vertical", 1.0f);
    seconds(1.0);
    // Forward in its own frame: along world x.
    EXPECT_NEAR(soldier.transform().position().x, 2.0f, 1e-3f);
    // The animator receives the distance covered in one frame, not the speed per second: 2 units a
    // second over 60 frames.
    EXPECT_NEAR(animator.getFloat("MoveSpeed"), 2.0f / 60.0f, 1e-5f);
    // With 0.4 s between shots, one second has room for shots near 0.4 s and 0.8 s; a third would
    // need 1.2 s.
    EXPECT_EQ(engine.findAllWithTag("Bullet").size(), 2u);
    EXPECT_TRUE(animator.getTrigger("Fire"));

    // Of the 60 frames, one at speed 2 adds 0.033 and 59 at speed 5 add 4.917, so x should end
    // near 6.95.
    engine.input().setKey("LeftShift", true);
    seconds(1.0);
    // The first frame with Shift still walks; the speed follows the key from the next.
    EXPECT_NEAR(soldier.transform().position().x, 2.0f + 2.0f / 60.0f + 5.0f * 59.0f / 60.0f, 1e-3f);
}

// What one storm did, sampled each frame.
struct Strike {
    // A value of -1 marks a phase that was not seen. Engine time does not go below zero, so
    // checking for at least 0 tells the two apart.
    double on = -1.0;
    double thunder = -1.0;
    double off = -1.0;
};

// Detects changes by comparing each frame with the one before. The flash must be hidden at the
// start, or the first frame would count as a strike. The limit is an engine time, not a duration,
// so time already elapsed counts towards it.
std::vector<Strike> watchStorm(eng::Engine& engine, GameObject& flash, double seconds) {
    std::vector<Strike> strikes;
    bool shown = false;
    std::size_t heard = 0;
    const auto& played = engine.service<eng::Audio>().played();
    while (engine.time().exactTime() < seconds) {
        engine.frame();
        const double now = engine.time().exactTime();
        if (flash.activeSelf() && !shown) strikes.push_back({now, -1.0, -1.0});
        // A strike is certain to exist here, since shown becomes true only in a frame that has
        // pushed one.
        if (!flash.activeSelf() && shown) strikes.back().off = now;
        shown = flash.activeSelf();
        // The list of played clips grows as sounds start, so a longer list than last frame's means
        // new thunder.
        if (played.size() > heard) {
            EXPECT_TRUE(shown) << "thunder with the flash off at " << now;
            if (!strikes.empty()) strikes.back().thunder = now;
            heard = played.size();
        }
    }
    return strikes;
}

TEST_F(Scenery, LightningFlashesThenThundersAndStaysLitAtLeastTheDelayAndTheOnTime) {
    GameObject& sky = engine.create("Sky");
    GameObject& flash = engine.create("Flash", sky);
    flash.setActive(false);
    sky.addComponent<eng::AudioSource>();
    auto& storm = sky.addComponent<Lightning>();
    storm.lightning = flash;
    storm.Thunder = {"thunder_a", "thunder_b"};

    const auto strikes = watchStorm(engine, flash, 600.0);
    ASSERT_GT(strikes.size(), 20u);
    std::vector<double> gaps;
    // The last strike is left out: the watch may end before its thunder or its end, and there is
    // no later strike to measure the dark time against.
    for (std::size_t i = 0; i + 1 < strikes.size(); ++i) {
        const Strike& s = strikes[i];
        ASSERT_GE(s.thunder, 0.0) << i;
        ASSERT_GE(s.off, 0.0) << i;
        EXPECT_GE(s.thunder - s.on, storm.soundDelayMin - 1e-6);
        // A wait ends in the first frame that reaches it, so upper limits allow one extra frame of
        // 1/60 s. Lower limits need no such room.
        EXPECT_LE(s.thunder - s.on, storm.soundDelayMax + 1.0 / 60.0 + 1e-6);
        // The on time is counted after the thunder delay rather than alongside it, so the least
        // lit time is the sum of both.
        EXPECT_GE(s.off - s.on, storm.soundDelayMin + storm.lightningOnMin - 1e-6);
        const double dark = strikes[i + 1].on - s.off;
        EXPECT_GE(dark, storm.lightningOffMin - 1e-6);
        EXPECT_LE(dark, storm.lightningOffMax + 1.0 / 60.0 + 1e-6);
    }
    const auto& audio = engine.service<eng::Audio>();
    EXPECT_GT(audio.playedCount("thunder_a"), 0);
    EXPECT_GT(audio.playedCount("thunder_b"), 0);
}

TEST_F(Scenery, LightningWithoutClipsOrWaitsStillFlashesFrameByFrame) {
    GameObject& flash = engine.create("Flash");
    flash.setActive(false);
    {
        auto scene = engine.batch();  // as a scene builds it: configured before it wakes
        auto& storm = engine.create("Sky").addComponent<Lightning>();
        storm.lightning = flash;
        storm.lightningOffMin = storm.lightningOffMax = 0.0f;
        storm.lightningOnMin = storm.lightningOnMax = 0.0f;
        storm.soundDelayMin = storm.soundDelayMax = 0.0f;
    }
    const auto strikes = watchStorm(engine, flash, 1.0);
    // With every wait at zero a flash takes only a few frames, so 60 frames must hold at least
    // ten. This also shows that a zero wait still yields to the next frame instead of looping
    // inside one.
    EXPECT_GE(strikes.size(), 10u);
    EXPECT_TRUE(engine.service<eng::Audio>().played().empty());
}

TEST_F(Scenery, WaterScrollsItsSharedMaterialAndDetailTwiceAsFastUntilDisabled) {
    const auto sea = [&](const std::string& name) -> GameObject& {
        GameObject& o = engine.create(name);
        o.addComponent<eng::Renderer>(std::vector<eng::Material>{eng::Material("Water")});
        return o;
    };
    // Both objects name the material Water, but only the first has a mover. Reading the offset
    // through the second proves that the shared material was changed.
    GameObject& a = sea("SeaA");
    GameObject& b = sea("SeaB");
    auto& mover = a.addComponent<WaterMover>();
    mover.uvAnimationRate = {0.5f, 0.25f};
    // Two seconds at 0.5 and 0.25 give offsets of 1.0 and 0.5, and the detail map doubles the
    // first to 2.0. The offsets are not wrapped at 1.
    seconds(2.0);
    const auto& water = b.getComponent<eng::Renderer>()->sharedMaterial();
    EXPECT_NEAR(water.textureOffset("_MainTex").x, 1.0f, 1e-4f);
    EXPECT_NEAR(water.textureOffset("_MainTex").y, 0.5f, 1e-4f);
    EXPECT_NEAR(water.textureOffset("_DetailAlbedoMap").x, 2.0f, 1e-4f);
    // The shared material outlives the mover's activity, so both offsets must go back to zero or
    // other users of it would keep a shifted texture.
    a.setActive(false);
    EXPECT_EQ(water.textureOffset("_MainTex"), glm::vec2(0.0f));
    EXPECT_EQ(water.textureOffset("_DetailAlbedoMap"), glm::vec2(0.0f));
}

struct SlideCase {
    const char* name;
    float curveValue;
    float expectedX;  // after the delay and a second of moving; placed at x = 10
};

TEST_F(Scenery, SlideInJumpsAsideWaitsThenClosesByTheCurvesShare) {
    const SlideCase cases[] = {
        {"curve held at 0 never moves after the jump", 0.0f, -190.0f},
        {"curve at 1 lands on the goal", 1.0f, 10.0f},
    };
    for (const SlideCase& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Engine e;
        GameObject& panel = e.create("Panel");
        panel.transform().setPosition({10.0f, 0.0f, 0.0f});
        // A pointer, because the component is made inside the batch but used after it has closed.
        curveMove* made = nullptr;
        {
            auto scene = e.batch();
            made = &panel.addComponent<curveMove>();
            made->curve = eng::math::Curve::constant(c.curveValue);
            made->move_delay_time = 0.5f;
        }
        curveMove& slide = *made;
        e.frame();
        // The jump is 200 units to the left: placed at 10, the panel waits at -190.
        EXPECT_FLOAT_EQ(panel.transform().position().x, -190.0f);
        EXPECT_TRUE(slide.isDelay);
        // That makes 21 frames, or 0.35 s, still inside the delay of 0.5 s.
        e.runFrames(20);
        EXPECT_FLOAT_EQ(panel.transform().position().x, -190.0f);
        // At 91 frames, about 1.52 s, the delay and a full second of moving are over. A curve
        // value of 0 has closed none of the gap and a value of 1 all of it.
        e.runFrames(70);
        EXPECT_FALSE(slide.isDelay);
        EXPECT_FLOAT_EQ(panel.transform().position().x, c.expectedX);
    }
}

TEST_F(Scenery, SwingFollowsItsCurveAndStartsOverPastOne) {
    GameObject& sign = engine.create("Sign");
    auto& swing = sign.addComponent<curveRotation>();
    swing.curve = eng::math::Curve::linear(0.0f, -30.0f, 1.0f, 30.0f);
    swing.speed = 1.0f;
    // Halfway along, the line from -30 to 30 gives 0, so the x angle read here is the middle pose
    // of the swing.
    seconds(0.5);
    const glm::vec3 euler = eng::math::eulerDegrees(sign.transform().rotation());
    EXPECT_NEAR(euler.x, 90.0f, 0.05f);
    EXPECT_NEAR(swing.increment, 0.5f, 1e-4f);
    // A total of 1.1 s takes the increment past one. A value below 0.2 shows that it started over
    // instead of growing on or stopping at the end.
    seconds(0.6);
    EXPECT_LT(swing.increment, 0.2f);
}

TEST_F(Scenery, DestroyerClearsItsParentOrItselfOnceNoCameraSeesIt) {
    GameObject& rock = engine.create("Rock");
    GameObject& chunk = engine.create("Chunk", rock);
    auto& chunkBody = chunk.addComponent<eng::Renderer>();
    chunk.addComponent<Destroyer>();
    GameObject& loose = engine.create("Loose");
    auto& looseBody = loose.addComponent<eng::Renderer>();
    loose.addComponent<Destroyer>();
    engine.frame();
    // Both must be seen first, since only a change from visible to invisible sends the notice that
    // the destroyers act on.
    chunkBody.setVisible(true);
    looseBody.setVisible(true);
    const eng::Ref<GameObject> rockRef(rock), chunkRef(chunk), looseRef(loose);
    EXPECT_TRUE(rockRef);

    // This takes the parent Rock and the chunk with it, so chunkBody must not be touched
    // afterwards. No frame runs before the checks: the objects are gone as soon as the call
    // returns.
    chunkBody.setVisible(false);
    looseBody.setVisible(false);
    EXPECT_FALSE(rockRef);
    EXPECT_FALSE(chunkRef);
    EXPECT_FALSE(looseRef);
    EXPECT_TRUE(engine.log().seen("disableChunk"));
    EXPECT_TRUE(engine.log().seen("disableLoose"));
}

TEST_F(Scenery, ScreenMarkerShowsOverAVisibleTargetAndHidesOtherwise) {
    GameObject& cam = engine.create("Camera");
    cam.setTag("MainCamera");
    auto& camera = cam.addComponent<eng::Camera>();
    GameObject& enemy = at("Enemy", {0.0f, 0.0f, 20.0f});
    auto& body = enemy.addComponent<eng::Renderer>();
    GameObject& marker = engine.create("Marker");
    marker.addComponent<eng::ui::Rect>();
    auto& image = marker.addComponent<eng::ui::Image>();
    auto& follow = marker.addComponent<Follow3DObjectIn2D>();
    follow.target = enemy;
    follow.renderer = body;
    follow.image = image;
    follow.offset = {0.0f, 40.0f};

    engine.frame();
    EXPECT_FALSE(image.enabled());
    // Visibility set by hand is not overruled by the camera, so the marker's answer depends on
    // this call alone.
    body.setVisible(true);
    engine.frame();
    EXPECT_TRUE(image.enabled());
    const glm::vec3 screen = camera.worldToScreenPoint({0.0f, 0.0f, 20.0f});
    // The marker sits at the target's screen point with the offset added in pixels; the depth is
    // dropped.
    EXPECT_EQ(follow.rt->anchoredPosition(), glm::vec2(screen.x, screen.y + 40.0f));
    // The enemy still stands in front of the camera, so the marker has to follow the renderer's
    // visibility and not the position.
    body.setVisible(false);
    engine.frame();
    EXPECT_FALSE(image.enabled());
}

TEST_F(Scenery, BillboardsFaceTheCameraTheirWay) {
    GameObject& cam = at("Camera", {10.0f, 8.0f, 0.0f});
    cam.setTag("MainCamera");
    cam.addComponent<eng::Camera>();
    cam.transform().setRotation(eng::math::lookRotation({-1.0f, -0.5f, 0.2f}));
    GameObject& standing = engine.create("Tree");
    standing.addComponent<CameraFacing>();
    GameObject& flat = at("Label", {0.0f, 3.0f, 0.0f});
    flat.addComponent<LookTowardsPlayer>();
    engine.frame();
    // From the tree at the origin the camera lies towards (10, 8, 0). With height left out that
    // direction is (1, 0, 0), so the tree turns to it but stays upright.
    const glm::vec3 f = standing.transform().forward();
    EXPECT_NEAR(f.x, 1.0f, 1e-5f);
    EXPECT_NEAR(f.y, 0.0f, 1e-5f);
    // The label takes over the camera's whole rotation, tilt included, instead of pointing at its
    // position.
    EXPECT_LT(eng::math::angle(flat.transform().rotation(), cam.transform().rotation()), 0.01f);
}

TEST_F(Scenery, MoversAndRotatorsKeepTheirRates) {
    GameObject& fan = engine.create("Fan");
    fan.addComponent<RotateObject>().rotationSpeed = 2.0f;
    GameObject& cloud = engine.create("Cloud");
    cloud.addComponent<Movement>().movementVector = {1.0f, 0.0f, -2.0f};
    seconds(1.0);
    // Sixty frames at a rotationSpeed of 2 leave the fan at 90 degrees about y.
    EXPECT_NEAR(eng::math::eulerDegrees(fan.transform().rotation()).y, 90.0f, 0.01f);
    EXPECT_NEAR(cloud.transform().position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(cloud.transform().position().z, -2.0f, 1e-4f);
}

}  // namespace
