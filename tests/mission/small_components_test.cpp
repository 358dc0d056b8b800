/*
 * Steps two small components through a hand-driven engine and reads the outcome from the log lines
 * or from a collider's enabled flag. The fixture resets the class-wide state before and after each
 * test, so nothing kept there leaks between them, and sends the log to a silent sink while lines()
 * still returns what was said.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mission/EdgeClimbTriggerActivate.h"
#include "mission/JoysticInputs.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/rigidbody.h"
#include "state/ClassWideState.h"

namespace {

class SmallComponents : public ::testing::Test {
protected:
    SmallComponents() {
        resetClassWideState();
        engine.log().setSink(eng::Log::silent());
    }
    ~SmallComponents() override { resetClassWideState(); }
    eng::Engine engine;
};

TEST_F(SmallComponents, StickLogSaysBothAxesEveryFrame) {
    engine.create("Player").addComponent<JoysticInputs>();
    engine.input().setAxis("Vertical", 0.5f);
    engine.input().setAxis("Horizontal", -1.0f);
    engine.frame();
    engine.input().setAxis("Vertical", 0.0f);
    engine.frame();
    // An axis keeps its value until it is set again, so the second frame repeats Horizontal -1
    // although only Vertical changed.
    const std::vector<std::string> said = {
        "joyStic Input Value Vertical0.5", "joyStic Input Value Horizontal-1",
        "joyStic Input Value Vertical0",   "joyStic Input Value Horizontal-1"};
    EXPECT_EQ(engine.log().lines(), said);
}

TEST_F(SmallComponents, ReachingTheEdgeSwitchesTheClimbVolumeOn) {
    eng::BoxCollider* volume = nullptr;
    eng::GameObject* walker = nullptr;
    {
        // The inner scope ends the batch before the first frame, with triggerToActivate already
        // set.
        auto batch = engine.batch();
        auto& climb = engine.create("ClimbVolume");
        // Three units up, so the walker's 0.5 sphere at the origin meets the edge's box and not
        // this one.
        climb.transform().setPosition({0.0f, 3.0f, 0.0f});
        volume = &climb.addComponent<eng::BoxCollider>(glm::vec3(2.0f));
        volume->setTrigger(true);
        volume->setEnabled(false);
        auto& edge = engine.create("Edge");
        edge.addComponent<eng::BoxCollider>(glm::vec3(2.0f)).setTrigger(true);
        edge.addComponent<EdgeClimbTriggerActivate>().triggerToActivate = *volume;
        walker = &engine.create("Walker");
        walker->transform().setPosition({10.0f, 0.0f, 0.0f});
        walker->addComponent<eng::Rigidbody>().setKinematic(true);
        walker->addComponent<eng::SphereCollider>(0.5f);
    }
    engine.frame(0.1);
    EXPECT_FALSE(volume->enabled()) << "nothing at the edge yet";
    walker->transform().setPosition({0.0f, 0.0f, 0.0f});
    engine.frame(0.1);
    EXPECT_TRUE(volume->enabled());
}

}  // namespace
