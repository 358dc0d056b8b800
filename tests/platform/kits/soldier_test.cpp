#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/anim/animator.h"
#include "platform/engine/anim/renderer.h"
#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/engine/nav/nav_agent.h"
#include "platform/engine/nav/navigation.h"
#include "platform/engine/physics/physics.h"
#include "platform/kits/hud/hud_marker.h"
#include "platform/kits/soldier/hitbox.h"
#include "platform/kits/soldier/soldier_ai.h"
#include "platform/kits/soldier/soldier_health.h"
#include "platform/kits/soldier/soldier_template.h"

namespace {

using eng::Engine;
using eng::GameObject;
using kit::AiState;
using kit::Damage;
using kit::SoldierAI;
using kit::SoldierDef;
using kit::SoldierHealth;
using kit::Team;

// Cover between the player at the origin and a soldier coming from +z.
const glm::vec3 kWallCenter(0.0f, 1.5f, 10.0f);
const glm::vec3 kWallHalf(4.0f, 1.5f, 0.5f);
// The player's capsule stands 1.8 high at the origin; soldiers aim 60% up it.
const glm::vec3 kPlayerChest(0.0f, 1.08f, 0.0f);

// The margin widens the footprint but not the height: with 0.2, a position counts as inside when
// |x| is below 4.2 and z lies between 9.3 and 10.7.
bool insideWall(glm::vec3 p, float margin) {
    return std::abs(p.x - kWallCenter.x) < kWallHalf.x + margin &&
           std::abs(p.z - kWallCenter.z) < kWallHalf.z + margin &&
           p.y < kWallCenter.y + kWallHalf.y;
}

// Slab test of the segment against the wall box, written apart from the physics module.
bool crossesWall(glm::vec3 a, glm::vec3 b) {
    // t0 and t1 bound the part of the segment that is inside the slabs tested so far. From the
    // chest at z = 0 to z = 20, at the same x and y, the z slab gives 0.475 to 0.525 and the
    // segment crosses. Ending at z = 8 instead, the entry comes at 1.19, past t1 = 1, so the
    // segment falls short.
    const glm::vec3 lo = kWallCenter - kWallHalf, hi = kWallCenter + kWallHalf;
    float t0 = 0.0f, t1 = 1.0f;
    const glm::vec3 d = b - a;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces, where the division would blow up: the segment misses if
        // it starts outside the slab, else this axis sets no limit.
        if (std::abs(d[i]) < 1e-7f) {
            if (a[i] < lo[i] || a[i] > hi[i]) return false;
            continue;
        }
        float n = (lo[i] - a[i]) / d[i], f = (hi[i] - a[i]) / d[i];
        // Going in the negative direction the far face is met first; the swap keeps n as the entry
        // and f as the exit.
        if (n > f) std::swap(n, f);
        t0 = std::max(t0, n);
        t1 = std::min(t1, f);
        if (t0 > t1) return false;
    }
    return true;
}

eng::EngineConfig seeded(std::uint64_t seed) {
    eng::EngineConfig c;
    c.seed = seed;
    return c;
}

// The player as far as the soldiers care: something tagged "Player" that can be hurt.
class Dummy : public eng::Component, public kit::Damageable {
public:
    struct Hit {
        float time;
        Damage damage;
    };
    std::vector<Hit> hits;
    void applyDamage(const Damage& d) override { hits.push_back({engine().time().time(), d}); }
    Team team() const override { return Team::Player; }
};

// Stands in for the game's loot dropper, which listens for the kit's death message.
class DeathListener : public eng::Component {
public:
    // Set by the test after the component is added. The operation reads it when the message comes,
    // so it must be set by then.
    std::vector<std::string>* journal = nullptr;

protected:
    void awake() override {
        operation("OnAIDeath", [this] { journal->push_back("OnAIDeath"); });
    }
};

// Runs a body once, inside the next frame's updates.
class InFrame : public eng::Component {
public:
    std::function<void()> body;

protected:
    void update() override {
        // The member is emptied before the call, so the next frame finds nothing to run, and a
        // body that sets a new one does not have it wiped.
        if (body) std::exchange(body, nullptr)();
    }
};

struct Fired {
    float time;
    kit::Shot shot;
};

// The wall at z = 10 hides the player from soldiers spawned straight behind it, while spots at
// negative z have an open line to the player. Tests pick the side by the sign of z.
class Arena : public ::testing::Test {
protected:
    Arena() : engine(seeded(7)) {}

