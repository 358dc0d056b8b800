/*
 * Drives the scene changes of the game's shell in simulated time: splash and consent, loading
 * screens, small timed helpers, and the overlay whose end picks the next panel or scene. The tests
 * load a scene, run frames, press buttons by path, and then compare the active scene, stored
 * preferences and log with what is expected. Timing checks measure from a recorded start and allow
 * a few frames at 60 per second. Many decisions pass through static flags and singletons, so the
 * fixtures reset that state, and tests that loop over cases on one engine clear whatever a case
 * leaves behind.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "menu/LevelLoad.h"
#include "menu/Level_Loader.h"
#include "menu/Loading.h"
#include "menu/RestartLevel.h"
#include "menu/SceneLoad.h"
#include "menu/SplashScreen.h"
#include "menu/TestScriptForLoading.h"
#include "menu/SplashManager.h"
#include "menu/UIManager.h"
#include "menu/showAD.h"
#include "menu/splashPanelSet.h"
#include "mission/InGameUIManager.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "scenes/splash_scene.h"
#include "scenes/tables/links.h"
#include "state/ClassWideState.h"
#include "state/GameModes.h"
#include "state/LevelAndModeHandler.h"
#include "state/PrefKeys.h"
#include "tests/mission/level_fixture.h"

namespace {

constexpr const char* kAccept = "Canvas/Splash/Consent/Accept";
constexpr const char* kDecline = "Canvas/Splash/Consent/Decline";

// Scene 0 is the real splash; the rest are empty, with the air-combat names after them.
eng::BuildList flowScenes() {
    // The position in this list is the build index: Splash is 0, Scene1 to Scene9 sit at 1 to 9,
    // Level01 is 10 and Level07 is 11. Tests rely on the number in a scene's name matching its
    // index, so new entries belong at the end.
    eng::BuildList list;
    list.add("Splash", scenes::buildSplashScene);
    for (int i = 1; i < 10; ++i) list.add("Scene" + std::to_string(i), [](eng::Engine&) {});
    list.add("Level01", [](eng::Engine&) {});
    list.add("Level07", [](eng::Engine&) {});
    return list;
}

class Flow : public ::testing::Test {
protected:
    // The build list has to be in place before a test calls load(), which picks scenes by index.
    Flow() {
        resetClassWideState();
        engine.log().setSink(eng::Log::silent());
        engine.setBuildList(flowScenes());
    }
    ~Flow() override { resetClassWideState(); }

    eng::Device& device() { return engine.service<eng::Device>(); }
    // Applies the request at once, so the new scene is active on return without a frame having to
    // be run for it.
    void load(int index) {
        engine.loadScene(index);
        engine.applyPendingLoad();
    }
    // The lookup does not ask for inactive objects, so a button has to be showing before it can be
    // tapped. A failed ASSERT leaves this helper but not the calling test, which carries on with
    // its next statement.
    void tap(const char* path) {
        eng::GameObject* o = engine.find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->getComponent<eng::ui::Button>()->click()) << path;
    }
    bool shown(const char* path) const {
        // Passing true lets the search reach hidden objects as well, so a panel that is switched
        // off can be told apart by its state. A path that finds nothing also reads as not shown.
        const eng::GameObject* o = engine.find(path, true);
        return o && o->activeInHierarchy();
    }
    double now() const { return engine.time().realtimeSinceStartup(); }
    // Frames until the scene changes or the time runs out; the time it changed, if it did.
    std::optional<double> runUntilSceneLeaves(double seconds) {
        const int scene = engine.activeSceneIndex();
        const double end = now() + seconds;
        // Zero seconds runs no frame at all. Leaving is judged by index, so a reload of the same
        // scene does not count; the restart check further down uses the load counter instead.
        while (now() < end) {
            engine.frame();
            if (engine.activeSceneIndex() != scene) return now();
        }
        return std::nullopt;
    }

    eng::Engine engine;
};

TEST_F(Flow, SplashShowsTheLoadAsAShareOfWhatTheEngineReportsBeforeActivation) {
    load(modes::SplashScene);
    engine.frame(0.1125);  // the menu's load starts
    // A background load takes 0.25 s, so 0.1125 s is 45% of it. The engine reports that as 0.405,
    // because it stops at 0.9 until activation is allowed; dividing by 0.9 gives back the 0.45
    // that the text and slider show.
    engine.frame(0.1125);  // 0.405 of the engine's 0.9
    EXPECT_EQ(engine.find("Canvas/Splash/Starting/LoadingText", true)->getComponent<eng::ui::Text>()->text(),
              "45%");
    EXPECT_FLOAT_EQ(
        engine.find("Canvas/Splash/Starting/LoadingSlider", true)->getComponent<eng::ui::Slider>()->value(),
        0.45f);
    EXPECT_EQ(device().sleepTimeout(), eng::Device::kNeverSleep);
}

// The menu comes in 4 s after it is ready, and never before the consent was answered: a
// returning player's stored choice changes neither what the splash shows nor the wait.
TEST_F(Flow, SplashLetsTheMenuInOnlyAfterFourSecondsAndTheConsent) {
    struct Case {
        double answerAt;  // seconds after the splash came up; < 0: never
        int stored;       // "ACCEPTED" from an earlier launch; < 0: absent
        const char* button;
    };
    // The cases are an early accept with nothing stored, an early decline over a stored accept, an
    // answer long after the four seconds have passed, and no answer at all.
    for (const Case c : {Case{1.0, -1, kAccept}, Case{1.0, 1, kDecline}, Case{10.0, 1, kAccept},
                         Case{-1.0, 1, kAccept}}) {
        // The cases share one engine, so statics and preferences from the previous case are wiped
        // before the splash is loaded again.
        resetClassWideState();
        engine.prefs().deleteAll();
        if (c.stored >= 0) engine.prefs().setInt(keys::Accepted, c.stored);
        load(modes::SplashScene);
        const double start = now();
        engine.frame();
        EXPECT_TRUE(shown("Canvas/Splash/Consent"));
        EXPECT_TRUE(shown("Canvas/Splash/Starting")) << "shown as the splash comes up";
        const SplashManager* splash = engine.find("Canvas")->getComponent<SplashManager>();

        std::optional<double> readyAt, leftAt;
        bool answered = false;
        while (now() - start < 30.0 && !leftAt) {
            // The button may be tapped once only: the consent panel disappears with the answer,
            // and tap() would then no longer find it.
            if (!answered && c.answerAt >= 0.0 && now() - start >= c.answerAt) {
                tap(c.button);
                answered = true;
                EXPECT_FALSE(shown("Canvas/Splash/Consent"));
            }
            engine.frame();
            // The scene has to be checked first. Once the menu is active the splash scene is gone,
            // and the splash pointer with it, so menuLoad() may be read only in the other branch.
            if (engine.activeSceneIndex() == modes::MenuScene) leftAt = now();
            else if (!readyAt && splash->menuLoad() && splash->menuLoad()->progress() >= 0.9f)
                readyAt = now();
        }
        ASSERT_TRUE(readyAt) << c.answerAt;
        if (c.answerAt < 0.0) {
            EXPECT_FALSE(leftAt) << "never answered";
            EXPECT_EQ(engine.activeSceneIndex(), modes::SplashScene);
            load(modes::SplashScene);  // the next case starts clean
            continue;
        }
        ASSERT_TRUE(leftAt) << c.answerAt;
        // Whichever condition is met last sets the time. An answer at 1 s leaves the four-second
        // wait in charge, so the menu comes 4 s after readyAt; an answer at 10 s comes after that
        // wait, so the menu follows it directly.
        const double earliest = std::max(*readyAt + 4.0, start + c.answerAt);
        EXPECT_GE(*leftAt, earliest - 1e-9) << c.answerAt;
        // Three frames of slack cover the steps between the condition being met, the activation
        // and the loop noticing the new scene.
        EXPECT_LE(*leftAt, earliest + 3.0 / 60.0) << c.answerAt;
        // Declining stores 0 and still lets the menu in. The default of -1 keeps a missing key
        // from passing as a decline.
        EXPECT_EQ(engine.prefs().getInt(keys::Accepted, -1), c.button == kAccept ? 1 : 0);
        EXPECT_TRUE(engine.log().seen("Compatible"));
        EXPECT_FALSE(engine.quitRequested());
    }
}

TEST_F(Flow, SmallDeviceIsToldAndQuitsThreeSecondsLaterWithoutTheMenu) {
    struct Case {
        int memoryMB;
        double answerAt;  // late in the menu's wait too: the quit must survive it
    };
    // At 3.9 s the menu's own four-second wait is nearly over, and it would end well before the
    // quit that is due at 6.9 s. This case shows that the menu cannot take over in between.
    for (const Case c : {Case{900, 0.5}, Case{512, 3.9}}) {
        eng::Engine e;  // quitting is for good: a fresh application a case
        resetClassWideState();
        e.log().setSink(eng::Log::silent());
        e.setBuildList(flowScenes());
        e.service<eng::Device>().setSystemMemoryMB(c.memoryMB);
        e.loadScene(modes::SplashScene);
        e.applyPendingLoad();
        e.runFor(c.answerAt);
        e.find(kAccept)->getComponent<eng::ui::Button>()->click();
        const double answered = e.time().realtimeSinceStartup();
        EXPECT_TRUE(e.find("Canvas/Splash/Unsupported")->activeInHierarchy());
        EXPECT_FALSE(e.find("Canvas/Splash/Starting", true)->activeInHierarchy());
        EXPECT_FALSE(e.log().seen("Compatible"));
        while (!e.quitRequested() && e.time().realtimeSinceStartup() < answered + 10.0) e.frame();
        // The three seconds count from the answer and not from the splash coming up. The 10 s
        // limit above keeps the loop finite if no quit is requested.
        EXPECT_NEAR(e.time().realtimeSinceStartup() - answered, 3.0, 2.0 / 60.0) << c.memoryMB;
        // Running on past the quit request gives a menu load that was still waiting plenty of time
        // to show itself.
        e.runFor(20.0);
        EXPECT_EQ(e.activeSceneIndex(), modes::SplashScene) << c.memoryMB;
    }
}

TEST_F(Flow, SplashButtonsOpenThePrivacyAddressAndQuit) {
    load(modes::SplashScene);
    tap("Canvas/Splash/Consent/Privacy");
    ASSERT_EQ(device().openedUrls().size(), 1u);
    EXPECT_EQ(device().openedUrls()[0], scenes::kPrivacyPolicyUrl);
    // The panel is normally hidden on a device with enough memory, so it is switched on by hand to
    // make its Quit button reachable for tap().
    engine.find("Canvas/Splash/Unsupported", true)->setActive(true);
    tap("Canvas/Splash/Unsupported/Quit");
    EXPECT_TRUE(engine.quitRequested());
}

// What the stored text names: a short text is a build index, a longer one a scene name, and
// anything else falls back on the first level.
TEST_F(Flow, LoadingScreenLoadsWhatItIsTold) {
    struct Case {
        loadingType type;
        const char* value;
        std::optional<std::string> stored;
        std::string expected;
        const char* log;
    };
    // With the first type the stored text decides: "5" is used as an index, "Level07" as a name,
    // and "99" is a number but lies outside the 12 scenes of the list, so Level01 is loaded. The
    // second type takes value itself as the scene name, and NextLevel adds one to the active
    // index, 3 to 4. A null log means that no message is checked, not that none is written.
    const Case cases[] = {
        {loadingType::LoadFromPlayerPrefence, "LoadLevel", "5", "Scene5", "loading int level5"},
        {loadingType::LoadFromPlayerPrefence, "LoadLevel", "Level07", "Level07", nullptr},
        {loadingType::LoadFromPlayerPrefence, "LoadLevel", std::nullopt, "Level01", nullptr},
        {loadingType::LoadFromPlayerPrefence, "LoadLevel", "ab", "Level01", "\"ab\" is no scene index"},
        {loadingType::LoadFromPlayerPrefence, "LoadLevel", "", "Level01", "\"\" is no scene index"},
        {loadingType::LoadFromPlayerPrefence, "LoadLevel", "99", "Level01", "\"99\" is no scene index"},
        {loadingType::LoadFromPlayerPrefence, "LoadLevel", "Level99", "Level01", "no scene \"Level99\""},
        {loadingType::LoadFromStringValue, "Level07", std::nullopt, "Level07", nullptr},
        {loadingType::NextLevel, "", std::nullopt, "Scene4", nullptr},
    };
    for (const Case& c : cases) {
        // Scene 3 is the target of no case, so leaving it proves that a load happened, and it is
        // the base from which NextLevel reaches Scene4.
        load(3);
        engine.log().clear();
        engine.prefs().deleteKey(keys::LoadLevel);
        if (c.stored) engine.prefs().setString(keys::LoadLevel, *c.stored);
        auto& screen = engine.create("Loading");
        // Loading starts its work when its object is activated, so the object stays hidden until
        // type, value and coins are set. The coins are hidden during setActive(true) itself,
        // before a frame has run.
        screen.setActive(false);
        auto& loading = screen.addComponent<Loading>();
        loading.currentType = c.type;
        loading.value = c.value;
        loading.TotalCoins = engine.create("Coins");
        ASSERT_TRUE(runUntilSceneLeaves(0.0) == std::nullopt);
        screen.setActive(true);
        EXPECT_FALSE(loading.TotalCoins->activeSelf());
        EXPECT_TRUE(runUntilSceneLeaves(2.0)) << c.value;
        EXPECT_EQ(engine.activeSceneName(), c.expected) << (c.stored ? *c.stored : "absent");
        if (c.log) {
            EXPECT_TRUE(engine.log().seen(c.log)) << c.log;
        }
    }
}

TEST_F(Flow, LoadingScreenFillsAndCyclesItsCaption) {
    load(3);
    auto& screen = engine.create("Loading");
    screen.setActive(false);
    auto& loading = screen.addComponent<Loading>();
    auto& ball = engine.create("Ball").addComponent<eng::ui::Image>();
    auto& caption = engine.create("Caption").addComponent<eng::ui::Text>("start");
    loading.progressBallImage = ball;
    loading.loading = caption;
    loading.loadinTextCount = engine.create("Count").addComponent<eng::ui::Text>();
    screen.setActive(true);
    EXPECT_FLOAT_EQ(ball.fillAmount(), 0.0f);
    engine.frame(0.1125);  // 0.405 of the engine's 0.9
    EXPECT_NEAR(ball.fillAmount(), 0.45f, 1e-5f);
    EXPECT_EQ(caption.text(), "start") << "no caption frames: left alone";

    loading.TextArray = {"Loading", "Loading.", "Loading.."};
    std::vector<std::string> seen;
    // Each frame moves one caption on and wraps after the last, so the fourth shows "Loading"
    // again. Steps of 0.01 s bring the total to about 0.15 s, short of the 0.25 s load, so the
    // scene and its caption are still there; the index check guards the same thing.
    for (int i = 0; i < 4 && engine.activeSceneIndex() == 3; ++i) {
        engine.frame(0.01);
        seen.push_back(caption.text());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Loading", "Loading.", "Loading..", "Loading"}));
}

// The steps share one engine and run in order: a helper is created in the scene the previous one
// left active, so moving or removing a step changes what the later ones start from.
TEST_F(Flow, ShellHelpersMoveOnAtTheirTimes) {
    // The panel-less splash: the next scene 1.5 s after it comes up, or at once on a touch.
    for (const bool touch : {false, true}) {
        load(4);
        const double shownAt = now();
        engine.create("Splash").addComponent<SplashScreen>();
        if (touch) engine.input().setPointer({10.0f, 10.0f}, true);
        const auto left = runUntilSceneLeaves(3.0);
        engine.input().setPointer({10.0f, 10.0f}, false);
        ASSERT_TRUE(left) << touch;  // the background load takes its 0.25 s
        EXPECT_EQ(engine.activeSceneIndex(), 5);
        // Without a touch the 1.5 s wait and the 0.25 s load add up to 1.75 s; with a touch only
        // the load remains.
        EXPECT_NEAR(*left - shownAt, touch ? 0.25 : 1.75, 2.5 / 60.0) << touch;
    }
    const double started = now();
    engine.create("Again").addComponent<LevelLoad>();
    EXPECT_TRUE(engine.log().seen("Loading GamePlay scene again"));
    ASSERT_TRUE(runUntilSceneLeaves(5.0));
    EXPECT_EQ(engine.activeSceneIndex(), modes::sceneOf(0));
    EXPECT_GE(now() - started, 3.0);

    auto& intro = engine.create("Intro");
    intro.addComponent<Level_Loader>();
    // 2.9 s and then 0.2 s more put the two checks on either side of the three-second mark.
    engine.runFor(2.9);
    EXPECT_TRUE(intro.activeSelf());
    engine.runFor(0.2);
    EXPECT_FALSE(intro.activeSelf());

    engine.create("Restart").addComponent<RestartLevel>();
    // Restarting loads the scene that is already active, so the index cannot show it and the load
    // counter is compared instead. The key is released before the second frame so that one press
    // gives one load.
    const auto loads = engine.sceneLoads();
    engine.input().setKey("R", true);
    engine.frame();
    engine.input().setKey("R", false);
    engine.frame();
    EXPECT_EQ(engine.sceneLoads(), loads + 1);
    EXPECT_EQ(engine.activeSceneIndex(), modes::sceneOf(0));

    auto& probe = engine.create("Probe").addComponent<TestScriptForLoading>();
    engine.frame();
    EXPECT_TRUE(engine.log().seen("Time Scale: 1"));
    probe.showAd0987654321();
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    probe.disableIt0987654321();
    EXPECT_FALSE(probe.gameObject().activeSelf());
    // showAd0987654321() stopped time, so normal speed is restored by hand before the last helper
    // runs.
    engine.time().setTimeScale(1.0f);

    engine.create("Straight").addComponent<SceneLoad>();
    engine.frame();
    EXPECT_EQ(engine.activeSceneIndex(), modes::MenuScene);
}

TEST_F(Flow, LoadingScreenOfTheMenuLoadsTheModesScene) {
    // Starts below the valid range on purpose. Modes from 0 to LastMode load scene mode + 2, so
    // mode 0 goes to scene 2, and a mode outside that range leaves the menu active.
    for (int mode = -1; mode <= 8; ++mode) {
        load(modes::MenuScene);
        auto& overlay = engine.create("LoadingScreen").addComponent<showAD>();
        overlay.autoEndSeconds = 0.0f;
        LevelAndModeHandler::currentMode = mode;
        overlay.loadScene();
        engine.frame();
        const bool loads = mode >= 0 && mode <= modes::LastMode;
        EXPECT_EQ(engine.activeSceneIndex(), loads ? mode + 2 : modes::MenuScene) << mode;
    }
}

// A menu controller with its panel table, as far as the ad break needs it.
class AdBreakInMenu : public Flow {
protected:
    // The menu scene is loaded before anything is created, because a later load would replace the
    // scene these objects live in.
    void SetUp() override {
        load(modes::MenuScene);
        auto& root = engine.create("Menu");
        menu = &root.addComponent<UIManager>();
        // A panel's position in the list is the number the tests use for it, so all PanelCount
        // entries are added in order and start hidden.
        for (int i = 0; i < UIManager::PanelCount; ++i) {
            auto& p = engine.create("Panel" + std::to_string(i), root);
            p.setActive(false);
            menu->panels.emplace_back(p);
        }
        guns = &engine.create("Guns");
        guns->setActive(false);
        menu->weaponParentObject = *guns;
        auto& o = engine.create("UI_Loading");
        overlay = &o.addComponent<showAD>();
        overlay->autoEndSeconds = 0.0f;
        engine.frame();
        // The overlay finds the menu through this static reference, so the tests make no sense
        // unless it points at the controller built here.
        ASSERT_EQ(UIManager::UIInstance.get(), menu);
    }
    // This overload hides the path version inherited from Flow, so inside this fixture shown()
    // takes a panel number.
    bool shown(int i) const { return menu->panelShown(i); }

    // Borrowed pointers: the engine owns the objects, and they are valid while the menu scene
    // stays loaded.
    UIManager* menu = nullptr;
    eng::GameObject* guns = nullptr;
    showAD* overlay = nullptr;
};

TEST_F(AdBreakInMenu, EndsWhereTheFlagSays) {
    struct Case {
        bool UIManager::*flag;
        int from, to;
    };
    // For mission, ending the break hides panel 0, shows panel 3 and brings up the guns, which
    // stay hidden in the other three cases. StoreAd is set as well and must still be set
    // afterwards, since one call uses up a single flag.
    const Case cases[] = {{&UIManager::mission, 0, 3},
                          {&UIManager::weaponNext, 3, 5},
                          {&UIManager::ProfileAd, 0, 14},
                          {&UIManager::StoreAd, 0, 8}};
    for (const Case& c : cases) {
        for (int i = 0; i < UIManager::PanelCount; ++i) menu->showPanel(i, false);
        guns->setActive(false);
        menu->showPanel(c.from, true);
        overlay->gameObject().setActive(true);
        menu->*c.flag = true;
        menu->StoreAd = true;  // lowest in the order: only its own case takes it
        overlay->setFalse();
        EXPECT_TRUE(shown(c.to)) << c.to;
        EXPECT_FALSE(shown(c.from)) << c.from;
        EXPECT_FALSE(menu->*c.flag);
        EXPECT_EQ(menu->StoreAd, c.flag != &UIManager::StoreAd) << c.to;
        EXPECT_EQ(guns->activeSelf(), c.flag == &UIManager::mission) << c.to;
        EXPECT_FALSE(overlay->gameObject().activeSelf());
        // StoreAd is left over from the cases that did not use it; it would otherwise steer the
        // flagless check after the loop.
        menu->StoreAd = false;
    }
    // No flag: the overlay only goes away.
    menu->showPanel(0, true);
    overlay->gameObject().setActive(true);
    overlay->setFalse();
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(overlay->gameObject().activeSelf());
    EXPECT_FALSE(engine.sceneRequested());
}

// In a gameplay scene the menu's controller is gone and the mission controller decides.
class AdBreakInLevel : public levelfx::Level {};

TEST_F(AdBreakInLevel, MissionFlagsDecideOnceTheMenuIsGone) {
    build(1, 5, 19);  // every level of the map unlocked
    auto& oldMenu = engine.create("OldMenu").addComponent<UIManager>();
    // The static reference is aimed at a menu with mission set, which is then destroyed. If the
    // overlay still followed the dead menu, that flag would win and the skip below would not be
    // handled.
    UIManager::UIInstance = oldMenu;
    oldMenu.mission = true;
    engine.destroy(oldMenu.gameObject());
    auto* overlay = s.overlay->getComponent<showAD>();
    overlay->autoEndSeconds = 0.0f;
    s.overlay->setActive(true);

    InGameUIManager::skip = true;
    overlay->setFalse();
    EXPECT_FALSE(InGameUIManager::skip);
    // The level moves from 5 to 6, while the unlock count stays at 19 because it is already at the
    // top.
    EXPECT_EQ(prefs().getInt(keys::LevelSelected), 6) << "the skip moves on though nothing is left to unlock";
    EXPECT_EQ(prefs().getInt(keys::mapLevelUnlock(2)), 19);
    EXPECT_TRUE(engine.sceneRequested());
    EXPECT_FALSE(s.overlay->activeSelf());
}

TEST_F(AdBreakInLevel, GameplayFlagsGoToTheirMenuPanels) {
    struct Case {
        bool InGameUIManager::*flag;
        // The flags read here belong to one controller, but their targets are static members of
        // UIManager, which is how the choice survives the change to the menu scene.
        bool* target;
    };
    const Case cases[] = {{&InGameUIManager::Mode, &UIManager::MapSel},
                          {&InGameUIManager::Lvl, &UIManager::LvlSel},
                          {&InGameUIManager::WepnSel, &UIManager::WeaponSel}};
    for (const Case& c : cases) {
        build();
        auto* overlay = s.overlay->getComponent<showAD>();
        overlay->autoEndSeconds = 0.0f;
        s.ui->*c.flag = true;
        s.ui->WepnSel = true;  // last in the order: waits unless it is the case's own
        overlay->setFalse();
        EXPECT_TRUE(*c.target);
        EXPECT_FALSE(s.ui->*c.flag);
        EXPECT_EQ(s.ui->WepnSel, c.flag != &InGameUIManager::WepnSel);
        EXPECT_FALSE(s.overlay->activeSelf());
        engine.frame();
        EXPECT_EQ(engine.activeSceneIndex(), modes::MenuScene);
        // The static targets would stay true after their case, so they are cleared before the next
        // level is built.
        resetClassWideState();
    }
}

}  // namespace
