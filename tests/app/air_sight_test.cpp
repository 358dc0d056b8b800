// The air pilot knows only what a person holding the phone knows: a unit behind the ground, or
// out of view beyond the radar's reach, is not there for it, and one that moves where nobody
// can see it is not followed. Flown in the real mission scene, against the same flight with
// the unit somewhere no sense reaches: the two must match exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/air_pilot.h"
#include "app/air_sight.h"
#include "app/session.h"
#include "platform/engine/anim/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/physics.h"
#include "platform/engine/transform.h"
#include "scenes/aircombat/mission_ui.h"
#include "scenes/maps/air_map_file.h"

namespace {

constexpr int kMission = 2;  // watch towers only: nothing fires back, nothing moves
constexpr const char* kSubject = "WatchTower_03";
// A place none of the pilot's senses reach: past the view's far end and the radar's square.
const glm::vec3 kNowhere{5000.0f, 0.0f, 5000.0f};

// Where a unit stands on the ground of the mission's map, or on the sea.
glm::vec3 onGround(float x, float z) {
    const scenes::AirMapFile& map = scenes::airMissionMap(kMission);
    const float sea = map.water && map.water->covers(x, z) ? map.water->level : -1000.0f;
    return {x, std::max(map.terrain.heightAt(x, z), sea), z};
}

// In view from the start, ahead and to the left; and to the right, behind the ridge (where the
// map's first and fourth towers stand).
const glm::vec3 kInTheOpen = onGround(-275.0f, -221.0f);
const glm::vec3 kBehindTheRidge = onGround(205.0f, -36.0f);
// Behind the aircraft, past the radar's 200 m.
const glm::vec3 kBehind = onGround(0.0f, -950.0f);

struct Flight {
    std::vector<glm::vec3> path;   // the aircraft, frame by frame
    bool seen = false;             // the subject was ever a contact in view
    std::size_t firstSeen = 0;     // the frame of the path it first was
    bool blipNear = false;         // a radar contact came up near where it stands
    bool blipNearBeforeSeen = false;
    glm::vec3 from{0.0f}, to{0.0f};
    glm::vec3 forward{0.0f};       // the aircraft's nose at the end
};

class AirSightTest : public ::testing::Test {
protected:
    void start() {
        runner::Options o;
        o.store = ":memory:";
        o.quiet = true;
        o.game = "aircombat";
        o.level = kMission;
        o.seed = 3;
        session = std::make_unique<runner::Session>(o);
        session->bootGameplay();
        pilot = std::make_unique<runner::AirPilot>(*session, 1.0, 1);
    }
    eng::Engine& engine() { return session->engine(); }
    eng::GameObject& find(const std::string& name) {
        eng::GameObject* o = engine().find(name, true);
        if (!o) throw std::runtime_error("no " + name);
        return *o;
    }

    // Only the subject stands on the field (or nowhere), with a ridge raised to the right of
    // the way in when asked: on the ground's layer, so it hides what is behind it as the
    // ground does.
    void field(std::optional<glm::vec3> subject, bool ridge) {
        float apart = 0.0f;
        for (const scenes::AirUnit& u : scenes::airMissionMap(kMission).units) {
            find(u.name).transform().setPosition(kNowhere + glm::vec3(0.0f, 0.0f, apart));
            apart += 40.0f;
        }
        find(kSubject).transform().setPosition(subject.value_or(kNowhere));
        if (!ridge) return;
        auto& wall = engine().create("Ridge");
        wall.setTag("Terrain");
        wall.setLayer(scenes::kAirTerrainLayer);
        wall.transform().setPosition({150.0f, 100.0f, -450.0f});
        wall.addComponent<eng::BoxCollider>(glm::vec3(500.0f, 300.0f, 20.0f));
    }
    void frame() {
        pilot->think();
        session->frame();
    }
    // Through the calibration, the tutorial card and the count-down, as the pilot taps them.
    void untilTheHud() {
        for (double t = 0.0; t < 30.0 && !hudUp(); t += engine().frameTime()) frame();
        ASSERT_TRUE(hudUp());
    }
    bool hudUp() {
        const eng::GameObject* hud = engine().find(scenes::aircombat::ui::Hud);
        return hud && hud->activeInHierarchy();
    }
    eng::GameObject& aircraft() { return *engine().findWithTag("Player"); }
    // Flies on, noting the path and what the pilot knows of the subject.
    void flyFor(double seconds, Flight& f) {
        const std::uint64_t subject = find(kSubject).id();
        for (double t = 0.0; t < seconds; t += engine().frameTime()) {
            frame();
            f.path.push_back(aircraft().transform().position());
            const glm::vec3 at = find(kSubject).transform().position();
            for (const runner::AirSight::Contact& c : pilot->sight().contacts()) {
                if (c.body == subject && !f.seen) {
                    f.seen = true;
                    f.firstSeen = f.path.size() - 1;
                }
                const glm::vec2 off(c.position.x - at.x, c.position.z - at.z);
                if (!c.seen() && glm::length(off) < 60.0f) {
                    f.blipNear = true;
                    if (!f.seen) f.blipNearBeforeSeen = true;
                }
            }
        }
        f.forward = aircraft().transform().forward();
    }
    Flight fly(std::optional<glm::vec3> subject, bool ridge, double seconds = 3.0) {
        start();
        field(subject, ridge);
        Flight f;
        untilTheHud();
        f.from = aircraft().transform().position();
        flyFor(seconds, f);
        f.to = aircraft().transform().position();
        return f;
    }
    // The ground (or the ridge) lies between the view and the subject's middle.
    bool hiddenFromView(glm::vec3 at) {
        const glm::vec3 eye = eng::Camera::main(engine())->transform().position();
        const glm::vec3 middle = at + glm::vec3(0.0f, 8.0f, 0.0f);
        return engine().service<eng::Physics>()
            .raycast(eye, glm::normalize(middle - eye), glm::distance(eye, middle),
                     1u << scenes::kAirTerrainLayer)
            .has_value();
    }

