/*
 * Checks how screen size, frame rate and quality level are chosen for a device, and when the
 * next-level button is hidden. The two pure rules are called directly with boundary values; the
 * rest is seen by bringing the component up in an engine and reading back the device and the log.
 * The run counter is static, outlives a component and decides whether a later one applies
 * anything, so the fixture resets such state before and after a test to keep results independent
 * of test order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/TurnOffBtn.h"
#include "menu/ZorvResolutionManager.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "state/ClassWideState.h"
#include "state/PrefKeys.h"

namespace {

class Resolution : public ::testing::Test {
protected:
    Resolution() {
        resetClassWideState();
        engine.log().setSink(eng::Log::silent());
    }
    ~Resolution() override { resetClassWideState(); }

    // Device values must be set before this call, because the component reads them while coming
    // up. A second call on the same engine stands for a later scene, since the static count
    // carries over.
    ZorvResolutionManager& bringUp() {
        auto& manager = engine.create("Resolution").addComponent<ZorvResolutionManager>();
        engine.frame();
        return manager;
    }
    eng::Device& device() { return engine.service<eng::Device>(); }

    eng::Engine engine;
};

TEST_F(Resolution, WideScreensGet720pNarrowerOnesShrinkBy155Truncated) {
    struct Case {
        int width, height;
        ZorvResolutionManager::Size expected;
    };
    // Width alone decides: 1301 gives 1280x720, while 1300x731 divides to 838.7x471.6 and is cut
    // to 838x471. The portrait 1080x1920 therefore shrinks too, although its height is above the
    // limit.
    const Case cases[] = {
        {1920, 1080, {1280, 720}}, {1440, 900, {1280, 720}}, {1301, 700, {1280, 720}},
        {1300, 731, {838, 471}},   {1080, 1920, {696, 1238}},
        // Exact multiples of 1.55 must not lose a pixel to rounding.
        {1085, 620, {700, 400}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZorvResolutionManager::resolutionFor(c.width, c.height), c.expected)
            << c.width << "x" << c.height;
}

TEST_F(Resolution, QualityIsLowestUpTo2200MbElseHighest) {
    const std::pair<int, int> cases[] = {{512, 0}, {2200, 0}, {2201, 2}, {4096, 2}};
    for (const auto& [mb, quality] : cases)
        EXPECT_EQ(ZorvResolutionManager::qualityFor(mb), quality) << mb;
}

TEST_F(Resolution, FirstSceneOfTheRunAppliesItAndSaysSo) {
    device().setSystemMemoryMB(2000);
    device().setQualityLevel(1);
    device().setResolutions({{1920, 1080, 60}, {1280, 720, 60}, {854, 480, 60}});
    device().setResolution(1920, 1080, false);
    bringUp();

    EXPECT_EQ(ZorvResolutionManager::count, 1);
    EXPECT_EQ(device().targetFrameRate(), 40);
    EXPECT_EQ(device().screenWidth(), 1280);
    EXPECT_EQ(device().screenHeight(), 720);
    EXPECT_TRUE(device().fullScreen());
    EXPECT_EQ(device().qualityLevel(), 0);
    const std::vector<std::string> said = {"System Memory: 2000", "Dected screen width is :1920",
                                           "supported res lenght :3"};
    EXPECT_EQ(engine.log().lines(), said);
}

// A later scene only counts and logs: the screen is not shrunk a second time.
TEST_F(Resolution, LaterScenesLeaveTheScreenAlone) {
    bringUp();
    ASSERT_EQ(device().screenWidth(), 1280);
    // 60 and 1 differ from what the first bring-up applied (40, and quality 2 for 4096 MB), so a
    // second application would show up in the checks below.
    device().setTargetFrameRate(60);
    device().setQualityLevel(1);
    engine.log().clear();

    bringUp();
    EXPECT_EQ(ZorvResolutionManager::count, 2);
    EXPECT_EQ(device().screenWidth(), 1280);
    EXPECT_EQ(device().targetFrameRate(), 60);
    EXPECT_EQ(device().qualityLevel(), 1);
    EXPECT_EQ(engine.log().lines(), std::vector<std::string>{"System Memory: 4096"});
}

// A result panel with a next-level button carrying the rule.
TEST_F(Resolution, NextButtonGoesOnlyOnTheLastLevelEachTimeItComesUp) {
    for (const int level : {18, 19}) {
        SCOPED_TRACE(level);
        engine.prefs().setInt(keys::LevelSelected, level);
        eng::GameObject* panel = nullptr;
        eng::GameObject* next = nullptr;
        {
            // The panel is hidden while the button is wired, so BtnToTurnOff is already set when
            // the first activation runs the rule.
            auto batch = engine.batch();
            panel = &engine.create("LevelComplete");
            panel->setActive(false);
            next = &engine.create("Next", *panel);
            next->addComponent<TurnOffBtn>().BtnToTurnOff = *next;
        }
        panel->setActive(true);
        EXPECT_EQ(next->activeSelf(), level != 19);
        // Shown again by something else: the rule holds again.
        panel->setActive(false);
        // Under a hidden panel the button stays inactive in the hierarchy, so the rule runs again
        // only when the panel returns.
        next->setActive(true);
        panel->setActive(true);
        EXPECT_EQ(next->activeInHierarchy(), level != 19);
        engine.destroy(panel);
        engine.frame();
    }
}

}  // namespace