    void SetUp() override {
        solid("Ground", {0.0f, -0.5f, 0.0f}, {40.0f, 0.5f, 40.0f});
        solid("Wall", kWallCenter, kWallHalf);
        ASSERT_TRUE(engine.service<eng::Navigation>().build(boxes));
        player = &engine.create("Player");
        player->setTag("Player");
        player->addComponent<eng::CapsuleCollider>(0.4f, 1.8f, glm::vec3(0.0f, 0.9f, 0.0f));
        dummy = &player->addComponent<Dummy>();
        engine.frame();
    }

    void solid(const std::string& name, glm::vec3 center, glm::vec3 half) {
        GameObject& o = engine.create(name);
        o.transform().setPosition(center);
        o.addComponent<eng::BoxCollider>(half * 2.0f);
        boxes.push_back({center, half, {1, 0, 0, 0}});
    }

    // As the spawner does it: instantiate hidden, place, show, enable the agent.
    GameObject& spawn(glm::vec3 at, SoldierDef def = {}, bool walks = true) {
        const eng::Template t{
            "Soldier", [def](Engine& e) -> GameObject& { return kit::buildSoldier(e, def); }};
        GameObject& s = engine.instantiate(t);
        s.setActive(false);
        s.transform().setPosition(at);
        // Faces the origin, where the player starts, so at must not be the origin itself: that
        // would leave no direction to look in.
        s.transform().setRotation(eng::math::lookRotation(-at));
        s.setActive(true);
        s.getComponent<eng::NavAgent>()->setEnabled(walks);
        auto& ai = *s.getComponent<SoldierAI>();
        // Soldiers share one list and an entry does not say who fired; a test that needs to know
        // has to keep the others from shooting.
        ai.onShot.connect([this](SoldierAI&, const kit::Shot& shot) {
            fired.push_back({engine.time().time(), shot});
        });
        return s;
    }

    static SoldierAI& ai(GameObject& s) { return *s.getComponent<SoldierAI>(); }
    static SoldierHealth& health(GameObject& s) { return *s.getComponent<SoldierHealth>(); }

    // A bullet of the player's gun: the first collider on the ray takes it.
    bool shoot(glm::vec3 from, glm::vec3 dir, Damage d) {
        const auto hit = engine.service<eng::Physics>().raycast(from, glm::normalize(dir), 100.0f);
        if (!hit) return false;
        auto* target = hit->gameObject->getComponentInParent<kit::Damageable>();
        if (!target) return false;
        target->applyDamage(d);
        // True means that something damageable was struck, not that it lost hit points: a soldier
        // hit by its own side still gives true.
        return true;
    }

    Engine engine;
    std::vector<eng::NavBox> boxes;
    GameObject* player = nullptr;
    Dummy* dummy = nullptr;
    std::vector<Fired> fired;
};

TEST_F(Arena, WalksRoundTheWallAndFiresOnlyOnceItSeesThePlayer) {
    SoldierDef def;
    def.fireRate = 2.0f;
    def.reactionTime = 0.5f;
    GameObject& s = spawn({0.0f, 0.0f, 20.0f}, def);

    float firstSight = -1.0f, widest = 0.0f;
    const glm::vec3 start = s.transform().position();
    for (int f = 0; f < 60 * 15; ++f) {
        engine.frame();
        const glm::vec3 p = s.transform().position();
        ASSERT_FALSE(insideWall(p, 0.2f)) << "at frame " << f << " (" << p.x << ", " << p.z << ")";
        widest = std::max(widest, std::abs(p.x));
        if (firstSight < 0.0f && ai(s).seesTarget()) firstSight = engine.time().time();
        if (f == 0) {
            // One frame in, the wall stands between the two, yet the soldier already chases: it
            // needs no sight of the player to set out.
            EXPECT_FALSE(ai(s).seesTarget());
            EXPECT_EQ(ai(s).state(), AiState::Chase);
        }
    }

    EXPECT_GT(widest, kWallHalf.x) << "went round an end of the wall";
    ASSERT_GT(firstSight, 0.0f);
    EXPECT_EQ(ai(s).state(), AiState::Attack);
    const float left = glm::distance(s.transform().position(), player->transform().position());
    EXPECT_LT(left, glm::distance(start, player->transform().position()));
    // It comes nearer than the 20 it began with but does not run up to the player: half a unit
    // inside its stopping distance is the most allowed.
    EXPECT_GT(left, ai(s).stoppingDistance - 0.5f);

    ASSERT_FALSE(fired.empty());
    EXPECT_GE(fired.front().time, firstSight + def.reactionTime - 1e-3f);
    int reached = 0;
    for (const Fired& f : fired) {
        // From where the soldier stood, the player was in the open.
        EXPECT_FALSE(crossesWall(f.shot.origin, kPlayerChest)) << f.time;
        // The end is pulled back a centimetre along the shot, since a round that stopped on the
        // wall's face would otherwise count as crossing it.
        EXPECT_FALSE(crossesWall(f.shot.origin, f.shot.end - f.shot.direction * 0.01f)) << f.time;
        if (f.shot.hitTarget) ++reached;
    }
    EXPECT_GT(reached, 0);
    EXPECT_EQ(static_cast<int>(dummy->hits.size()), reached);
    for (const Dummy::Hit& h : dummy->hits) {
        EXPECT_FLOAT_EQ(h.damage.amount, def.damage);
        EXPECT_EQ(h.damage.fromTeam, Team::Enemy);
        EXPECT_EQ(h.damage.source.get(), &s);
    }
}

