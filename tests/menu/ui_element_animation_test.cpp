/*
 * Drives the sliding and the pulsing of menu elements frame by frame on a bare engine with a fixed
 * step of 0.05 s, and checks where each one stands at chosen moments. State shared by whole
 * classes is reset before and after each test, so the tests do not depend on their order. A frame
 * is run after a component is set up and before its animation is asked for.
 */
#include <gtest/gtest.h>

#include "menu/UIElementAnimation.h"
#include "menu/UIElementScaleAnimation.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/rect.h"
#include "state/ClassWideState.h"

namespace {

class ElementAnimation : public ::testing::Test {
protected:
    ElementAnimation() {
        resetClassWideState();
        engine.log().setSink(eng::Log::silent());
        engine.setFrameTime(0.05);
    }
    ~ElementAnimation() override { resetClassWideState(); }

    eng::Engine engine;
};

TEST_F(ElementAnimation, ASlideLandsOnItsTargetAndTurnsBackFromWhereItIs) {
    eng::GameObject& o = engine.create("Element");
    auto& rect = o.addComponent<eng::ui::Rect>();
    rect.setAnchoredPosition({10.0f, 20.0f});
    auto& slide = o.addComponent<UIElementAnimation>();
    slide.targetPosition = 110.0f;
    slide.animationSpeed = 2.0f;  // half a second
    // This frame lets the slide record its starting X, the place it later returns to.
    engine.frame();
    EXPECT_EQ(slide.originalPosition, 10.0f);

    slide.startAnimation();
    engine.runFor(0.25);
    const float midway = rect.anchoredPosition().x;
    // 60 is halfway from 10 to 110, so at half the time a steady slide would stand right there.
    EXPECT_GT(midway, 60.0f);  // fast at first
    EXPECT_LT(midway, 110.0f);
    slide.returnAnimation();
    engine.frame();
    // Turning back mid-slide starts from the current X, with no jump to 110 first.
    EXPECT_LT(rect.anchoredPosition().x, midway);
    engine.runFor(0.6);
    EXPECT_EQ(rect.anchoredPosition(), glm::vec2(10.0f, 20.0f));
    EXPECT_TRUE(slide.finished);

    // The toggle goes out along X while not finished, and back once it is.
    slide.finished = false;
    slide.OnClickSomething();
    engine.runFor(0.6);
    EXPECT_EQ(rect.anchoredPosition().x, 110.0f);
    slide.OnClickSomething();
    engine.runFor(0.6);
    EXPECT_EQ(rect.anchoredPosition().x, 10.0f);
}

TEST_F(ElementAnimation, AnElementWithoutARectangleIsReportedNotFollowed) {
    auto& slide = engine.create("Bare").addComponent<UIElementAnimation>();
    engine.frame();
    slide.startAnimation();
    EXPECT_TRUE(engine.log().seen("Exception "));
    EXPECT_FALSE(slide.sliding());
}

TEST_F(ElementAnimation, AScaledElementPulsesWhileEnabledAndRestartsFromWhereItStopped) {
    eng::GameObject& o = engine.create("Pulse");
    auto& pulse = o.addComponent<UIElementScaleAnimation>();
    pulse.targetScale = glm::vec3(2.0f);
    pulse.animationSpeed = 4.0f;  // a quarter of a second a leg
    engine.frame();
    EXPECT_TRUE(pulse.status);
    engine.runFor(0.2);  // onto the target in a quarter of a second
    EXPECT_EQ(o.transform().localScale(), glm::vec3(2.0f));
    engine.runFor(0.3);
    EXPECT_EQ(o.transform().localScale(), glm::vec3(1.0f));

    engine.frame();
    const glm::vec3 stopped = o.transform().localScale();
    pulse.setEnabled(false);
    EXPECT_FALSE(pulse.routineCheck);
    // One second spans four legs, long enough for a pulse that had kept running to show itself.
    engine.runFor(1.0);
    EXPECT_EQ(o.transform().localScale(), stopped);
    pulse.setEnabled(true);
    engine.frame();
    EXPECT_TRUE(pulse.routineCheck);
    EXPECT_NE(o.transform().localScale(), stopped);
}

}  // namespace
