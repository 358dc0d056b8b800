/*
 * Boots the gameplay scene in this process with chosen preferences and checks that they take
 * effect without stopping the mission. A test calls start() first, since the other helpers use the
 * session it makes. From there the scene moves on in two ways: autoplay() lets the automatic
 * player act frame by frame until a condition holds, and play() runs a script of taps and
 * expectations. The results are read from panels, stored preferences, the look component, the
 * audio mixer and the class-wide automatic fire flag.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplayer.h"
#include "app/script.h"
#include "app/session.h"
#include "menu/SettingsManager.h"
#include "menu/SoundMananger.h"
#include "mission/InGameUIManager.h"
#include "platform/engine/audio/audio.h"
#include "platform/kits/fps/fps_look.h"
#include "scenes/mission_ui.h"
#include "state/PrefKeys.h"
#include "mission/SmoothMouseLook.h"

namespace {

namespace ui = scenes::ui;

// The settings inside a real mission scene, played in this process.
class SettingsInPlay : public ::testing::Test {
protected:
    // May be called again within a test: the new session is built first, the old one is destroyed
    // by the assignment, and only then does the new scene boot.
    void start(std::vector<std::string> sets) {
        runner::Options o;
        o.store = ":memory:";
        o.quiet = true;
        o.sets = std::move(sets);
        session = std::make_unique<runner::Session>(o);
        session->bootGameplay();
    }
    eng::Engine& engine() { return session->engine(); }
    bool shown(std::string_view path) { return runner::AutoPlayer::shown(engine(), path); }
    // The condition is tested before each frame, so one that already holds plays nothing. The
    // limit counts simulated seconds, and running out of time is not reported, so the caller has
    // to check the condition again afterwards.
    template <class Done>
    void autoplay(Done done, double seconds = 300.0) {
        runner::AutoPlayer player(*session, 1.0, 1);
        const double end = session->simSeconds() + seconds;
        while (!done() && session->simSeconds() < end) {
            player.think();
            session->frame();
        }
        player.release();
    }
    void untilControls() {
        autoplay([this] { return shown(ui::Panels[InGameUIManager::ControlsPanel]); }, 30.0);
        ASSERT_TRUE(shown(ui::Panels[InGameUIManager::ControlsPanel]));
    }
    // An empty string from run() means success; otherwise the text it returns appears in the
    // failure.
    void play(const std::string& script) {
        ASSERT_EQ(runner::Script::parse(script, "test").run(*session), "");
    }
    // Returns -1 when the scene has no such component, a value that no case expects.
    float lookSensitivity() {
        const auto* look = engine().findObjectOfType<SmoothMouseLook>(true);
        return look ? look->sensitivity : -1.0f;
    }

    std::unique_ptr<runner::Session> session;
};

TEST_F(SettingsInPlay, StoredValuesOutOfRangeNeverBreakPlay) {
    struct Case {
        const char* name;
        std::vector<std::string> sets;
        float nanSensitivity;  // written after the scene is built, as no option can
        float look;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A negative sensitivity must come out as 3, as must one that is not a number, while 100000
    // must come down to 6. The qualities 7 and -3 lie on either side of the accepted range 0 to 2.
    const Case cases[] = {
        {"negative, quality 7", {"CASH=500", "SENSITIVITY=-2.5", "Quality=7"}, 0.0f, 3.0f},
        {"huge", {"CASH=500", "SENSITIVITY=100000.0", "Quality=-3"}, 0.0f, 6.0f},
        {"not a number", {"CASH=500"}, nan, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.sets);
        if (std::isnan(c.nanSensitivity)) engine().prefs().setFloat(keys::Sensitivity, nan);
        untilControls();
        EXPECT_EQ(lookSensitivity(), c.look);
        autoplay([this] { return shown(ui::Panels[InGameUIManager::LevelCompletePanel]); });
        EXPECT_TRUE(shown(ui::Panels[InGameUIManager::LevelCompletePanel]));
        const int quality = engine().prefs().getInt(keys::Quality);
        EXPECT_TRUE(quality >= 0 && quality <= 2) << quality;
    }
}

TEST_F(SettingsInPlay, PauseMenuSwitchesAreStoredAndTakeEffect) {
    start({"CASH=500", "AUTO_SHOOT=1"});
    untilControls();
    EXPECT_TRUE(InGameUIManager::autoShoot) << "the opening applies the stored option";
    // The stored values do not all run the same way: switching music and sound off stores 1, while
    // switching aim assist and automatic fire off stores 0.
    play(std::string("tap ") + std::string(ui::PauseButton) + "\n" +
         "tap " + std::string(ui::SettingsButton) + "\n" +
         "tap " + std::string(ui::AimAssistOff) + "\n" +
         "tap " + std::string(ui::MusicOff) + "\n" +
         "tap " + std::string(ui::SoundOff) + "\n" +
         "tap " + std::string(ui::AutoFireOnFace) + "\n" +
         "tap " + std::string(ui::QualityButtons[2]) + "\n" +
         "expect pref AIM_ASSIST 0\nexpect pref MUSIC 1\nexpect pref SOUND 1\n"
         "expect pref AUTO_SHOOT 0\nexpect pref Quality 2\n" +
         "expect active " + std::string(ui::AutoFireOffFace) + "\n" +
         "expect inactive " + std::string(ui::AutoFireOnFace) + "\n" +
         "tap " + std::string(ui::SettingsBack) + "\n" +
         "tap " + std::string(ui::ResumeButton) + "\n" + "expect timescale 1\n");
    EXPECT_FALSE(InGameUIManager::autoShoot);
    const eng::Audio& audio = engine().service<eng::Audio>();
    EXPECT_EQ(audio.mixerFloat(SoundMananger::MusicMixerParameter), SoundMananger::MixerOffDb);
    EXPECT_EQ(audio.mixerFloat(SoundMananger::EffectsMixerParameter), SoundMananger::MixerOffDb);
}

// A restart clears the class-wide flag; the next opening brings the stored option back.
TEST_F(SettingsInPlay, AutomaticFireFollowsTheStoredOptionAfterARestart) {
    start({"CASH=500", "AUTO_SHOOT=1"});
    untilControls();
    ASSERT_TRUE(InGameUIManager::autoShoot);
    InGameUIManager::instance->onClickRestartLevel();
    EXPECT_FALSE(InGameUIManager::autoShoot);
    // autoplay() tests its condition before any frame, and the controls panel was up before the
    // restart, so one frame is stepped first to keep the old panel from ending the wait.
    session->frame();
    untilControls();
    EXPECT_TRUE(InGameUIManager::autoShoot);
}

}  // namespace