TEST_F(Arena, NeverShootsThroughCover) {
    // In attack range but behind the wall, and unable to walk round it.
    GameObject& s = spawn({0.0f, 0.0f, 16.0f}, {}, /*walks=*/false);
    engine.runFor(5.0);
    EXPECT_FALSE(ai(s).seesTarget());
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(dummy->hits.empty());

    // The player steps out: now it fires.
    player->transform().setPosition({12.0f, 0.0f, 0.0f});
    // Seen from the soldier at z = 16, the line to x = 12 passes the wall's near face, z = 10.5,
    // at x = 4.1, just beyond its end at 4.
    engine.runFor(3.0);
    EXPECT_TRUE(ai(s).seesTarget());
    EXPECT_FALSE(fired.empty());
    EXPECT_FALSE(dummy->hits.empty());
}

struct RateCase {
    const char* name;
    float spread;
    float aimError;
    bool allHit;
};

class Fire : public Arena, public ::testing::WithParamInterface<RateCase> {};

TEST_P(Fire, ShotsComeAtTheFireRateWithinTheSpread) {
    const RateCase c = GetParam();
    SoldierDef def;
    def.fireRate = 4.0f;
    def.spread = c.spread;
    def.reactionTime = 0.25f;
    GameObject& s = spawn({0.0f, 0.0f, -15.0f}, def);
    ai(s).aimError = c.aimError;
    ai(s).burstShots = 0;  // one long burst: the rate alone
    engine.runFor(1.0);
    ASSERT_FALSE(fired.empty());
    // The first second covers the reaction time and the first rounds, so the count starts in
    // steady fire: 5 s at 4 a second makes 20, give or take one at the ends.
    const std::size_t before = fired.size();
    engine.runFor(5.0);
    const int shots = static_cast<int>(fired.size() - before);
    EXPECT_NEAR(shots, 20, 1);
    EXPECT_EQ(ai(s).state(), AiState::Attack);

    int hits = 0;
    float widest = 0.0f;
    for (const Fired& f : fired) {
        hits += f.shot.hitTarget ? 1 : 0;
        // It strafes in the open, so the aim is from where each round left.
        const glm::vec3 aim = glm::normalize(kPlayerChest - f.shot.origin);
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
        const float cosine = std::clamp(glm::dot(aim, f.shot.direction), -1.0f, 1.0f);
        const float off = glm::degrees(std::acos(cosine));
        widest = std::max(widest, off);
        // spread is a full angle, so half of it counts to a side. Wide allows 4 + 1.5 + 0.5 = 6
        // degrees, Tight just the 0.5 of slack.
        EXPECT_LE(off, c.spread * 0.5f + c.aimError * 1.5f + 0.5f);
    }
    EXPECT_EQ(static_cast<int>(dummy->hits.size()), hits);
    if (c.allHit) {
        EXPECT_EQ(hits, static_cast<int>(fired.size()));
        for (std::size_t i = 1; i < dummy->hits.size(); ++i)
            EXPECT_NEAR(dummy->hits[i].time - dummy->hits[i - 1].time, 0.25f, 0.02f);
    } else {
        EXPECT_GT(hits, 0);
        EXPECT_LT(hits, static_cast<int>(fired.size()));
        EXPECT_GT(widest, 2.0f);  // the rounds really fan out
    }
}

