/*
 * Checks two kinds of aiming help by placing targets at known angles and reading the resulting
 * rotation. In the first, aim points register with a selector, which picks the one nearest the
 * centre of view, and a pull on the same rig turns toward it unless a fast swipe or the setting
 * prevents it. In the second, a ray from the view meets a soldier's bound, reddens the crosshair
 * and slerps the view onto that soldier's aim point. Both obey the same static setting.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "mission/AimAssist.h"
#include "mission/AimAssistTarget.h"
#include "mission/LookAtEnemy.h"
#include "mission/SelectTarget.h"
#include "mission/SmoothMouseLook.h"
#include "platform/engine/math.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/ui/image.h"
#include "platform/kits/fps/fps_player.h"
#include "platform/kits/soldier/hitbox.h"
#include "platform/kits/soldier/soldier_health.h"
#include "tests/mission/fixture.h"

namespace {

const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

// Degrees around the vertical: 0 along +Z and positive toward +X, because X is the first argument
// of atan2.
float yawOf(const eng::Transform& t) {
    const glm::vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}
// Degrees above the horizon, negative below it. Taking asin of Y relies on forward() having unit
// length.
float pitchOf(const eng::Transform& t) { return glm::degrees(std::asin(t.forward().y)); }
// The inverse of yawOf: at(90, 10) lies at about (10, 0, 0). The distance is measured on the
// ground plane, so a height tilts the direction without changing its yaw.
glm::vec3 at(float yawDegrees, float distance, float height = 0.0f) {
    const float r = glm::radians(yawDegrees);
    return {std::sin(r) * distance, height, std::cos(r) * distance};
}

// The player's rig at the origin looking along +Z: selector and pull side by side, the look
// controller whose swipe the pull reads.
class Aim : public fixture::Mission {
protected:
    Aim() {
        auto batch = engine.batch();
        rig = &engine.create("Rig");
        look = &rig->addComponent<SmoothMouseLook>();
        selector = &rig->addComponent<SelectTarget>();
        // Taken as a cosine, 0.9 is about 26 degrees: a point 20 degrees off falls inside the cone
        // and one at 30 degrees outside.
        selector->AimDirection = 0.9f;
        pull = &rig->addComponent<LookAtEnemy>();
        pull->sml = *look;
    }

    eng::GameObject& point(glm::vec3 where, bool head) {
        // The batch covers the creation, the position and the head flag, so the point is complete
        // when the batch ends.
        auto batch = engine.batch();
        auto& p = engine.create(head ? "Head" : "Body");
        p.transform().setPosition(where);
        p.addComponent<AimAssistTarget>().isHead = head;
        return p;
    }

    eng::GameObject* rig = nullptr;
    SmoothMouseLook* look = nullptr;
    SelectTarget* selector = nullptr;
    LookAtEnemy* pull = nullptr;
};

TEST_F(Aim, SelectorPicksThePointNearestTheCentreOfView) {
    struct Case {
        std::vector<std::pair<glm::vec3, bool>> points;
        int expected;  // index into points, -1 for none
    };
    // Angle decides, not distance: in the second case the point 4 degrees off at 50 units beats
    // the one 8 degrees off at 10 units.
    const Case cases[] = {
        {{{at(20.0f, 10.0f), false}, {at(3.0f, 10.0f), true}, {at(-5.0f, 30.0f), false}}, 1},
        {{{at(8.0f, 10.0f), false}, {at(4.0f, 50.0f), false}}, 1},
        {{{at(30.0f, 10.0f), true}, {at(180.0f, 10.0f), false}}, -1},  // none within the cone
        {{{glm::vec3(0.0f), false}}, -1},  // on the selector itself: no direction at all
    };
    // The rig is not turned back between cases, so a pull in one can shift the view that the next
    // starts from. Leave room for a few degrees when adding points near the edge of the cone.
    for (const Case& c : cases) {
        std::vector<eng::GameObject*> made;
        for (const auto& [where, head] : c.points) made.push_back(&point(where, head));
        engine.runFrames(2);
        SCOPED_TRACE(c.expected);
        if (c.expected < 0) {
            EXPECT_FALSE(selector->target);
            EXPECT_FALSE(pull->enemy);
        } else {
            eng::GameObject* want = made[static_cast<std::size_t>(c.expected)];
            EXPECT_EQ(selector->target.get(), want);
            EXPECT_EQ(pull->enemy.get(), want);
            // Body points are followed sideways alone, while head points also allow pitch, so this
            // flag is the opposite of the head flag.
            EXPECT_EQ(pull->horizontalAssist, !c.points[static_cast<std::size_t>(c.expected)].second);
            // Despite its name this value grows toward the centre of view, so a picked point has
            // at least the cone's own limit.
            EXPECT_GE(selector->smallestAngle, selector->AimDirection);
        }
        for (auto* p : made) engine.destroy(*p);
        // A frame after the destroys clears these points out before the next case adds its own.
        engine.runFrames(1);
    }
    // Gone points drop out, and an empty list leaves nothing selected.
    EXPECT_TRUE(selector->enemies.empty());
    selector->selectTargetMethod();
    EXPECT_FALSE(selector->target);
}

TEST_F(Aim, PointsThatStartBeforeTheSelectorAndDeadSoldiers) {
    // The fixture's rig already carries a selector. The reset makes registration behave as if none
    // had started, so the point has to wait in pending.
    SelectTarget::reset();
    SelectTarget::registerPoint(engine.create("Early"));
    EXPECT_EQ(SelectTarget::pending.size(), 1u);

    fixture::resetRun();
    auto& soldier = kit::buildSoldier(engine);
    auto& head = engine.create("AimHead", soldier);
    head.addComponent<AimAssistTarget>().isHead = true;
    auto& selectorObject = engine.create("Selector");
    auto& late = selectorObject.addComponent<SelectTarget>();
    engine.runFrames(1);
    // A count of one also shows that the early point did not outlive the reset of the run.
    ASSERT_EQ(late.enemies.size(), 1u);
    EXPECT_EQ(late.enemies[0].get(), &head);

    // The kill itself takes the head out of the list; no frame runs before the check.
    soldier.getComponent<kit::SoldierHealth>()->kill();
    EXPECT_TRUE(late.enemies.empty());
}

TEST_F(Aim, PullTurnsTheRigWithinTheConeAtTheLookSpeed) {
    auto& body = point(at(5.0f, 10.0f, 0.0f), false);
    engine.runFrames(1);  // selection and the first pull
    // At 10 units the pull reaches about 8.57 degrees off centre, so the point at 5 degrees is
    // within it.
    EXPECT_NEAR(pull->maxAngle, 600.0f / 70.0f, 1e-3f);
    EXPECT_TRUE(LookAtEnemy::enemyCaptured);
    // The largest turn one frame allows. The first frame uses it in full, and three more must
    // cover the rest of the 5 degrees and stop there without overshooting.
    const float perFrame = pull->lookSpeed * static_cast<float>(engine.frameTime());
    EXPECT_NEAR(yawOf(rig->transform()), perFrame, 0.01f);
    engine.runFrames(3);
    EXPECT_NEAR(yawOf(rig->transform()), 5.0f, 0.01f);
    (void)body;
}

TEST_F(Aim, BodyPointsKeepThePitchHeadsAreLeanedOnto) {
    look->setEnabled(false);  // the rig turns by the pull alone
    rig->transform().setRotation(eng::math::angleAxis(-10.0f, glm::vec3(1, 0, 0)));  // 10 up
    // 10 units times the tangent of 10 degrees is about 1.76, so the point sits at the pitch the
    // rig already has and is just 4 degrees to the side.
    auto& body = point(at(4.0f, 10.0f, 1.76f), false);
    engine.runFrames(30);
    EXPECT_NEAR(yawOf(rig->transform()), 4.0f, 0.05f);
    EXPECT_NEAR(pitchOf(rig->transform()), 10.0f, 0.05f);

    engine.destroy(body);
    pull->canLean = true;
    // Back to looking level along +Z, so that any pitch measured below comes from leaning onto the
    // head.
    rig->transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto& head = point(at(-3.0f, 10.0f, -0.5f), true);
    engine.runFrames(20);
    EXPECT_EQ(pull->enemy.get(), &head);
    EXPECT_FALSE(pull->horizontalAssist);
    EXPECT_NEAR(yawOf(rig->transform()), -3.0f, 0.05f);
    // The head is half a unit down at 10 units, about -2.9 degrees. A sideways pull alone would
    // have left the pitch at 0.
    EXPECT_NEAR(pitchOf(rig->transform()), glm::degrees(std::atan2(-0.5f, 10.0f)), 0.05f);
}

TEST_F(Aim, FastSwipeOrTheSettingOffReleasesTheTarget) {
    point(at(6.0f, 10.0f), false);
    engine.runFrames(1);
    ASSERT_TRUE(LookAtEnemy::enemyCaptured);
    // The look writes its deltas each frame; hold a fast swipe in place of it.
    look->setEnabled(false);
    look->horizontalDelta = 2.0f;
    const float before = yawOf(rig->transform());
    engine.runFrames(1);
    EXPECT_FALSE(LookAtEnemy::enemyCaptured);
    // Exact equality is meant: a released target must not turn the rig even slightly.
    EXPECT_EQ(yawOf(rig->transform()), before);

    // With the swipe back at rest, the setting is the one thing left that can hold the pull off.
    look->horizontalDelta = 0.0f;
    LookAtEnemy::AimAssist_ = false;
    engine.runFrames(5);
    EXPECT_FALSE(LookAtEnemy::enemyCaptured);
    EXPECT_EQ(yawOf(rig->transform()), before);
}

// The view at eye height looking along +Z, a soldier ahead with its aim point above its bound.
class RayAssist : public fixture::Mission {
protected:
    RayAssist() {
        auto batch = engine.batch();
        auto& player = engine.create("Player");
        fps = &player.addComponent<kit::FPSPlayer>();
        crosshair = &engine.create("Crosshair").addComponent<eng::ui::Image>("cross");
        fps->crosshair = *crosshair;
        view = &engine.create("View", player);
        assist = &view->addComponent<AimAssist>();
        assist->player = *fps;
    }

    // team: the soldier's side; aimPoint: build the aim point under the first child.
    eng::GameObject& soldier(kit::Team team, bool aimPoint = true, eng::GameObject* parent = nullptr,
                             glm::vec3 at = {0.0f, 0.0f, 10.0f}) {
        auto batch = engine.batch();
        auto& root = parent ? engine.create("Soldier", *parent) : engine.create("Soldier");
        root.transform().setPosition(at);
        root.addComponent<kit::SoldierHealth>().team = team;
        auto& rigObject = engine.create("Rig", root);
        if (aimPoint) {
            auto& p = engine.create("AimPoint", rigObject);
            // Off to the side and up from the soldier's root, so the ray straight ahead meets the
            // bound and the view still has to turn.
            p.transform().setLocalPosition({0.6f, 0.8f, 0.0f});
        }
        auto& bound = engine.create("Bound", root);
        bound.setTag("AimAssistBound");
        bound.addComponent<eng::BoxCollider>(glm::vec3(2.0f));
        bound.addComponent<kit::Hitbox>();
        return root;
    }

    kit::FPSPlayer* fps = nullptr;
    eng::ui::Image* crosshair = nullptr;
    eng::GameObject* view = nullptr;
    AimAssist* assist = nullptr;
};

TEST_F(RayAssist, EnemyBoundTurnsTheCrosshairRedAndSlerpsOntoTheAimPoint) {
    soldier(kit::Team::Enemy);
    engine.runFrames(1);
    EXPECT_EQ(crosshair->color(), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(assist->slerping());
    engine.runFrames(70);
    // For a soldier at z = 10 this is the direction from the origin to the aim point. Looking
    // straight ahead gives a dot product of about 0.995, while the limit below allows roughly a
    // quarter of a degree.
    const glm::vec3 want = glm::normalize(glm::vec3(0.6f, 0.8f, 10.0f));
    EXPECT_GT(glm::dot(view->transform().forward(), want), 0.99999f);
}

// Soldiers sit under one parent object in the scenes: the slerp goes to the aim point of the
// soldier the ray met, not to that of the parent's first soldier.
TEST_F(RayAssist, SlerpsOntoTheSoldierMetAmongOthersUnderOneParent) {
    auto& group = engine.create("Enemies_Parent");
    // Created first but 20 units to the side, out of the ray's path. Searching from the shared
    // parent would find this one's aim point first.
    soldier(kit::Team::Enemy, true, &group, {-20.0f, 0.0f, 10.0f});
    soldier(kit::Team::Enemy, true, &group);
    engine.runFrames(71);
    const glm::vec3 want = glm::normalize(glm::vec3(0.6f, 0.8f, 10.0f));
    EXPECT_GT(glm::dot(view->transform().forward(), want), 0.99999f);
}

TEST_F(RayAssist, TouchingTheLookAreaStopsTheSlerp) {
    soldier(kit::Team::Enemy);
    engine.runFrames(10);
    ASSERT_TRUE(assist->slerping());
    // The axis keeps this value for the rest of the test, so the touch lasts through the later
    // frames too.
    engine.input().setAxis("Mouse X", 0.3f);
    engine.runFrames(1);
    const glm::quat held = view->transform().rotation();
    EXPECT_FALSE(assist->slerping());
    engine.runFrames(5);
    // Each frame the ray may start a slerp again; the thumb on the glass stops it at once.
    EXPECT_EQ(view->transform().rotation(), held);
}

TEST_F(RayAssist, TeammatesBrokenSoldiersAndTheSettingOffDoNothing) {
    struct Case {
        kit::Team team;
        bool aimPoint;
        bool setting;
    };
    // Each case breaks one condition: the side, the presence of an aim point, or the setting.
    for (const Case c : {Case{kit::Team::Player, true, true}, Case{kit::Team::Enemy, false, true},
                         Case{kit::Team::Enemy, true, false}}) {
        LookAtEnemy::AimAssist_ = c.setting;
        auto& s = soldier(c.team, c.aimPoint);
        engine.runFrames(10);
        EXPECT_FALSE(assist->slerping());
        EXPECT_NE(crosshair->color(), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
        EXPECT_EQ(view->transform().rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        engine.destroy(s);
        // The old soldier has to be gone before the next is built at the same spot, or the ray
        // could meet it instead.
        engine.runFrames(1);
    }
}

}  // namespace