    std::unique_ptr<runner::Session> session;
    std::unique_ptr<runner::AirPilot> pilot;
};

float offNose(const Flight& f, glm::vec3 at) {
    const glm::vec2 nose = glm::normalize(glm::vec2(f.forward.x, f.forward.z));
    const glm::vec2 to = glm::normalize(glm::vec2(at.x - f.to.x, at.z - f.to.z));
    return glm::degrees(std::acos(std::clamp(glm::dot(nose, to), -1.0f, 1.0f)));
}

// The first `frames` of two flights (all of them by default) are one and the same.
void expectSamePath(const Flight& a, const Flight& b, std::size_t frames = 0) {
    ASSERT_EQ(a.path.size(), b.path.size());
    if (frames == 0) frames = a.path.size();
    float apart = 0.0f;
    for (std::size_t i = 0; i < frames; ++i) apart = std::max(apart, glm::distance(a.path[i], b.path[i]));
    EXPECT_LT(apart, 1e-4f) << "the pilot flew otherwise for a unit it cannot know of";
}

// The one in the open is seen and flown to: what the other cases leave out is not the pilot
// ignoring everything.
TEST_F(AirSightTest, ATowerInTheOpenIsSeenAndFlownTo) {
    const Flight f = fly(kInTheOpen, true);
    EXPECT_TRUE(f.seen);
    EXPECT_LT(glm::distance(f.to, kInTheOpen), glm::distance(f.from, kInTheOpen) - 60.0f);
    EXPECT_LT(offNose(f, kInTheOpen), 10.0f);
}

TEST_F(AirSightTest, ATowerBehindTheGroundIsNotKnown) {
    const Flight without = fly(std::nullopt, true);
    const Flight with = fly(kBehindTheRidge, true);
    EXPECT_FALSE(with.seen);
    EXPECT_FALSE(with.blipNear);
    expectSamePath(with, without);
    // The ridge does hide it from the view.
    start();
    field(kBehindTheRidge, true);
    untilTheHud();
    EXPECT_TRUE(hiddenFromView(kBehindTheRidge));
}

// Behind the aircraft and past the radar's reach there is nothing to go on: the pilot flies as
// if the tower were not there until its look round brings it into view.
TEST_F(AirSightTest, ATowerOutOfViewBeyondTheRadarIsNotKnownUntilLookedAt) {
    const Flight without = fly(std::nullopt, false, 6.0);
    const Flight with = fly(kBehind, false, 6.0);
    ASSERT_TRUE(with.seen) << "a look round finds it";
    ASSERT_GT(with.firstSeen, 30u) << "not at once";
    EXPECT_FALSE(with.blipNearBeforeSeen);
    expectSamePath(with, without, with.firstSeen);
    // Once seen, it is flown to.
    EXPECT_LT(glm::distance(with.to, kBehind), glm::distance(without.to, kBehind) - 30.0f);
}

// The tower seen ahead is moved behind the ridge while the pilot flies to it: a person sees it
// gone from its place and cannot tell where it went, so the pilot flies on just as when it is
// moved past every sense.
TEST_F(AirSightTest, ATowerMovedWhereNoSenseReachesIsNotFollowed) {
    Flight there[2];
    for (int hidden = 0; hidden < 2; ++hidden) {
        start();
        field(kInTheOpen, true);
        untilTheHud();
        Flight& f = there[hidden];
        flyFor(2.0, f);
        ASSERT_TRUE(f.seen) << "it was seen before it went";
        find(kSubject).transform().setPosition(hidden ? kBehindTheRidge : kNowhere);
        f = Flight{};
        flyFor(4.0, f);
    }
    EXPECT_FALSE(there[1].seen);
    expectSamePath(there[1], there[0]);
}

}  // namespace
