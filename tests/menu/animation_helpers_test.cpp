/*
 * Steps menu and banner animation helpers through simulated time and compares scales, positions,
 * sounds and visibility with moments worked out from their durations. Components are assembled
 * inside an engine batch, so they wake together with their fields and references filled in when
 * the batch closes. Time then advances either to an absolute real time or by a number of frames,
 * with the played-sound log serving as a timeline. Other tests store a preference first and check
 * what a component makes of it on waking: stars, level locks or the number of a screenshot.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "aircombat/ZorvButton.h"
#include "aircombat/ZorvTweener.h"
#include "menu/BlinkingEffect.h"
#include "menu/ChainTween.h"
#include "menu/LevelUnlocker.h"
#include "menu/PopupPanelLoop.h"
#include "menu/UISequentialPulse_SoundLoop.h"
#include "menu/setFirstSelectedObject.h"
#include "menu/starDisplayer.h"
#include "menu/takeScreenShot.h"
#include "platform/engine/anim/renderer.h"
#include "platform/engine/audio/audio.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/image.h"
#include "platform/kits/tween/tweens.h"
#include "state/ClassWideState.h"
#include "state/PrefKeys.h"

namespace {

class AnimationHelpers : public ::testing::Test {
protected:
    AnimationHelpers() {
        resetClassWideState();
        // Replaces the log output so that component messages do not clutter the test run.
        engine.log().setSink(eng::Log::silent());
    }
    ~AnimationHelpers() override { resetClassWideState(); }

    // Takes an absolute real time, not a length, so successive calls in a test need growing values
    // and a time already reached does nothing. The small tolerance avoids one extra frame when the
    // summed frame times end just short of the target.
    void runUntil(double seconds) {
        while (engine.time().exactRealtime() + 1e-9 < seconds) engine.frame();
    }
    // Real times at which the clip was started.
    std::vector<double> playedAt(const std::string& clip) {
        std::vector<double> at;
        for (const auto& p : engine.service<eng::Audio>().played())
            if (p.clip == clip) at.push_back(p.time);
        return at;
    }

    eng::Engine engine;
};

// A button takes 0.7 s, 0.35 up and 0.35 down, followed by a 0.15 s gap before the next one, so
// starts lie 0.85 s apart. No gap follows the last button: it starts at 1.7 and the next round
// begins at 1.7 + 0.7 = 2.4.
TEST_F(AnimationHelpers, PulseRunsButtonsApartAndRestartsAfterTheLast) {
    UISequentialPulse_SoundLoop* pulse = nullptr;
    std::vector<eng::GameObject*> buttons;
    {
        auto batch = engine.batch();
        auto& o = engine.create("Pulse");
        o.addComponent<eng::AudioSource>();
        pulse = &o.addComponent<UISequentialPulse_SoundLoop>();
        for (const char* name : {"A", "B", "C"}) {
            buttons.push_back(&engine.create(name, o));
            pulse->buttons.push_back(*buttons.back());
        }
        pulse->audioSource = *o.getComponent<eng::AudioSource>();
        pulse->pulseClip = "pulse";
    }
    runUntil(5.0);
    const std::vector<double> at = playedAt("pulse");
    ASSERT_GE(at.size(), 6u);
    const double start = at[0];
    const double expected[] = {0.0, 0.85, 1.7, 2.4, 3.25, 4.1};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(at[i] - start, expected[i], 0.02) << i;

    // Halfway up the first button's pulse: the sine in-out curve is at half of the way.
    pulse->CreateSequence();
    const double restart = engine.time().exactRealtime();
    runUntil(restart + 0.35 / 2);
    EXPECT_NEAR(buttons[0]->transform().localScale().x, 1.1f, 0.02f);
    EXPECT_EQ(buttons[1]->transform().localScale().x, 1.0f);

    pulse->gameObject().setActive(false);
    // Hiding has to end the sequence as well as restore the scales; a sequence still running would
    // go on changing the buttons.
    EXPECT_FALSE(engine.service<kit::Tweens>().playing(pulse->sequence));
    for (auto* b : buttons) EXPECT_EQ(b->transform().localScale(), glm::vec3(1.0f));
}

TEST_F(AnimationHelpers, PulseWithoutLengthOrButtonsNeverSpins) {
    UISequentialPulse_SoundLoop* empty = nullptr;
    {
        auto batch = engine.batch();
        auto& o = engine.create("Flat");
        o.addComponent<eng::AudioSource>();
        auto& flat = o.addComponent<UISequentialPulse_SoundLoop>();
        flat.buttons = {engine.create("A", o)};
        flat.audioSource = *o.getComponent<eng::AudioSource>();
        flat.pulseClip = "tick";
        // With no duration and no delay a whole round takes no time, so a loop that restarted at
        // once would never leave the frame. The ten frames below must therefore give exactly ten
        // ticks.
        flat.duration = 0.0f;
        flat.delayBetweenButtons = 0.0f;
        empty = &engine.create("Empty").addComponent<UISequentialPulse_SoundLoop>();
    }
    engine.runFrames(10);
    // A sequence id of 0 means that none was created, which is the result of an empty button list.
    EXPECT_EQ(empty->sequence, 0u);
    // One loop a frame at most.
    EXPECT_EQ(playedAt("tick").size(), 10u);
}

TEST_F(AnimationHelpers, PopupLoopWithoutItemsCyclesTheCrossAfterTwoSeconds) {
    eng::GameObject* panel = nullptr;
    eng::ui::Image* cross = nullptr;
    {
        auto batch = engine.batch();
        panel = &engine.create("Popup");
        // Hidden on purpose, so that finding it active right after the batch shows that the looper
        // opened it.
        panel->setActive(false);
        auto& looper = engine.create("Looper").addComponent<PopupPanelLoop>();
        cross = &engine.create("Cross").addComponent<eng::ui::Image>();
        looper.panel = *panel;
        looper.crossImage = *cross;
        looper.play = engine.create("Pop").addComponent<eng::AudioSource>("pop");
    }
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(cross->transform().localScale(), glm::vec3(0.0f));
    runUntil(1.9);
    EXPECT_EQ(cross->transform().localScale(), glm::vec3(0.0f));
    runUntil(2.5);
    EXPECT_EQ(cross->transform().localScale(), glm::vec3(1.0f));
    // The first pop comes at 2.0 and the next one 3.4 s later, at 5.4. A third would come at 8.8,
    // so exactly two are expected by 7.0.
    runUntil(7.0);
    const std::vector<double> at = playedAt("pop");
    ASSERT_EQ(at.size(), 2u);
    // In, stay 1 s, out over 0.4 s, then the 2 s pause again.
    EXPECT_NEAR(at[0], 2.0, 0.03);
    EXPECT_NEAR(at[1] - at[0], 1.0 + 0.4 + 2.0, 0.03);
}

TEST_F(AnimationHelpers, PopupLoopPopsItemsInTurnAndStopsWhenHidden) {
    PopupPanelLoop* looper = nullptr;
    std::vector<eng::ui::Image*> items;
    {
        auto batch = engine.batch();
        looper = &engine.create("Looper").addComponent<PopupPanelLoop>();
        for (const char* name : {"I0", "I1"}) {
            items.push_back(&engine.create(name).addComponent<eng::ui::Image>());
            looper->itemImages.push_back(*items.back());
        }
    }
    // After half a second the first item is at full size and the second has not started, which
    // shows that they do not grow together.
    runUntil(0.5);
    EXPECT_EQ(items[0]->transform().localScale(), glm::vec3(1.0f));
    EXPECT_EQ(items[1]->transform().localScale(), glm::vec3(0.0f));
    runUntil(0.7);  // the second is on its way
    const float midway = items[1]->transform().localScale().x;
    // Disabling freezes the item where it is, without finishing its growth or resetting it. The
    // later comparison can be exact because no tween is left to touch the scale.
    looper->setEnabled(false);
    runUntil(2.0);
    EXPECT_EQ(items[1]->transform().localScale().x, midway);
    EXPECT_EQ(engine.service<kit::Tweens>().count(), 0u);
}

TEST_F(AnimationHelpers, ChainSlidesInThenOutAndHidesItsParent) {
    // Set before the banner is built, since the expected positions go with this width: 400 is half
    // of 800, and -3200 is four widths to the left.
    engine.service<eng::Device>().setScreenSize(800, 600);
    ZorvTweener* tween = nullptr;
    eng::ui::Image* backdrop = nullptr;
    eng::GameObject* parent = nullptr;
    {
        auto batch = engine.batch();
        parent = &engine.create("Banner");
        auto& slider = engine.create("Slide", *parent);
        tween = &slider.addComponent<ZorvTweener>();
        tween->selectedType = TweenerType::UIPosition;
        // Starts as false so that the check after the first frame can show the chain switching it
        // on.
        tween->PlayTweenOnStart = false;
        backdrop = &engine.create("Black").addComponent<eng::ui::Image>();
        auto& chain = slider.addComponent<ChainTween>();
        chain.tween = *tween;
        chain.blackBg = backdrop->gameObject();
        chain.delayToRight = 0.5f;
    }
    engine.frame();
    EXPECT_EQ(tween->tweenBegin, glm::vec3(400, 0, 0));
    EXPECT_TRUE(tween->PlayTweenOnStart);
    // The slide in lasts 1 s and the delay 0.5 s, so the target is still the centre at 1.45 and
    // has moved to the left by 1.6.
    runUntil(1.45);
    EXPECT_EQ(tween->tweenFinish, glm::vec3(0.0f));
    runUntil(1.6);
    EXPECT_EQ(tween->tweenFinish, glm::vec3(-3200, 0, 0));
    EXPECT_TRUE(backdrop->fading());
    runUntil(2.65);  // 1 s, the 0.5 s delay, then 1.2 s
    EXPECT_TRUE(parent->activeSelf());
    // The slide out begins at 1.5 and lasts 1.2 s, ending at 2.7. The checks at 2.65 and 2.8
    // enclose that moment.
    runUntil(2.8);
    EXPECT_FALSE(parent->activeSelf());
    EXPECT_EQ(backdrop->alpha(), 0.0f);
}

TEST_F(AnimationHelpers, StarsShownFollowTheStoredCountWithinTheRow) {
    struct Case {
        int stored;
        int shown;
    };
    // The stored count is held between 0 and the length of the row: -1 shows no star, and 40 shows
    // the 3 there are.
    for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{2, 2}, Case{3, 3}, Case{40, 3}}) {
        engine.prefs().setInt(keys::levelStars("Level02"), c.stored);
        std::vector<eng::GameObject*> stars;
        {
            auto batch = engine.batch();
            auto& row = engine.create("Row").addComponent<starDisplayer>();
            row.levelName = "Level02";
            for (int i = 0; i < 3; ++i) {
                stars.push_back(&engine.create("Star"));
                // Stars start hidden, so the ones found active were switched on by the row.
                stars.back()->setActive(false);
                row.stars.push_back(*stars.back());
            }
        }
        engine.frame();
        int shown = 0;
        for (auto* s : stars) shown += s->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, c.shown) << c.stored;
    }
}

TEST_F(AnimationHelpers, LockedLevelButtonsAnswerNothingUntilTheirKeyReadsOne) {
    struct Case {
        int stored;
        bool open;
    };
    // Only the exact value 1 opens a level. A larger number such as 40 leaves it locked, so the
    // check is an equality and not a test for non-zero.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{40, false}}) {
        engine.prefs().setInt("Level05", c.stored);
        eng::GameObject* lock = nullptr;
        eng::GameObject* level = nullptr;
        {
            auto batch = engine.batch();
            level = &engine.create("Level5");
            level->addComponent<eng::ui::Button>();
            level->addComponent<ZorvButton>();
            auto& unlocker = level->addComponent<LevelUnlocker>();
            unlocker.levelName = "Level05";
            lock = &engine.create("Lock", *level);
            unlocker.buttonLock = lock->addComponent<eng::ui::Image>();
        }
        engine.frame();
        // The engine's button and ZorvButton are separate components on one object, so both have
        // to be off for a locked level to stay silent.
        EXPECT_EQ(level->getComponent<eng::ui::Button>()->clickable(), c.open) << c.stored;
        EXPECT_EQ(level->getComponent<ZorvButton>()->enabled(), c.open) << c.stored;
        EXPECT_EQ(lock->activeSelf(), !c.open) << c.stored;
        // The level, its lock included, goes before the next round builds another under the same
        // name.
        engine.destroy(level);
        engine.frame();
    }
}

TEST_F(AnimationHelpers, BlinkSwingsBetweenItsColours) {
    eng::Renderer* ren = nullptr;
    {
        auto batch = engine.batch();
        auto& o = engine.create("Blink");
        ren = &o.addComponent<eng::Renderer>();
        o.addComponent<BlinkingEffect>();
    }
    // Twelve frames a second make the sample times fall on exact points of the swing. Progress is
    // time * 3, rising to 1 and falling back: 1/6 s gives 0.5, 1/3 s gives 1, and 2/3 s gives 2,
    // which is the start again. Green goes from 1 to 0 over one swing, so it shows the progress
    // directly.
    engine.setFrameTime(1.0 / 12.0);
    engine.runFrames(2);  // time 1/6: a half swing in at speed 3
    EXPECT_NEAR(ren->color().g, 0.5f, 1e-4f);
    engine.runFrames(2);  // time 1/3: at the end colour
    EXPECT_NEAR(ren->color().g, 0.0f, 1e-4f);
    engine.runFrames(4);  // time 2/3: back at the start colour
    EXPECT_NEAR(ren->color().g, 1.0f, 1e-4f);
}

TEST_F(AnimationHelpers, FirstSelectionAndNumberedScreenshots) {
    {
        auto batch = engine.batch();
        auto& first = engine.create("Play");
        engine.create("Focus").addComponent<setFirstSelectedObject>().objectToSelect = first;
        engine.create("Shots").addComponent<takeScreenShot>();
    }
    // No frame has run yet, so the selection must already be made when the batch closes.
    EXPECT_EQ(engine.service<eng::ui::EventSystem>().selected(), engine.find("Play"));

    // The random seed and the fixture's address go into the name to keep runs from sharing a
    // folder.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("shots-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                         "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(folder);
    auto& device = engine.service<eng::Device>();
    device.setCaptureFolder(folder);
    device.setScreenSize(640, 360);
    // The stored number goes into the file name and is raised afterwards, so this shot is numbered
    // 4 and the next would be 5.
    engine.prefs().setInt(keys::ScreenshotNumber, 4);
    engine.input().setKey("G", true);
    engine.frame();
    engine.frame();  // held, not pressed again
    // The key stays down over both frames, yet only the frame in which it goes down takes a
    // picture. The assertion also protects the access to element 0 below.
    ASSERT_EQ(device.screenshots().size(), 1u);
    EXPECT_EQ(device.screenshots()[0].filename(), "Shooter_ScreenShot-640X360-4.png");
    EXPECT_EQ(engine.prefs().getInt(keys::ScreenshotNumber), 5);
    std::filesystem::remove_all(folder);
}

}  // namespace
