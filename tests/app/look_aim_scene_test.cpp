#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/session.h"
#include "mission/LookAtEnemy.h"
#include "mission/SelectTarget.h"
#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/engine/nav/nav_agent.h"
#include "platform/kits/soldier/soldier_ai.h"
#include "platform/kits/soldier/soldier_health.h"

namespace {

// The real first mission level, with the aim-assist option stored as given.
class LookAndAimScene : public ::testing::Test {
protected:
    void start(const std::string& aimAssist) {
        runner::Options o;
        o.store = ":memory:";
        o.quiet = true;
        o.sets = {"AIM_ASSIST=" + aimAssist};
        session = std::make_unique<runner::Session>(o);
        session->bootGameplay();
        for (int i = 0; i < 60 * 4; ++i) session->frame();  // the opening soldiers are out
    }
    eng::Engine& engine() { return session->engine(); }
    eng::GameObject& player() { return *engine().findWithTag("Player"); }
    eng::Transform& view() { return *player().transform().child(0); }

    // Turns the player to look just beside the first registered aim point of a live soldier,
    // and answers the degrees between the view and that point.
    eng::GameObject* faceBeside(float offsetDegrees) {
        SelectTarget* selector = SelectTarget::instance.get();
        if (!selector) return nullptr;
        for (const auto& p : selector->enemies) {
            auto* health = p ? p->getComponentInParent<kit::SoldierHealth>() : nullptr;
            if (!health || health->dead || !p->activeInHierarchy()) continue;
            // Held still, so the pull is measured on a target that stays put.
            if (auto* ai = health->gameObject().getComponent<kit::SoldierAI>()) ai->pause(1.0f);
            // Brought out in front of the player, clear of the houses it may still be in.
            if (auto* agent = health->gameObject().getComponent<eng::NavAgent>()) {
                agent->warp(player().transform().position() + glm::vec3(3.0f, 0.0f, 9.0f));
                engine().frame();
            }
            const glm::vec3 to = p->transform().position() - view().position();
            const float heading = glm::degrees(std::atan2(to.x, to.z)) + offsetDegrees;
            player().transform().setRotation(eng::math::angleAxis(heading, glm::vec3(0, 1, 0)));
            return p.get();
        }
        return nullptr;
    }
    float offCentre(const eng::GameObject& point) {
        const glm::vec3 to = point.transform().position() - view().position();
        glm::vec3 flat(to.x, 0.0f, to.z);
        glm::vec3 f = view().forward();
        f.y = 0.0f;
        return glm::degrees(std::acos(std::clamp(
            glm::dot(glm::normalize(flat), glm::normalize(f)), -1.0f, 1.0f)));
    }

    std::unique_ptr<runner::Session> session;
};

TEST_F(LookAndAimScene, StoredOptionOnPullsTheViewOntoASoldierNearTheCrosshair) {
    start("1");
    ASSERT_TRUE(LookAtEnemy::AimAssist_);
    eng::GameObject* point = faceBeside(2.0f);
    ASSERT_NE(point, nullptr);
    EXPECT_NEAR(offCentre(*point), 2.0f, 0.01f);
    for (int i = 0; i < 3; ++i) session->frame();
    EXPECT_EQ(SelectTarget::instance->target.get(), point);
    EXPECT_TRUE(LookAtEnemy::enemyCaptured);
    EXPECT_LT(offCentre(*point), 0.2f);
}

TEST_F(LookAndAimScene, StoredOptionOffLeavesTheViewAlone) {
    start("0");
    ASSERT_FALSE(LookAtEnemy::AimAssist_);
    eng::GameObject* point = faceBeside(2.0f);
    ASSERT_NE(point, nullptr);
    const glm::quat held = view().rotation();
    for (int i = 0; i < 3; ++i) session->frame();
    EXPECT_FALSE(LookAtEnemy::enemyCaptured);
    EXPECT_FALSE(SelectTarget::instance->target);
    EXPECT_LT(eng::math::angle(view().rotation(), held), 1e-3f);
}

}  // namespace
