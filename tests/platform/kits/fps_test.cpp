/*
 * Plays the first-person kit in a small world and checks walking, looking, shooting, grenades,
 * health, inventory and touch controls. Each World seeds an engine, lays a floor, builds a player
 * and runs one frame. A test then sets input or calls a component directly, runs frames of 1/60 s
 * and reads positions, counters and the hits its targets recorded. Input set on the engine holds
 * until it is changed, so a button stays down across several runs. Random spread comes from the
 * engine's seed, which makes the shooting repeatable.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/engine/physics/physics.h"
#include "platform/engine/ui/image.h"
#include "platform/kits/fps/fps_look.h"
#include "platform/kits/fps/fps_player.h"
#include "platform/kits/fps/fps_walker.h"
#include "platform/kits/fps/grenade.h"
#include "platform/kits/fps/player_builder.h"
#include "platform/kits/fps/player_weapons.h"
#include "platform/kits/fps/screen_fade.h"
#include "platform/kits/fps/weapon_behavior.h"
#include "platform/kits/touch/touch_controls.h"

namespace {

using eng::Engine;
using eng::GameObject;
using kit::Damage;
using kit::FPSPlayer;
using kit::PlayerWeapons;
using kit::Team;
using kit::WeaponBehavior;

// Something on the enemy side that records what reached it.
class Target : public eng::Component, public kit::Damageable {
public:
    // Enemy by default, so the player's shots do harm. Passing Team::Player makes a friend that
    // can be struck but takes no damage.
    explicit Target(Team side = Team::Enemy) : side_(side) {}
    std::vector<Damage> hits;
    void applyDamage(const Damage& d) override { hits.push_back(d); }
    Team team() const override { return side_; }

private:
    Team side_;
};

// The size is the full edge length, centred on the position: a unit box at z = 10 has its near
// face at 9.5.
GameObject& box(Engine& e, std::string name, glm::vec3 centre, glm::vec3 size) {
    GameObject& o = e.create(std::move(name));
    o.transform().setPosition(centre);
    o.addComponent<eng::BoxCollider>(size);
    return o;
}

Target& targetBox(Engine& e, glm::vec3 centre, glm::vec3 size = glm::vec3(1.0f)) {
    return box(e, "Target", centre, size).addComponent<Target>();
}

// No spread and no recoil, so shots run straight along the view and a test can work out where they
// land. The ammo is the reserve that reloads draw on, apart from the clip.
kit::GunDef gun(std::string name, bool have = true) {
    kit::GunDef g;
    g.name = std::move(name);
    g.have = have;
    g.spread = 0.0f;
    g.zoomSpread = 0.0f;
    g.recoil = 0.0f;
    g.ammo = 100;
    return g;
}

struct World {
    // The seed has to be in the config when the engine is constructed, which is why a lambda
    // called on the spot builds it.
    explicit World(std::vector<kit::GunDef> guns = {gun("Rifle")}, std::uint64_t seed = 7)
        : engine([seed] {
              eng::EngineConfig c;
              c.seed = seed;
              return c;
          }()) {
        // One unit thick and centred at -0.5, so the floor's surface lies at y = 0.
        box(engine, "Ground", {0.0f, -0.5f, 0.0f}, {200.0f, 1.0f, 200.0f});
        kit::PlayerSetup setup;
        setup.guns = std::move(guns);
        root = &kit::buildPlayer(engine, setup);
        // One frame passes with no input before a test takes over.
        engine.frame();
    }
    FPSPlayer& player() const { return *root->getComponent<FPSPlayer>(); }
    PlayerWeapons& weapons() const { return *root->getComponent<PlayerWeapons>(); }
    // Valid only while a weapon is held. After the player's death heldWeapon() is null, and this
    // would dereference it.
    WeaponBehavior& held() const { return *weapons().heldWeapon(); }
    // The first child of the root is the camera that shots and throws start from.
    GameObject& eye() const { return root->transform().child(0)->gameObject(); }
    // In world space. A target placed at this height lies straight ahead of the unturned view.
    float eyeHeight() const { return eye().transform().position().y; }
    // Frames of 1/60 s for that many seconds.
    void run(double seconds) { engine.runFrames(static_cast<int>(std::lround(seconds * 60.0))); }

    Engine engine;
    // The engine owns the object; this is just a way to reach it.
    GameObject* root = nullptr;
};

// --- walking

TEST(FpsWalker, WalksAtItsSpeedOnTheFloorAndStopsAtAWall) {
    World w;
    w.engine.input().setAxis("Vertical", 1.0f);
    w.run(0.5);
    const glm::vec3 p = w.root->transform().position();
    EXPECT_NEAR(p.z, 3.0f, 0.15f);  // 6 units per second
    EXPECT_NEAR(p.y, 0.0f, 0.05f);
    EXPECT_TRUE(w.root->getComponent<kit::FPSWalker>()->grounded());

    // A wall whose near face is at z = 6; the capsule's radius is 0.4.
    box(w.engine, "Wall", {0.0f, 2.0f, 6.5f}, {10.0f, 4.0f, 1.0f});
    // The axis is still pushed, and without the wall three seconds would carry the player 18 units
    // further. It stops with its centre near 6 - 0.4 = 5.6.
    w.run(3.0);
    const glm::vec3 stopped = w.root->transform().position();
    EXPECT_LT(stopped.z, 5.65f);
    EXPECT_GT(stopped.z, 5.4f);
    EXPECT_NEAR(stopped.y, 0.0f, 0.05f);
}

TEST(FpsWalker, SprintTurnsAndTimeScale) {
    struct Case {
        const char* name;
        float horizontal, vertical;
        bool sprint;
        float timeScale;
        glm::vec3 after1s;
    };
    // Sprinting is one and a half times the walk, 9 against 6. The diagonal is held to the same 6
    // units in total, so each axis gets 6 / sqrt(2) = 4.243. Without the cap each would get 6.
    const Case cases[] = {
        {"forward", 0.0f, 1.0f, false, 1.0f, {0.0f, 0.0f, 6.0f}},
        {"sprint", 0.0f, 1.0f, true, 1.0f, {0.0f, 0.0f, 9.0f}},
        {"strafe right", 1.0f, 0.0f, false, 1.0f, {6.0f, 0.0f, 0.0f}},
        {"diagonal capped", 1.0f, 1.0f, false, 1.0f, {4.243f, 0.0f, 4.243f}},
        {"paused", 0.0f, 1.0f, false, 0.0f, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each row, so every walk starts from the origin.
        World w;
        w.engine.time().setTimeScale(c.timeScale);
        w.engine.input().setAxis("Horizontal", c.horizontal);
        w.engine.input().setAxis("Vertical", c.vertical);
        w.engine.input().setButton("Sprint", c.sprint);
        w.run(1.0);
        const glm::vec3 p = w.root->transform().position();
        EXPECT_NEAR(p.x, c.after1s.x, 0.2f);
        EXPECT_NEAR(p.z, c.after1s.z, 0.2f);
    }
}

TEST(FpsWalker, WalksWhereTheBodyFaces) {
    World w;
    // Turned to face +x: "Vertical" now walks along +x.
    w.root->transform().setRotation(eng::math::angleAxis(90.0f, {0.0f, 1.0f, 0.0f}));
    w.engine.input().setAxis("Vertical", 1.0f);
    w.run(1.0);
    EXPECT_NEAR(w.root->transform().position().x, 6.0f, 0.2f);
    EXPECT_NEAR(w.root->transform().position().z, 0.0f, 0.05f);
}

TEST(FpsWalker, JumpsFromTheGroundAndLands) {
    World w;
    w.engine.input().setButton("Jump", true);
    w.run(0.2);
    const float up = w.root->transform().position().y;
    EXPECT_GT(up, 0.4f);
    // The button is never released, yet the player is expected to be resting on the floor by the
    // end.
    w.run(1.5);
    EXPECT_NEAR(w.root->transform().position().y, 0.0f, 0.05f);
    EXPECT_TRUE(w.root->getComponent<kit::FPSWalker>()->grounded());
}

// --- looking

TEST(FpsLook, TurnsByAxisTimesSensitivityTimesSixtyPerSecond) {
    struct Case {
        const char* name;
        float mouseX, mouseY, sensitivity, seconds;
        double frameTime;
        float yaw, pitch;
    };
    // The first row works out as 0.5 * 3 * 60 * 1 s = 90 degrees, and the 20 fps row must give the
    // same from a third of the frames. In the last row -1 * 3 * 60 would be -180, which the pitch
    // limit holds at -80.
    const Case cases[] = {
        {"right", 0.5f, 0.0f, 3.0f, 1.0f, 1.0 / 60.0, 90.0f, 0.0f},
        {"right at 20 fps", 0.5f, 0.0f, 3.0f, 1.0f, 1.0 / 20.0, 90.0f, 0.0f},
        {"left slow", -0.25f, 0.0f, 2.0f, 0.5f, 1.0 / 60.0, -15.0f, 0.0f},
        {"up", 0.0f, 1.0f, 1.0f, 0.5f, 1.0 / 30.0, 0.0f, 30.0f},
        {"down clamped", 0.0f, -1.0f, 3.0f, 1.0f, 1.0 / 60.0, 0.0f, -80.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        auto& look = *w.root->getComponent<kit::FPSLook>();
        look.sensitivity = c.sensitivity;
        w.engine.input().setAxis("Mouse X", c.mouseX);
        w.engine.input().setAxis("Mouse Y", c.mouseY);
        w.engine.setFrameTime(c.frameTime);
        // The frame count follows from the row's frame length: 60 frames for one second at 1/60,
        // 20 at 1/20.
        w.engine.runFrames(static_cast<int>(std::lround(c.seconds / c.frameTime)));
        EXPECT_NEAR(look.yaw(), c.yaw, 0.05f);
        EXPECT_NEAR(look.pitch(), c.pitch, 0.05f);
        // The view itself looks that way.
        const glm::vec3 f = w.eye().transform().forward();
        // Angles are read back from the forward vector. Its height is the sine of the pitch, and
        // yaw is measured from +z towards +x.
        EXPECT_NEAR(glm::degrees(std::asin(f.y)), c.pitch, 0.05f);
        EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), c.yaw, 0.05f);
    }
}

TEST(FpsLook, RecoilKicksUpAndRecovers) {
    World w;
    auto& look = *w.root->getComponent<kit::FPSLook>();
    look.addRecoil(4.0f);
    // The kick shows in the view at once, before any frame has run.
    EXPECT_NEAR(w.eye().transform().forward().y, std::sin(glm::radians(4.0f)), 1e-4f);
    w.run(0.1);  // 20 degrees per second
    // 4 - 20 * 0.1 = 2 degrees left.
    EXPECT_NEAR(look.recoil(), 2.0f, 0.05f);
    w.run(0.5);
    // Half a second could take off 10 degrees, so recovery has to stop at exactly 0 and not swing
    // below it.
    EXPECT_EQ(look.recoil(), 0.0f);
    EXPECT_NEAR(w.eye().transform().forward().y, 0.0f, 1e-4f);
}

TEST(FpsLook, HandedOffItReportsTheViewAndKeepsTheKick) {
    World w;
    auto& look = *w.root->getComponent<kit::FPSLook>();
    // From here on the component reads yaw and pitch from the view instead of turning it by the
    // mouse.
    look.turnsView = false;
    // Another component turns the view: 30 right, 10 up.
    w.eye().transform().setRotation(eng::math::angleAxis(30.0f, glm::vec3(0, 1, 0)) *
                                    eng::math::angleAxis(-10.0f, glm::vec3(1, 0, 0)));
    // A push that would turn the view if the component still listened to it. The yaw has to stay
    // at 30.
    w.engine.input().setAxis("Mouse X", 1.0f);
    w.run(0.5);
    EXPECT_NEAR(look.yaw(), 30.0f, 0.01f);
    EXPECT_NEAR(look.pitch(), 10.0f, 0.01f);
    EXPECT_NEAR(glm::degrees(std::atan2(w.root->transform().forward().x,
                                        w.root->transform().forward().z)),
                0.0f, 1e-3f);  // the body is left alone

    look.addRecoil(4.0f);
    EXPECT_NEAR(look.recoil(), 4.0f, 1e-5f);
    // The view still points 10 up, and 4 of that now counts as recoil, leaving an aim of 6.
    EXPECT_NEAR(look.pitch(), 6.0f, 0.01f);  // the kick is not the aim
    w.run(0.1);
    EXPECT_NEAR(look.recoil(), 2.0f, 0.05f);
}

TEST(PlayerBuilder, GameLookGoesRightAfterTheKitsLook) {
    eng::Engine engine;
    kit::PlayerSetup setup;
    eng::GameObject* seenRoot = nullptr;
    eng::GameObject* seenView = nullptr;
    // Both flags start at the opposite of what is expected, so the test fails if the hook is never
    // called.
    bool lookThere = false;
    bool weaponsThere = true;
    setup.addLook = [&](eng::GameObject& root, eng::GameObject& view) {
        seenRoot = &root;
        seenView = &view;
        lookThere = root.getComponent<kit::FPSLook>() != nullptr;
        weaponsThere = root.getComponent<kit::PlayerWeapons>() != nullptr;
    };
    auto& root = kit::buildPlayer(engine, setup);
    EXPECT_EQ(seenRoot, &root);
    EXPECT_EQ(seenView, &root.transform().child(0)->gameObject());
    EXPECT_TRUE(lookThere);
    // The hook runs inside buildPlayer, before the weapons are added, so it can't rely on them.
    EXPECT_FALSE(weaponsThere);
}

// --- firing

TEST(Weapon, HitsATargetAheadAtItsFireRate) {
    World w;
    Target& t = targetBox(w.engine, {0.0f, w.eyeHeight(), 10.0f});
    auto& rifle = w.held();
    rifle.fireRate = 10.0f;
    rifle.damage = 12.0f;
    // A clip large enough that no reload interrupts the second of firing.
    rifle.bulletsPerClip = rifle.bulletsLeft = 100;
    w.engine.input().setButton("Fire", true);
    w.run(1.0);
    // Ten shots a second over 60 frames is one shot every sixth frame.
    EXPECT_EQ(rifle.shotsFired(), 10);
    EXPECT_EQ(rifle.hits(), 10);
    ASSERT_EQ(t.hits.size(), 10u);
    EXPECT_FLOAT_EQ(t.hits[0].amount, 12.0f);
    EXPECT_EQ(t.hits[0].fromTeam, Team::Player);
    EXPECT_FALSE(t.hits[0].grenade);
    EXPECT_EQ(t.hits[0].source.get(), w.root);
    // The near face of the box, half a unit before its centre at 10.
    EXPECT_NEAR(t.hits[0].point.z, 9.5f, 0.01f);
    EXPECT_EQ(rifle.bulletsLeft, 90);

    const auto& last = rifle.lastBullet;
    EXPECT_TRUE(last.damaged);
    EXPECT_EQ(last.hit.get(), &t.gameObject());
    // Bullets leave from the eye, not from the gun's own position.
    EXPECT_NEAR(glm::length(last.origin - w.eye().transform().position()), 0.0f, 1e-4f);
    EXPECT_NEAR(last.direction.z, 1.0f, 1e-5f);
}

TEST(Weapon, ClipEmptiesThenReloadsInGameTime) {
    World w;
    targetBox(w.engine, {0.0f, w.eyeHeight(), 10.0f});
    auto& rifle = w.held();
    rifle.fireRate = 10.0f;
    // Five in the clip and seven in reserve make twelve rounds in all, the total checked at the
    // end.
    rifle.bulletsPerClip = rifle.bulletsLeft = 5;
    rifle.ammo = 7;
    rifle.reloadTime = 1.0f;
    w.engine.input().setButton("Fire", true);

    w.run(0.5);
    EXPECT_EQ(rifle.shotsFired(), 5);
    EXPECT_EQ(rifle.bulletsLeft, 0);
    // Emptying the clip starts the reload by itself; the test never asks for one here.
    EXPECT_TRUE(rifle.reloading());
    // The clip ran dry with the fifth shot (t ~ 0.42); nothing until the reload is done.
    w.run(0.8);
    EXPECT_EQ(rifle.shotsFired(), 5);

    // Frozen time holds the reload where it is.
    w.engine.time().setTimeScale(0.0f);
    w.run(2.0);
    EXPECT_TRUE(rifle.reloading());
    EXPECT_EQ(rifle.shotsFired(), 5);
    w.engine.time().setTimeScale(1.0f);

    // Game time is now about 1.6 s, past the end of the reload at about 1.42 s. The two frozen
    // seconds do not count.
    w.run(0.3);
    EXPECT_FALSE(rifle.reloading());
    EXPECT_GE(rifle.shotsFired(), 6);
    EXPECT_EQ(rifle.ammo, 2);  // five moved into the clip

    // The last two rounds, then no ammunition left: it stays empty and silent.
    w.run(3.0);
    // 5 from the first clip, 5 from the second and the last 2 make 12.
    EXPECT_EQ(rifle.shotsFired(), 12);
    EXPECT_EQ(rifle.ammo, 0);
    EXPECT_EQ(rifle.bulletsLeft, 0);
    // With nothing in reserve a reload is refused.
    EXPECT_FALSE(rifle.reload());
}

TEST(Weapon, NoFiringWhilePausedAndSemiAutoNeedsPresses) {
    World w;
    targetBox(w.engine, {0.0f, w.eyeHeight(), 10.0f});
    auto& rifle = w.held();
    w.engine.time().setTimeScale(0.0f);
    w.engine.input().setButton("Fire", true);
    w.run(1.0);
    EXPECT_EQ(rifle.shotsFired(), 0);

    w.engine.time().setTimeScale(1.0f);
    // The button has been down since time was frozen, so switching to single shots here tests a
    // hold that began earlier.
    rifle.automatic = false;
    w.run(1.0);
    EXPECT_EQ(rifle.shotsFired(), 0);  // held since before: no new press
    // Each press lasts 0.2 s, long enough for an automatic gun to fire again, so exactly three
    // shots means one per press.
    for (int i = 0; i < 3; ++i) {
        w.engine.input().setButton("Fire", false);
        w.run(0.2);
        w.engine.input().setButton("Fire", true);
        w.run(0.2);
    }
    EXPECT_EQ(rifle.shotsFired(), 3);
}

TEST(Weapon, PlayerShotsSkipThePlayerAndSpareFriends) {
    World w;
    // Something of the player's own in the line of fire (a grenade just thrown, say).
    box(w.engine, "Own", {0.0f, w.eyeHeight(), 2.0f}, glm::vec3(0.5f)).setLayer(kit::kPlayerLayer);
    Target& friendly = box(w.engine, "Mate", {0.0f, w.eyeHeight(), 5.0f}, glm::vec3(1.0f))
                           .addComponent<Target>(Team::Player);
    auto& rifle = w.held();
    // Calling fire() directly needs no input, and it returns the record of that one shot.
    const auto shot = rifle.fire();
    ASSERT_TRUE(shot.fired);
    // The ray starts inside the player's capsule, passes the player's layer, meets the mate.
    EXPECT_EQ(shot.hit.get(), &friendly.gameObject());
    EXPECT_TRUE(shot.hitDamageable);
    // The friend stops the bullet and counts as something that can be damaged, but applyDamage is
    // not called on it.
    EXPECT_FALSE(shot.damaged);
    EXPECT_TRUE(friendly.hits.empty());
}

TEST(Weapon, SpreadMissesFarTargetsSometimesNeverNearOnes) {
    struct Case {
        const char* name;
        float distance, size;
        bool zoomed;
        int minHits, maxHits;
    };
    const int shots = 200;
    // The spread is the full width of the cone, so the worst ray is off by half of it. At 40 units
    // 4 degrees is 2.8 units, well outside a box reaching 1 from its centre, so some shots miss.
    // Zoomed, 0.2 degrees is 0.14 units and all of them hit.
    const Case cases[] = {
        // 8 degree cone: at 3 units the worst ray is 0.21 off centre, inside a 0.6 box.
        {"near", 3.0f, 0.6f, false, shots, shots},
        {"far", 40.0f, 2.0f, false, 1, shots - 1},
        // The scope's 0.4 degree cone keeps the far box.
        {"far zoomed", 40.0f, 2.0f, true, shots, shots},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixed seed makes the far row's count the same on every run. The bounds ask merely
        // for a mix of hits and misses.
        World w({gun("Rifle")}, 1234);
        Target& t = targetBox(w.engine, {0.0f, w.eyeHeight(), c.distance}, glm::vec3(c.size));
        auto& rifle = w.held();
        rifle.spread = 8.0f;
        rifle.zoomSpread = 0.4f;
        // A gap of 1 ms between shots is shorter than a frame, so the weapon is ready again each
        // time round the loop.
        rifle.fireRate = 1000.0f;
        rifle.bulletsPerClip = rifle.bulletsLeft = shots;
        w.player().zoomed = c.zoomed;
        for (int i = 0; i < shots; ++i) {
            ASSERT_TRUE(rifle.fire().fired);
            // Time has to pass between shots, or the next fire() would come too early.
            w.engine.frame();
        }
        EXPECT_EQ(rifle.shotsFired(), shots);
        EXPECT_GE(rifle.hits(), c.minHits);
        EXPECT_LE(rifle.hits(), c.maxHits);
        // Each hit the weapon counted also reached the target, and no others did.
        EXPECT_EQ(static_cast<int>(t.hits.size()), rifle.hits());
    }
}

TEST(Weapon, SameSeedSameShots) {
    // Builds a new world with the same seed on each call, so both runs draw the same random
    // numbers from the start.
    auto pattern = [] {
        World w({gun("Rifle")}, 99);
        auto& rifle = w.held();
        rifle.spread = 6.0f;
        std::vector<glm::vec3> dirs;
        for (int i = 0; i < 5; ++i) {
            dirs.push_back(rifle.fire().direction);
            w.run(0.2);
        }
        return dirs;
    };
    const auto a = pattern(), b = pattern();
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]);
    // Guards against a spread that does nothing, which would make the comparison above pass
    // trivially.
    EXPECT_NE(a[0], a[1]);
}

TEST(Weapon, MeleeReachesOnlyClose) {
    auto knife = gun("Knife");
    knife.melee = true;
    knife.range = 2.0f;
    knife.damage = 50.0f;
    World w({knife});
    // The near face is at 1.25, inside the knife's reach of 2. The second box has its face at
    // 3.75, beyond it.
    Target& close = targetBox(w.engine, {0.0f, w.eyeHeight(), 1.5f}, glm::vec3(0.5f));
    const auto shot = w.held().fire();
    ASSERT_EQ(close.hits.size(), 1u);
    EXPECT_TRUE(close.hits[0].melee);
    EXPECT_TRUE(shot.damaged);
    EXPECT_EQ(w.held().bulletsLeft, w.held().bulletsPerClip);  // no bullets used

    w.engine.destroy(close.gameObject());
    // Waits out the first swing, so that the next one fails for its distance and not because it
    // came too soon.
    w.run(1.0);
    targetBox(w.engine, {0.0f, w.eyeHeight(), 4.0f}, glm::vec3(0.5f));
    EXPECT_FALSE(w.held().fire().hitDamageable);
}

TEST(Weapon, AutoFireShootsOnlyWhenAnEnemyIsInView) {
    World w;
    auto& weapons = w.weapons();
    weapons.autoFire = true;
    int aimed = 0;
    weapons.onAimedEnemy.connect([&](GameObject&) { ++aimed; });
    Target& mate = box(w.engine, "Mate", {0.0f, w.eyeHeight(), 8.0f}, glm::vec3(1.0f))
                       .addComponent<Target>(Team::Player);
    // No button is pressed in this test; the shots come from autoFire alone. A friend in view must
    // not set it off.
    w.run(0.5);
    EXPECT_EQ(w.held().shotsFired(), 0);

    // The friend stands where the enemy is about to be and would take the bullets.
    w.engine.destroy(mate.gameObject());
    Target& enemy = targetBox(w.engine, {0.0f, w.eyeHeight(), 8.0f});
    w.run(0.5);
    EXPECT_GT(aimed, 0);
    EXPECT_EQ(w.held().shotsFired(), 5);
    EXPECT_EQ(enemy.hits.size(), 5u);
}

// --- grenades

TEST(Grenade, BlastHurtsEachBodyInRangeOnceAndWallsShield) {
    World w;
    // About 14 units from the blast, out of its reach of 6.
    w.root->transform().setPosition({10.0f, 0.0f, 10.0f});
    // A body of two hit boxes, as a soldier is.
    Target& soldier = targetBox(w.engine, {2.0f, 0.5f, 0.0f});
    GameObject& head = box(w.engine, "Head", {2.0f, 1.3f, 0.0f}, glm::vec3(0.4f));
    head.transform().setParent(&soldier.transform());
    // The head is a target of its own as well as a child of the soldier, so a blast that went by
    // colliders would hurt this body twice.
    Target& headBox = head.addComponent<Target>();
    Target& near = targetBox(w.engine, {0.0f, 0.5f, -4.0f});
    Target& sheltered = targetBox(w.engine, {-4.0f, 0.5f, 0.0f});
    box(w.engine, "Wall", {-2.0f, 1.5f, 0.0f}, {0.4f, 3.0f, 4.0f});
    // The near face is at 7.5, past the reach of 6, with nothing in between to shield it.
    Target& outside = targetBox(w.engine, {0.0f, 0.5f, 8.0f});

    GameObject& g = w.engine.instantiate(kit::grenadeTemplate(), {0.0f, 0.2f, 0.0f});
    auto& grenade = *g.getComponent<kit::Grenade>();
    grenade.damage = 100.0f;
    // The fuse runs out between 2.4 and 2.6 s, so the checks stand on either side of it.
    w.run(2.4);
    EXPECT_FALSE(grenade.exploded());
    EXPECT_TRUE(soldier.hits.empty());
    w.run(0.2);

    // Either box may be the one that takes the damage, so the sum is checked and the right record
    // picked below.
    EXPECT_EQ(soldier.hits.size() + headBox.hits.size(), 1u);
    ASSERT_EQ(near.hits.size(), 1u);
    EXPECT_TRUE(sheltered.hits.empty());
    EXPECT_TRUE(outside.hits.empty());
    const Damage& body = soldier.hits.empty() ? headBox.hits[0] : soldier.hits[0];
    EXPECT_TRUE(body.grenade);
    EXPECT_TRUE(near.hits[0].grenade);
    // Nearer takes more: about 1.5 units from the blast against about 3.5.
    EXPECT_GT(body.amount, near.hits[0].amount);
    // Damage falls off linearly to nothing at 6 units: 75 at a distance of 1.5 and about 41.7 at
    // 3.5. The tolerance allows for the blast not being exactly at the origin.
    EXPECT_NEAR(body.amount, 100.0f * (1.0f - 1.5f / 6.0f), 5.0f);
    EXPECT_NEAR(near.hits[0].amount, 100.0f * (1.0f - 3.5f / 6.0f), 5.0f);

    w.run(0.1);
    // The grenade's object is removed soon after it goes off, so the reference above is no longer
    // usable.
    EXPECT_EQ(w.engine.find("Grenade"), nullptr);
}

TEST(Grenade, ThrownFromTheViewWhileAnyAreLeft) {
    World w;
    auto& weapons = w.weapons();
    weapons.grenades = 2;
    int thrown = 0;
    weapons.onGrenadeThrown.connect([&](kit::Grenade& g) {
        ++thrown;
        EXPECT_EQ(g.thrower.get(), w.root);
    });
    w.engine.input().setButton("Grenade", true);
    w.run(0.1);
    w.engine.input().setButton("Grenade", false);
    w.run(0.1);
    // The button was down for six frames and threw one grenade, so a throw takes a new press.
    EXPECT_EQ(thrown, 1);
    EXPECT_EQ(weapons.grenades, 1);
    auto* flying = w.engine.findObjectOfType<kit::Grenade>();
    ASSERT_NE(flying, nullptr);
    w.run(0.3);
    EXPECT_GT(flying->transform().position().z, 2.0f);  // on its way forward

    EXPECT_NE(weapons.throwGrenade(), nullptr);
    // The direct call above used the last one, and with none left the result is null.
    EXPECT_EQ(weapons.throwGrenade(), nullptr);
    EXPECT_EQ(weapons.grenades, 0);
    w.run(3.0);
    EXPECT_EQ(w.engine.findObjectOfType<kit::Grenade>(), nullptr);
    EXPECT_FLOAT_EQ(w.player().hitPoints, 100.0f);  // own blasts spare the thrower
}

// --- the player's health

TEST(FpsPlayer, DamageRuleKeepsThePlayerAtItsValue) {
    World w;
    auto& p = w.player();
    // The mission's rule: a hit that would kill leaves 1.5.
    p.damageRule = [](float hp, float dmg) { return dmg >= hp ? 1.5f : hp - dmg; };
    std::vector<float> reported;
    p.onDamaged.connect([&](const Damage&, float hp) { reported.push_back(hp); });
    int deaths = 0;
    p.onDeath.connect([&] { ++deaths; });
    Damage d;
    d.amount = 30.0f;
    for (int i = 0; i < 6; ++i) p.applyDamage(d);
    // 100 falls by 30 to 70, 40 and 10. The next 30 would kill, so the rule answers 1.5, and does
    // so again for each later hit. Listeners still hear of hits that change nothing.
    EXPECT_EQ(reported, (std::vector<float>{70.0f, 40.0f, 10.0f, 1.5f, 1.5f, 1.5f}));
    EXPECT_FLOAT_EQ(p.hitPoints, 1.5f);
    EXPECT_FALSE(p.dead);
    EXPECT_EQ(deaths, 0);
}

TEST(FpsPlayer, DiesOnceAndDropsTheWeaponUntilRestored) {
    World w({gun("Pistol"), gun("Rifle")});
    auto& p = w.player();
    auto& weapons = w.weapons();
    // Weapon 1 and not the first one, so the restore below can't pass by falling back to index 0.
    ASSERT_TRUE(weapons.selectWeapon(1));
    int deaths = 0;
    p.onDeath.connect([&] {
        ++deaths;
        // When the death listeners run, the player is already marked dead and the weapon is
        // already out of its hands.
        EXPECT_TRUE(p.dead);
        EXPECT_EQ(weapons.heldWeapon(), nullptr);
    });
    int damaged = 0;
    p.onDamaged.connect([&](const Damage&, float) { ++damaged; });
    Damage d;
    d.amount = 60.0f;
    p.applyDamage(d);
    p.applyDamage(d);
    p.applyDamage(d);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(damaged, 2);  // the dead take nothing more
    // 100 - 60 - 60 would be -20; hit points stop at 0.
    EXPECT_EQ(p.hitPoints, 0.0f);
    EXPECT_FALSE(weapons.weaponOrder[1]->activeSelf());

    // The respawn: back on its feet with the weapon it held.
    p.dead = false;
    // Setting hit points does not clear the dead flag here, so a respawn sets both and then asks
    // for the weapon.
    p.setHitPoints(100.0f);
    EXPECT_TRUE(weapons.restoreDroppedWeapon());
    EXPECT_EQ(weapons.currentWeapon, 1);
    EXPECT_TRUE(weapons.weaponOrder[1]->activeSelf());
    // The dropped weapon is remembered once. After it has been handed back there is nothing to
    // restore.
    EXPECT_FALSE(weapons.restoreDroppedWeapon());
}

TEST(FpsPlayer, HookThatRevivesKeepsThePlayerUp) {
    World w;
    auto& p = w.player();
    // Damage listeners run after the hit points drop and before death is decided. The decision
    // uses the value they leave, so a listener can still save the player.
    p.onDamaged.connect([&](const Damage&, float hp) {
        if (hp <= 0.0f) p.setHitPoints(25.0f);
    });
    int deaths = 0;
    p.onDeath.connect([&] { ++deaths; });
    Damage d;
    d.amount = 500.0f;
    p.applyDamage(d);
    EXPECT_EQ(deaths, 0);
    EXPECT_FALSE(p.dead);
    EXPECT_FLOAT_EQ(p.hitPoints, 25.0f);
}

TEST(FpsPlayer, InvulnerableTakesNothingAndHealIsCapped) {
    World w;
    auto& p = w.player();
    bool called = false;
    // The rule and the listener share one flag, so the check shows that an invulnerable player
    // consults neither.
    p.damageRule = [&](float hp, float dmg) {
        called = true;
        return hp - dmg;
    };
    p.onDamaged.connect([&](const Damage&, float) { called = true; });
    p.invulnerable = true;
    Damage d;
    d.amount = 1000.0f;
    p.applyDamage(d);
    EXPECT_FALSE(called);
    EXPECT_FLOAT_EQ(p.hitPoints, 100.0f);
    EXPECT_EQ(p.hitsTaken(), 0);

    p.invulnerable = false;
    d.amount = 40.0f;
    p.applyDamage(d);
    p.heal(15.0f);
    // 100 - 40 + 15 = 75. The larger heal that follows stops at 100.
    EXPECT_FLOAT_EQ(p.hitPoints, 75.0f);
    p.heal(500.0f);
    EXPECT_FLOAT_EQ(p.hitPoints, 100.0f);
}

TEST(FpsPlayer, LevelLoadFadeRunsInRealTime) {
    World w;
    GameObject& canvas = w.engine.create("Fade");
    auto& image = canvas.addComponent<eng::ui::Image>();
    image.setAlpha(0.0f);
    auto& p = w.player();
    p.fadeImage = eng::Ref<eng::ui::Image>(image);
    // Stays at zero for the rest of the test, so both fades have to run on real time.
    w.engine.time().setTimeScale(0.0f);
    p.fade({0.0f, 0.0f, 0.0f, 1.0f}, 1.5f);
    // The fade starts from the full colour at once and then clears, so the image jumps from alpha
    // 0 to 1.
    EXPECT_EQ(image.color(), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    w.run(0.75);
    // 0.75 of 1.5 seconds is half the fade.
    EXPECT_NEAR(image.alpha(), 0.5f, 0.02f);
    w.run(0.8);
    EXPECT_EQ(image.alpha(), 0.0f);

    // The same fade through the component the scenes carry.
    auto& fader = canvas.addComponent<kit::ScreenFade>();
    // The fader was never given an image. It works on the one that sits on the same object.
    fader.fade({1.0f, 1.0f, 1.0f, 1.0f}, 1.0f);
    EXPECT_TRUE(fader.fading());
    EXPECT_EQ(image.alpha(), 1.0f);
    w.run(1.1);
    EXPECT_EQ(image.alpha(), 0.0f);
}

// --- the inventory

TEST(PlayerWeapons, OnlyOwnedWeaponsAreSelectedAndOnlyTheHeldOneIsActive) {
    World w({gun("Pan", false), gun("Pistol"), gun("Shotgun", false), gun("Rifle"),
             gun("Sniper", false)});
    auto& weapons = w.weapons();
    std::vector<int> changes;
    weapons.onWeaponChanged.connect([&](int i) { changes.push_back(i); });
    // Lists every active gun, so a second one left switched on would show up.
    auto activeOnes = [&] {
        std::vector<int> on;
        for (int i = 0; i < weapons.weaponCount(); ++i)
            if (weapons.weaponOrder[static_cast<std::size_t>(i)]->activeSelf()) on.push_back(i);
        return on;
    };
    // firstWeapon 0 is not owned: the first owned one is held.
    EXPECT_EQ(weapons.currentWeapon, 1);
    EXPECT_EQ(activeOnes(), std::vector<int>{1});

    // Index 2 exists but is not owned, and 7 is out of range. Both are refused, the held weapon
    // stays and no change is reported.
    EXPECT_FALSE(weapons.selectWeapon(2));
    EXPECT_FALSE(weapons.selectWeapon(7));
    EXPECT_EQ(weapons.currentWeapon, 1);
    // From 1 the unowned 2 is skipped and 3 is taken. The next step skips 4 and 0 and comes back
    // to 1.
    EXPECT_TRUE(weapons.cycleWeapon());
    EXPECT_EQ(weapons.currentWeapon, 3);
    EXPECT_TRUE(weapons.cycleWeapon());  // wraps past the unowned ones
    EXPECT_EQ(weapons.currentWeapon, 1);
    EXPECT_EQ(activeOnes(), std::vector<int>{1});

    // Ownership is a plain flag on the weapon and can be granted during play. The weapon is not
    // selected until nextWeapon() takes the index in nextGun.
    weapons.weapon(4)->haveWeapon = true;
    weapons.nextGun = 4;
    EXPECT_TRUE(weapons.nextWeapon());
    EXPECT_EQ(weapons.currentWeapon, 4);
    EXPECT_EQ(activeOnes(), std::vector<int>{4});

    // The "Next" button cycles.
    w.engine.input().setButton("Next", true);
    w.engine.frame();
    EXPECT_EQ(weapons.currentWeapon, 1);
    // The choice made while the player was built came before the listener, and refused selections
    // report nothing, so four changes remain.
    EXPECT_EQ(changes, (std::vector<int>{3, 1, 4, 1}));
    EXPECT_EQ(weapons.heldWeapon(), weapons.weapon(1));
}

TEST(PlayerWeapons, BuilderPlacesGunsAtTheirIndices) {
    auto rifle = gun("Rifle");
    rifle.index = 3;
    rifle.scope = true;
    rifle.clip = 20;
    auto knife = gun("Knife", false);
    knife.melee = true;
    World w({gun("Pistol"), rifle, knife});
    auto& weapons = w.weapons();
    // The pistol takes slot 0, the rifle asks for 3, and the knife, with no index of its own,
    // follows at 4. Slots 1 and 2 stay empty but still count.
    ASSERT_EQ(weapons.weaponCount(), 5);
    EXPECT_EQ(weapons.weaponOrder[0]->name(), "Pistol");
    EXPECT_FALSE(weapons.weaponOrder[1]);
    EXPECT_FALSE(weapons.weaponOrder[2]);
    EXPECT_EQ(weapons.weaponOrder[3]->name(), "Rifle");
    EXPECT_EQ(weapons.weaponOrder[4]->name(), "Knife");
    EXPECT_TRUE(weapons.weapon(3)->scope);
    // A gun starts with a full clip.
    EXPECT_EQ(weapons.weapon(3)->bulletsLeft, 20);
    EXPECT_TRUE(weapons.weapon(4)->melee);
    // Selecting an empty slot is refused like an unowned weapon, so gaps in the order do no harm.
    EXPECT_FALSE(weapons.selectWeapon(1));

    EXPECT_EQ(w.root->tag(), "Player");
    EXPECT_EQ(w.root->layer(), kit::kPlayerLayer);
    EXPECT_EQ(w.eye().name(), "MainCamera");
    EXPECT_EQ(w.eye().tag(), "MainCamera");
    EXPECT_EQ(w.engine.findWithTag("MainCamera"), &w.eye());
    EXPECT_EQ(w.player().mouseLook.get(), w.root->getComponent<kit::FPSLook>());
    // Guns hang under the camera and so turn with the view.
    EXPECT_EQ(weapons.weaponOrder[3]->transform().parent(), &w.eye().transform());
}

// --- touch controls

TEST(TouchControls, ButtonsEdgesAndTheSprintLatch) {
    World w;
    auto& touch = w.engine.create("Controls").addComponent<kit::TouchControls>();
    touch.setButton("Zoom", true);
    // The press was set between frames and becomes visible to readers in the next one. The pressed
    // edge lasts for that single frame, while button() stays true for as long as it is held.
    w.engine.frame();
    EXPECT_TRUE(touch.buttonPressedThisFrame("Zoom"));
    EXPECT_TRUE(touch.button("Zoom"));
    w.engine.frame();
    EXPECT_FALSE(touch.buttonPressedThisFrame("Zoom"));
    touch.setButton("Zoom", false);
    w.engine.frame();
    EXPECT_TRUE(touch.buttonUp("Zoom"));

    touch.setAxis("Mouse X", 0.25f);
    // Axes can be read back at once, with no frame in between.
    EXPECT_FLOAT_EQ(touch.axis("Mouse X"), 0.25f);
    EXPECT_FLOAT_EQ(touch.axisRaw("Mouse X"), 0.25f);

    touch.pressSprint();
    w.engine.frame();
    // The latch reaches the engine's input as an ordinary "Sprint" button, the same one the walker
    // tests hold down.
    EXPECT_TRUE(w.engine.input().button("Sprint"));
    w.engine.frame();
    EXPECT_TRUE(touch.sprinting());  // latched, not held
    // Only this reset ends the sprint here, and the engine's button follows after a frame.
    touch.touchSprintReset();
    w.engine.frame();
    EXPECT_FALSE(w.engine.input().button("Sprint"));
    EXPECT_FALSE(touch.sprinting());
}

}  // namespace