INSTANTIATE_TEST_SUITE_P(Spread, Fire,
                         ::testing::Values(RateCase{"Tight", 0.0f, 0.0f, true},
                                           RateCase{"Wide", 8.0f, 1.0f, false}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(SoldierDraws, SameSeedSameVolley) {
    const auto volley = [](std::uint64_t seed) {
        Engine e(seeded(seed));
        GameObject& target = e.create("Player");
        target.setTag("Player");
        target.addComponent<eng::CapsuleCollider>(0.4f, 1.8f, glm::vec3(0.0f, 0.9f, 0.0f));
        SoldierDef def;
        def.spread = 30.0f;
        def.fireRate = 10.0f;
        GameObject& s = kit::buildSoldier(e, def);
        s.transform().setPosition({0.0f, 0.0f, -15.0f});
        std::vector<glm::vec3> dirs;
        s.getComponent<SoldierAI>()->onShot.connect([&](SoldierAI&, const kit::Shot& shot) {
            dirs.push_back(shot.direction);
        });
        e.runFor(4.0);
        return dirs;
    };
    const auto a = volley(3), b = volley(3), c = volley(4);
    // Asks for enough rounds to compare. The equality below is exact on purpose: one seed must
    // replay the same directions bit for bit, and another seed must not.
    ASSERT_GT(a.size(), 5u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

// loss is what 10 points of damage should cost. A bullet to the head doubles to 20; a grenade or a
// melee blow there stays at 10 and is no head shot, and a hit from the soldier's own side costs
// nothing and raises no event.
struct HitCase {
    const char* name;
    float height;  // where the player's shot meets the soldier, above its feet
    bool grenade;
    bool melee;
    Team from;
    float loss;
    bool headShot;
};

class HitBoxes : public Arena, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitBoxes, DamagePerHitBox) {
    const HitCase c = GetParam();
    GameObject& s = spawn({0.0f, 0.0f, -5.0f}, {}, false);
    engine.frame();
    std::vector<std::pair<float, bool>> reported;
    health(s).onHit.connect([&](SoldierHealth&, const Damage& d, bool head) {
        reported.emplace_back(d.amount, head);
    });
    Damage d;
    d.amount = 10.0f;
    d.grenade = c.grenade;
    d.melee = c.melee;
    d.fromTeam = c.from;
    ASSERT_TRUE(shoot({0.0f, c.height, -1.0f}, {0.0f, 0.0f, -1.0f}, d));

    EXPECT_FLOAT_EQ(health(s).hitPoints, 100.0f - c.loss);
    if (c.loss > 0.0f) {
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_FLOAT_EQ(reported[0].first, c.loss);
        EXPECT_EQ(reported[0].second, c.headShot);
        EXPECT_EQ(health(s).lastHitWasHeadShot, c.headShot);
    } else {
        EXPECT_TRUE(reported.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Parts, HitBoxes,
    ::testing::Values(HitCase{"BodyBullet", 0.9f, false, false, Team::Player, 10.0f, false},
                      HitCase{"HeadBullet", 1.6f, false, false, Team::Player, 20.0f, true},
                      HitCase{"HeadGrenade", 1.6f, true, false, Team::Player, 10.0f, false},
                      HitCase{"HeadMelee", 1.6f, false, true, Team::Player, 10.0f, false},
                      HitCase{"OwnSide", 1.6f, false, false, Team::Enemy, 0.0f, false}),
    [](const auto& tc) { return std::string(tc.param.name); });

struct DeathCase {
    const char* name;
    bool grenadeFirst;
};

class Death : public Arena, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(Death, TwoLethalHitsInOneFrameKillOnce) {
    const bool grenadeFirst = GetParam().grenadeFirst;
    // Spawned walking, so the agent is on when the blows land and the later check that it is off
    // shows what death did.
    GameObject& s = spawn({0.0f, 0.0f, -5.0f}, {}, true);
    auto& listener = s.addComponent<DeathListener>();
    std::vector<std::string> journal;
    listener.journal = &journal;
    engine.runFor(0.5);

    SoldierHealth& h = health(s);
    h.onHit.connect([&](SoldierHealth&, const Damage&, bool) { journal.push_back("hit"); });
    h.onKilled.connect([&](SoldierHealth& dying, const Damage& d) {
        // The flags are already set when the event fires, so a handler can read the cause from the
        // soldier.
        EXPECT_TRUE(dying.dead);
        EXPECT_EQ(dying.damageByGrenade, grenadeFirst);
        EXPECT_EQ(d.grenade, grenadeFirst);
        journal.push_back("killed");
    });
    Damage blast;
    // Above the default 100 hit points, so either blow alone would kill and the first one decides
    // the cause.
    blast.amount = 150.0f;
    blast.grenade = true;
    Damage bullet;
    bullet.amount = 150.0f;
    auto* head = s.transform().find("Head")->gameObject().getComponent<kit::Hitbox>();
    auto* body = s.getComponent<kit::Hitbox>();
    // Both blows land inside a single update, so no frame passes between them and the second one
    // meets a soldier that is already dead.
    engine.create("Shooter").addComponent<InFrame>().body = [&] {
        if (grenadeFirst) {
            body->applyDamage(blast);
            head->applyDamage(bullet);
        } else {
            head->applyDamage(bullet);
            body->applyDamage(blast);
        }
    };
    engine.frame();

    // One entry of each: the second blow does not even count as a hit. The order is checked too,
    // with the message to other components coming after both events.
    EXPECT_EQ(journal, (std::vector<std::string>{"hit", "killed", "OnAIDeath"}));
    EXPECT_TRUE(h.dead);
    EXPECT_EQ(h.damageByGrenade, grenadeFirst);
    EXPECT_LE(h.hitPoints, 0.0f);
    EXPECT_EQ(ai(s).state(), AiState::Dead);
    EXPECT_FALSE(s.getComponent<eng::NavAgent>()->enabled());
    EXPECT_EQ(s.getComponent<eng::Animator>()->state(), "Dead");
    EXPECT_FALSE(h.hudMarker->visible);
    // The body stays, but bullets pass through it now.
    engine.frame();
    EXPECT_FALSE(s.destroyed());
    EXPECT_FALSE(shoot({0.0f, 0.9f, -1.0f}, {0.0f, 0.0f, -1.0f}, bullet));
    EXPECT_FALSE(shoot({0.0f, 1.6f, -1.0f}, {0.0f, 0.0f, -1.0f}, bullet));
    // A dead soldier ignores direct damage and a second kill, so the journal keeps its three
    // entries.
    h.takeDamage(bullet, true);
    h.kill();
    EXPECT_EQ(journal.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Order, Death,
                         ::testing::Values(DeathCase{"GrenadeThenBullet", true},
                                           DeathCase{"BulletThenGrenade", false}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(Arena, StaggerPausesTheSoldier) {
    SoldierDef def;
    def.fireRate = 5.0f;
    def.reactionTime = 0.2f;
    GameObject& s = spawn({0.0f, 0.0f, -15.0f}, def);
    engine.runFor(1.5);
    ASSERT_FALSE(fired.empty());
    s.getComponent<eng::Animator>()->play("Shoot");

    s.sendMessage("resetEnemyAnimation");  // as the game calls it on resume
    EXPECT_EQ(s.getComponent<eng::Animator>()->state(), "Idle");
    const std::size_t before = fired.size();
    // At five rounds a second the gap is 0.2 s, so a burst under way would have fired within this
    // time. The pause has to end within the second after it.
    engine.runFor(0.28);
    EXPECT_TRUE(ai(s).paused());
    EXPECT_EQ(fired.size(), before);
    engine.runFor(1.0);
    EXPECT_FALSE(ai(s).paused());
    EXPECT_GT(fired.size(), before);
}

struct StillCase {
    const char* name;
    bool hide;  // else freeze the time scale
};

class StandsStill : public Arena, public ::testing::WithParamInterface<StillCase> {};

TEST_P(StandsStill, HiddenOrFrozenSoldiersNeitherMoveNorShoot) {
    // The walker is behind the wall and still on its way while the gunner has the player in the
    // open, so both movement and fire are going on when they are stopped.
    GameObject& walker = spawn({0.0f, 0.0f, 20.0f});
    GameObject& gunner = spawn({0.0f, 0.0f, -15.0f});
    engine.runFor(2.0);
    ASSERT_EQ(ai(walker).state(), AiState::Chase);
    ASSERT_EQ(ai(gunner).state(), AiState::Attack);
    ASSERT_FALSE(fired.empty());

    const auto stop = [&](bool on) {
        if (GetParam().hide) {
            walker.setActive(!on);
            gunner.setActive(!on);
        } else {
            engine.time().setTimeScale(on ? 0.0f : 1.0f);
        }
    };
    stop(true);
    const glm::vec3 at = walker.transform().position();
    const std::size_t shots = fired.size(), hits = dummy->hits.size();
    engine.runFor(3.0);
    EXPECT_EQ(walker.transform().position(), at);
    EXPECT_EQ(fired.size(), shots);
    EXPECT_EQ(dummy->hits.size(), hits);

    stop(false);
    engine.runFor(2.0);
    // More than one unit in two seconds shows that the walk picks up again by itself, with no new
    // order given.
    EXPECT_GT(glm::distance(walker.transform().position(), at), 1.0f);
    EXPECT_GT(fired.size(), shots);
}

INSTANTIATE_TEST_SUITE_P(Ways, StandsStill,
                         ::testing::Values(StillCase{"Hidden", true}, StillCase{"Frozen", false}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(Arena, ChosenTargetWinsOverThePlayer) {
    // 15 away from s, just as the player is, so distance favours neither.
    GameObject& opponent = spawn({15.0f, 0.0f, -15.0f}, {}, false);
    // Built on the Enemy side like s and moved over here; otherwise the rounds from s would cost
    // it nothing.
    health(opponent).team = Team::Player;
    SoldierDef def;
    def.reactionTime = 0.1f;
    GameObject& s = spawn({0.0f, 0.0f, -15.0f}, def, false);
    ai(s).setTarget(eng::Ref<GameObject>(opponent));
    ai(opponent).clearTarget();
    // Silenced because fired does not tell who shot: what is left in it came from s.
    ai(opponent).fireRate = 0.0f;
    engine.runFor(3.0);
    EXPECT_EQ(ai(s).target(), &opponent);
    EXPECT_LT(health(opponent).hitPoints, 100.0f);
    // Its own shots went to the opponent, none to the player.
    for (const Fired& f : fired) EXPECT_NE(f.shot.hit, player);
}

TEST_F(Arena, ASwitchedOffTargetMarkerHidesItsUnit) {
    // In the tests above the player is attacked without this component. Present but switched off,
    // it keeps the player from being a target although the line is open.
    auto& marker = player->addComponent<kit::AiTarget>();
    marker.setEnabled(false);
    GameObject& s = spawn({0.0f, 0.0f, -15.0f}, {}, false);
    engine.runFor(3.0);
    EXPECT_EQ(ai(s).state(), AiState::Idle);
    EXPECT_TRUE(fired.empty());

    marker.setEnabled(true);
    engine.runFor(3.0);
    EXPECT_EQ(ai(s).state(), AiState::Attack);
    EXPECT_FALSE(fired.empty());
}

TEST(SoldierTemplate, BuildsTheParts) {
    Engine e;
    SoldierDef def;
    def.hitPoints = 250.0f;
    def.speed = 5.0f;
    def.name = "Rook";
    GameObject& s = kit::buildSoldier(e, def);
    // def.name goes to the display name; the object itself keeps the template's fixed name.
    EXPECT_EQ(s.name(), "Soldier");
    EXPECT_EQ(s.tag(), "Enemy");
    EXPECT_EQ(s.layer(), kit::kSoldierLayer);
    const auto& h = *s.getComponent<SoldierHealth>();
    EXPECT_FLOAT_EQ(h.hitPoints, 250.0f);
    EXPECT_EQ(h.displayName, "Rook");
    EXPECT_EQ(h.team, Team::Enemy);
    const auto* agent = s.getComponent<eng::NavAgent>();
    ASSERT_NE(agent, nullptr);
    // The agent starts off: a soldier is placed first and its agent enabled afterwards, as the
    // fixture's spawn does.
    EXPECT_FALSE(agent->enabled());
    EXPECT_FLOAT_EQ(agent->speed, 5.0f);
    auto* marker = s.getComponentInChildren<kit::HudMarker>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->gameObject().name(), "HUDMarker");
    EXPECT_EQ(h.hudMarker.get(), marker);
    auto* renderer = s.getComponentInChildren<eng::Renderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->materials().size(), 2u);
    auto* head = s.transform().find("Head");
    ASSERT_NE(head, nullptr);
    const auto* box = head->gameObject().getComponent<kit::Hitbox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->part, kit::BodyPart::Head);
    EXPECT_FLOAT_EQ(box->multiplier, def.headShotMultiplier);
    EXPECT_NE(head->gameObject().getComponent<eng::SphereCollider>(), nullptr);
}

}  // namespace
