/*
 * Runs the air-combat widgets inside a real engine whose frames the tests advance by hand. Objects
 * are mostly built inside a batch, so their fields are in place before they wake. A press, a
 * direct call or a ZorvEvents signal then goes in, frames pass, and the result is read from the
 * component, the log, the preferences or the device and audio services. The signals are static, so
 * class-wide state is reset before and after each test. Delays are checked just before and just
 * after they run out, because an effect lands on a frame and not on an exact instant.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "aircombat/CoinsUiPunch.h"
#include "aircombat/Equations.h"
#include "aircombat/SoundController.h"
#include "aircombat/ZorvAction.h"
#include "aircombat/ZorvButton.h"
#include "aircombat/ZorvEvents.h"
#include "aircombat/ZorvTweener.h"
#include "aircombat/ZorvUIFadeOutNIn.h"
#include "platform/engine/audio/audio.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/tap.h"
#include "platform/engine/ui/text.h"
#include "state/ClassWideState.h"

namespace {

class Toolkit : public ::testing::Test {
protected:
    // The engine member is already built when this body runs, so the reset follows its
    // construction.
    Toolkit() {
        resetClassWideState();
        engine.log().setSink(eng::Log::silent());
    }
    // The body runs before the engine member is destroyed but after the test's locals are gone.
    // Handlers that captured those locals by reference must therefore not be called from here on.
    ~Toolkit() override { resetClassWideState(); }

    // Until that much real time has passed since the run began.
    void runUntil(double seconds) {
        while (engine.time().exactRealtime() + 1e-9 < seconds) engine.frame();
    }

    // A press of the object's button as a finger makes it.
    void press(const std::string& name) {
        // A failed ASSERT returns from this helper only: the frame below is skipped, but the
        // calling test carries on.
        ASSERT_TRUE(eng::ui::tap(engine, name)) << name;
        engine.frame();
    }

    eng::Engine engine;
};

// One point on a curve that runs from 0 to 1 over a duration of 1, so t is the share of time gone
// and expected the share of the change made.
struct CurveCase {
    Ease ease;
    float t;
    float expected;
};

TEST_F(Toolkit, CurvesGivePennersValues) {
    // The halves can be worked by hand: EaseOutInQuad at 0.25 is half way through an ease-out of
    // half the height, 0.75 * 0.5 = 0.375, and at 0.75 half way through an ease-in above it, 0.5 +
    // 0.25 * 0.5 = 0.625. EaseInBack dips below zero and EaseOutBack passes 1, so results must not
    // be clamped to the range.
    const CurveCase cases[] = {
        {Ease::Linear, 0.5f, 0.5f},          {Ease::EaseInQuad, 0.5f, 0.25f},
        {Ease::EaseOutQuad, 0.5f, 0.75f},    {Ease::EaseInOutQuad, 0.25f, 0.125f},
        {Ease::EaseOutInQuad, 0.25f, 0.375f}, {Ease::EaseOutInQuad, 0.75f, 0.625f},
        {Ease::EaseInCubic, 0.5f, 0.125f},   {Ease::EaseOutCubic, 0.5f, 0.875f},
        {Ease::EaseInQuart, 0.5f, 0.0625f},  {Ease::EaseInQuint, 0.5f, 0.03125f},
        {Ease::EaseInSine, 0.5f, 0.2928932f}, {Ease::EaseOutSine, 0.5f, 0.7071068f},
        {Ease::EaseInOutSine, 0.5f, 0.5f},   {Ease::EaseInExpo, 0.5f, 0.03125f},
        {Ease::EaseOutExpo, 0.5f, 0.96875f}, {Ease::EaseInCirc, 0.5f, 0.1339746f},
        {Ease::EaseOutElastic, 0.5f, 1.015625f},
        // overshoot 1.70158
        {Ease::EaseInBack, 0.5f, -0.0876975f}, {Ease::EaseOutBack, 0.5f, 1.0876975f},
        // 7.5625 and the divisions by 2.75
        {Ease::EaseOutBounce, 0.2f, 0.3025f}, {Ease::EaseOutBounce, 0.5f, 0.765625f},
        {Ease::EaseInBounce, 0.5f, 0.234375f},
    };
    for (const CurveCase& c : cases)
        EXPECT_NEAR(Equations::ChangeFloat(c.t, 0.0f, 1.0f, 1.0f, c.ease), c.expected, 1e-5f)
            << static_cast<int>(c.ease) << " at " << c.t;
    // Every curve starts at b and ends at b + c, over any duration.
    for (int i = 0; i < EaseCount; ++i) {
        // The cast relies on the curves being numbered from 0 to EaseCount - 1 without gaps.
        const auto e = static_cast<Ease>(i);
        EXPECT_NEAR(Equations::ChangeFloat(0.0f, 3.0f, -2.0f, 2.0f, e), 3.0f, 1e-4f) << i;
        // The third argument is the change, not the end value: 3 + (-2) = 1. A duration of 2 also
        // catches a curve that takes t as a fraction already.
        EXPECT_NEAR(Equations::ChangeFloat(2.0f, 3.0f, -2.0f, 2.0f, e), 1.0f, 1e-4f) << i;
    }
    // EaseInQuad at half time makes a quarter of the change: 0 + 0.25, 1 + 0.5 and 2 - 0.5. These
    // are exact in binary, so the check can use equality.
    const glm::vec3 v = Equations::ChangeVector(0.5f, {0, 1, 2}, {1, 2, -2}, 1.0f, Ease::EaseInQuad);
    EXPECT_EQ(v, glm::vec3(0.25f, 1.5f, 1.5f));
    // A play of no length is over; a stored curve outside the list eases linearly.
    EXPECT_EQ(Equations::ChangeFloat(0.0f, 1.0f, 2.0f, 0.0f, Ease::EaseInQuad), 3.0f);
    // 0.25 is a telling input: linear gives it back, while a quadratic ease-in would give 0.0625.
    EXPECT_EQ(Equations::ChangeFloat(0.25f, 0.0f, 1.0f, 1.0f, static_cast<Ease>(99)), 0.25f);
}

// A button that shows its own target when it acts.
struct Shower {
    ZorvButton* button;
    eng::GameObject* target;
};

// The engine owns both objects; the returned pointers are only good while it keeps them.
Shower makeShower(eng::Engine& engine, const std::string& name) {
    // Held until the return, so the type and the target are set before the button wakes.
    auto batch = engine.batch();
    auto& target = engine.create(name + "Target");
    // Inactive from the start, so finding it active later shows that the button acted.
    target.setActive(false);
    auto& b = engine.create(name).addComponent<ZorvButton>();
    b.SelectedButtonType = ButtonType::TargetActiveOnly;
    b.ObjectToActivate = target;
    return {&b, &target};
}

// The pressed name goes out to the listening buttons, and one acts if that name contains its own.
// "Fire2" contains "Fire", so its press works both; "Fire" does not contain "Fire2", so its press
// works one.
TEST_F(Toolkit, APressFiresEveryButtonWhoseNameItContains) {
    const Shower fire = makeShower(engine, "Fire");
    const Shower fire2 = makeShower(engine, "Fire2");
    engine.frame();
    press("Fire");
    engine.frame();
    EXPECT_TRUE(fire.target->activeSelf());
    EXPECT_FALSE(fire2.target->activeSelf());

    // Hidden again, so that its return can only come from the press of Fire2.
    fire.target->setActive(false);
    press("Fire2");
    engine.frame();
    EXPECT_TRUE(fire.target->activeSelf());
    EXPECT_TRUE(fire2.target->activeSelf());
}

TEST_F(Toolkit, DisabledOrHiddenButtonsNeitherAnnounceNorAct) {
    const Shower fire = makeShower(engine, "Fire");
    const Shower fire2 = makeShower(engine, "Fire2");
    std::vector<std::string> heard;
    ZorvButton::buttonDown.connect([&](const std::string& n) { heard.push_back(n); });
    engine.frame();
    fire.button->setEnabled(false);
    // While enabled, Fire would act on this too, since "Fire2" contains its name.
    fire2.button->pointerDown();  // Fire no longer listens
    engine.frame();
    fire.button->pointerDown();   // a disabled button hears no pointer
    engine.frame();
    EXPECT_EQ(heard, std::vector<std::string>{"Fire2"});
    EXPECT_FALSE(fire.target->activeSelf());
    EXPECT_TRUE(fire2.target->activeSelf());

    // Enabled again but on an inactive object, so only the inactivity can now hold it back.
    fire.button->setEnabled(true);
    fire.button->gameObject().setActive(false);
    fire2.button->pointerDown();
    engine.frame();
    EXPECT_FALSE(fire.target->activeSelf());
}

// Calls ButtonAction directly, with no pointer, click or delay in between, so each effect can be
// checked on the next line. The same button is used throughout and keeps its fields from one
// action to the next.
TEST_F(Toolkit, PressTableActions) {
    int mutes = 0, plays = 0;
    std::vector<std::string> clicks, actions, tweens;
    ZorvEvents::MuteSound.connect([&] { ++mutes; });
    ZorvEvents::playSound.connect([&] { ++plays; });
    ZorvEvents::playSingleshotsounds.connect([&](const std::string& s) { clicks.push_back(s); });
    ZorvEvents::ZorvActionCall.connect([&](const std::string& s) { actions.push_back(s); });
    ZorvEvents::ZorvTweenCall.connect([&](const std::string& s) { tweens.push_back(s); });
    ZorvButton* b = nullptr;
    {
        auto batch = engine.batch();
        b = &engine.create("B").addComponent<ZorvButton>();
    }
    engine.frame();
    const auto act = [&](ButtonType type) {
        b->SelectedButtonType = type;
        b->ButtonAction();
    };

    act(ButtonType::GamePaused);
    EXPECT_EQ(mutes, 1);
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    act(ButtonType::Gameresumed);
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(engine.time().timeScale(), 1.0f);

    // One ID serves both calls; the type alone decides which of the two signals carries it.
    b->zorvActionScriptIDName = "HitCount";
    act(ButtonType::ZorvActionScriptCall);
    act(ButtonType::ZorvTweenScriptCall);
    EXPECT_EQ(actions, std::vector<std::string>{"HitCount"});
    EXPECT_EQ(tweens, std::vector<std::string>{"HitCount"});

    // For the preference actions stringValue is the key and levelToLoad the value, turned into a
    // number by the Int form.
    b->stringValue = "PlayerIndex";
    b->levelToLoad = "12";
    act(ButtonType::SetPlayerPrefenceInt);
    EXPECT_EQ(engine.prefs().getInt("PlayerIndex"), 12);
    b->levelToLoad = "twelve";  // not a number: nothing written
    act(ButtonType::SetPlayerPrefenceInt);
    EXPECT_EQ(engine.prefs().getInt("PlayerIndex"), 12);
    b->stringValue = "LoadLevel";
    b->levelToLoad = "Level03";
    act(ButtonType::SetPlayerPrefence);
    EXPECT_EQ(engine.prefs().getString("LoadLevel"), "Level03");

    // Scenes not in the build list are refused with a line, not a crash.
    b->levelToLoad = "Nowhere";
    EXPECT_NO_THROW(act(ButtonType::LoadLevel));
    EXPECT_NO_THROW(act(ButtonType::LoadNextLevel));
    EXPECT_TRUE(engine.log().seen("no scene \"Nowhere\""));

    act(ButtonType::OpenReview);
    EXPECT_EQ(engine.service<eng::Device>().openedUrls().back(), b->reviewUrl);
    act(ButtonType::ApplicationQuit);
    // The quit is only recorded as a request, which is why the test can go on using the engine.
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_TRUE(engine.log().seen("Exit"));
    // Each action vibrates.
    EXPECT_EQ(engine.service<eng::Device>().vibrations(), 11);

    // A press announces the click.
    b->SelectedButtonType = ButtonType::EventGenerator;
    press("B");
    engine.frame();
    // A single entry: the direct calls of ButtonAction announced no click, only the press did.
    EXPECT_EQ(clicks, std::vector<std::string>{"Click"});
    EXPECT_EQ(engine.service<eng::Device>().vibrations(), 12);
}

TEST_F(Toolkit, ButtonWithoutClickDoesNotVibrateAndMisconfigurationIsSaid) {
    ZorvButton* b = nullptr;
    {
        auto batch = engine.batch();
        b = &engine.create("Quiet").addComponent<ZorvButton>();
        // This one switch also keeps the press from vibrating, as the zero at the end shows.
        b->canPlayClickSound = false;
        b->SelectedButtonType = ButtonType::ScriptActive;
    }
    engine.frame();
    // The complaint comes without a press, and begins with the object's name so that the faulty
    // button can be found.
    EXPECT_TRUE(engine.log().seen("Quiet plz give reference to behaviour variable"));
    press("Quiet");
    engine.frame();
    EXPECT_EQ(engine.service<eng::Device>().vibrations(), 0);
}

TEST_F(Toolkit, DelayedResumeAnswersWhileThePauseHoldsTime) {
    ZorvButton* b = nullptr;
    {
        auto batch = engine.batch();
        b = &engine.create("Resume").addComponent<ZorvButton>();
        b->SelectedButtonType = ButtonType::Gameresumed;
        // The delay has to count real time: at a time scale of 0 a scaled clock would stand still
        // and the game could never be resumed.
        b->DelayInAction = 0.5f;
    }
    engine.frame();
    engine.time().setTimeScale(0.0f);
    press("Resume");
    const double pressed = engine.time().exactRealtime();
    // 0.45 and 0.55 lie on either side of the 0.5 s delay and leave room for the frame on which it
    // ends.
    runUntil(pressed + 0.45);
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    runUntil(pressed + 0.55);
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
}

// Gives an object resting at the given place that slides in from x = 0. The tween starts on the
// next frame, so a caller may still change its fields before running one.
ZorvTweener& makeTweener(eng::Engine& engine, glm::vec3 at) {
    auto batch = engine.batch();
    auto& o = engine.create("Tweened");
    o.transform().setPosition(at);
    auto& t = o.addComponent<ZorvTweener>();
    t.OutX = 0.0f;  // comes in from x = 0
    t.ease = Ease::Linear;
    return t;
}

TEST_F(Toolkit, TweenPlaysFromBeginToFinishAndCompletesOnce) {
    ZorvTweener& t = makeTweener(engine, {10, 5, 1});
    int completions = 0;
    t.CompletionActions.push_back([&] { ++completions; });
    engine.frame();  // starts: placed at the begin
    // Only x is replaced by OutX; y and z come from where the object stood, which is also the
    // finish.
    EXPECT_EQ(t.tweenBegin, glm::vec3(0, 5, 1));
    EXPECT_EQ(t.tweenFinish, glm::vec3(10, 5, 1));
    const double began = engine.time().exactRealtime();
    runUntil(began + 0.5);
    // Linear over 10 units, so half way after half a second means a play of about one second; 0.2
    // units is then 0.02 s of movement.
    EXPECT_NEAR(t.transform().position().x, 5.0f, 0.2f);
    runUntil(began + 3.0);
    // Equality, because the end must be the finish itself and not the last eased value near it.
    EXPECT_EQ(t.transform().position(), glm::vec3(10, 5, 1));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(t.enabled());
}

TEST_F(Toolkit, TweenStartsAreKeptApartByTheRepeatDelay) {
    ZorvTweener& t = makeTweener(engine, {10, 0, 0});
    engine.frame();
    const float first = t.startTime;
    runUntil(engine.time().exactRealtime() + 0.05);
    // "ScriptName" is the tag the component has by default. The call comes 0.05 s after the start,
    // too soon to be taken.
    ZorvEvents::ZorvTweenCall.emit("ScriptName");
    EXPECT_EQ(t.startTime, first);
    // Now 0.11 s after the start, so the delay is over and the next call can only fail on its tag.
    runUntil(engine.time().exactRealtime() + 0.06);
    ZorvEvents::ZorvTweenCall.emit("ScriptNam");  // not its tag
    EXPECT_EQ(t.startTime, first);
    ZorvEvents::ZorvTweenCall.emit("ScriptName");
    EXPECT_GT(t.startTime, first);
}

TEST_F(Toolkit, TweenRepeatsThenCompletesAndMayDisableItself) {
    ZorvTweener& t = makeTweener(engine, {1, 0, 0});
    t.timetoFinishTween = 0.2f;
    t.tweenRepeatCount = 2;
    // This is the number that runs down to 0; completion is held back until the repeats are used
    // up.
    t.tweenRepeat = 2;
    int completions = 0;
    t.CompletionActions.push_back([&] { ++completions; });
    engine.frame();
    const float first = t.startTime;
    runUntil(0.3);
    EXPECT_GT(t.startTime, first);  // the first repeat
    EXPECT_EQ(completions, 0);
    // Times are counted from the start of the run, not from the last wait. Even three plays of 0.2
    // s end well before 1.0.
    runUntil(1.0);
    EXPECT_EQ(t.tweenRepeat, 0);
    EXPECT_EQ(completions, 1);

    ZorvTweener& once = makeTweener(engine, {2, 0, 0});
    once.canDisableScript = true;
    once.timetoFinishTween = 0.2f;
    runUntil(2.0);
    EXPECT_FALSE(once.enabled());
    EXPECT_EQ(once.transform().position(), glm::vec3(2, 0, 0));
}

TEST_F(Toolkit, ZeroLengthTweenSetsWhatItMoves) {
    ZorvTweener* t = nullptr;
    {
        auto batch = engine.batch();
        auto& o = engine.create("Scaled");
        o.transform().setPosition({4, 4, 4});
        o.transform().setLocalScale(glm::vec3(2.0f));
        t = &o.addComponent<ZorvTweener>();
        t->selectedType = TweenerType::Scale;
        // Differs from the object's own scale of 2, so the last checks can tell whether the tween
        // ended on the object's scale or on this amount.
        t->ScaleAmount = 0.5f;
        t->timetoFinishTween = 0.0f;
    }
    t->derive();
    engine.runFrames(3);
    EXPECT_EQ(t->transform().localScale(), glm::vec3(2.0f));
    EXPECT_EQ(t->transform().position(), glm::vec3(4.0f));  // not moved to the scale
}

TEST_F(Toolkit, PausePanelTweensPlayUnderAFrozenTimeScale) {
    ZorvTweener& t = makeTweener(engine, {10, 0, 0});
    // Set before the first frame, so the start as well as the play falls within the freeze;
    // arriving at 10 shows the tween runs on real time.
    engine.time().setTimeScale(0.0f);
    runUntil(2.0);
    EXPECT_EQ(t.transform().position().x, 10.0f);
}

TEST_F(Toolkit, HitReadOutCountsCloseHitsAndClears) {
    CoinsUiPunch* punch = nullptr;
    {
        auto batch = engine.batch();
        auto& o = engine.create("Hits");
        o.addComponent<eng::ui::Text>();
        // Kept from playing by itself, so that the flag turning true below is the work of a hit.
        o.addComponent<ZorvTweener>().PlayTweenOnStart = false;
        punch = &o.addComponent<CoinsUiPunch>();
    }
    engine.frame();
    auto& label = *punch->gameObject().getComponent<eng::ui::Text>();
    // Two spaces before any hit, but an empty string once a count has been cleared.
    EXPECT_EQ(label.text(), "  ");
    for (int i = 1; i <= 3; ++i) {
        ZorvEvents::ZorvActionCall.emit("PlayerHitCount");
        EXPECT_EQ(label.text(), "Hit + " + std::to_string(i));
        EXPECT_TRUE(punch->tween->PlayTweenOnStart);  // punched
        // Hits a second apart still add up, so the wait before clearing starts again with each
        // hit.
        engine.runFor(1.0);
    }
    engine.runFor(0.4);  // 1.4 s after the third
    EXPECT_EQ(label.text(), "Hit + 3");
    // Makes 1.6 s since the third hit, so the read-out clears somewhere between 1.4 and 1.6 s.
    engine.runFor(0.2);
    EXPECT_EQ(label.text(), "");
    EXPECT_EQ(punch->count, 0);
    // From here on punch and label refer to a destroyed object and must not be used.
    engine.destroy(punch->gameObject());
    engine.frame();
    EXPECT_TRUE(engine.log().seen("Coin punch is destroyed"));
}

TEST_F(Toolkit, SoundPlayerDropsQuickRepeatsAndSwitchesLoopsByName) {
    SoundController* sound = nullptr;
    eng::AudioSource* gunLoop = nullptr;
    {
        auto batch = engine.batch();
        auto& o = engine.create("Sound");
        sound = &o.addComponent<SoundController>();
        sound->audioSources = {engine.create("One", o).addComponent<eng::AudioSource>(),
                               engine.create("Two", o).addComponent<eng::AudioSource>()};
        gunLoop = &engine.create("GunLoop", o).addComponent<eng::AudioSource>("gun_loop");
        gunLoop->setLoop(true);
        // Disabled at first, so the loop signal has to enable the source as well as play it.
        gunLoop->setEnabled(false);
        sound->loopSounds = {*gunLoop};
        sound->SingleShotSounds = {{"Click", "click", 0.5f}, {"Empty", "", 0.5f},
                                   {"Slide", "slide", 0.8f}};
    }
    engine.runFor(1.0);
    auto& audio = engine.service<eng::Audio>();
    ZorvEvents::playSingleshotsounds.emit("Click");
    engine.runFor(0.3);
    ZorvEvents::playSingleshotsounds.emit("Click");  // within 0.5 s: dropped
    ZorvEvents::playSingleshotsounds.emit("Slide");  // another sound plays
    ZorvEvents::playSingleshotsounds.emit("Empty");  // no clip: skipped
    ZorvEvents::playSingleshotsounds.emit("Bang");   // no entry
    EXPECT_EQ(audio.playedCount("click"), 1);
    EXPECT_EQ(audio.playedCount("slide"), 1);
    // The total shows that the dropped, clipless and unknown sounds started nothing under another
    // name either.
    EXPECT_EQ(audio.played().size(), 2u);
    // Now 0.9 s after the click that played and 0.6 s after the dropped one, so it may play
    // whichever of the two the gap is counted from.
    engine.runFor(0.6);
    ZorvEvents::playSingleshotsounds.emit("Click");
    EXPECT_EQ(audio.playedCount("click"), 2);

    // "Gun" is only part of the object's name "GunLoop", so starting a loop does not need the full
    // name.
    ZorvEvents::playloopsounds.emit("Gun");
    EXPECT_TRUE(gunLoop->enabled());
    EXPECT_TRUE(gunLoop->isPlaying());
    ZorvEvents::stoploopsounds.emit("GunLoop");
    EXPECT_FALSE(gunLoop->isPlaying());

    ZorvEvents::MuteSound.emit();
    EXPECT_EQ(audio.volume(), 0.0f);
    ZorvEvents::playSound.emit();
    EXPECT_EQ(audio.volume(), 1.0f);
    sound->setEnabled(false);  // no longer listens
    ZorvEvents::MuteSound.emit();
    // The volume is still 1 from playSound, so the mute sent after disabling did not arrive.
    EXPECT_EQ(audio.volume(), 1.0f);
}

TEST_F(Toolkit, ActionRunsOnItsTagOrItsMoment) {
    int runs = 0, onEnable = 0;
    ZorvAction* byTag = nullptr;
    {
        auto batch = engine.batch();
        byTag = &engine.create("ByTag").addComponent<ZorvAction>();
        byTag->SelectionState = ActionState::ScriptCall;
        byTag->SelectionActionType = ActionType::SceneActions;
        byTag->ScriptName = "Open";
        byTag->DelayInAction = 0.5f;
        byTag->Actions = {[&] { ++runs; }};
        auto& enabled = engine.create("OnEnable").addComponent<ZorvAction>();
        enabled.SelectionActionType = ActionType::SceneActions;
        enabled.Actions = {[&] { ++onEnable; }};
    }
    // No frame has run yet: closing the batch enabled the object and ran its action.
    // SelectionState was left at its default there.
    EXPECT_EQ(onEnable, 1);
    ZorvEvents::ZorvActionCall.emit("Opener");  // equality, not containment
    // Starts the 0.5 s delay, checked at 0.4 and 0.6 s. Had "Opener" matched as well, runs would
    // reach 2.
    ZorvEvents::ZorvActionCall.emit("Open");
    engine.runFor(0.4);
    EXPECT_EQ(runs, 0);
    engine.runFor(0.2);
    EXPECT_EQ(runs, 1);
}

TEST_F(Toolkit, FadeInThenOutCountsTheStayFromTheFadeInsStart) {
    eng::ui::Image* image = nullptr;
    eng::ui::Text* label = nullptr;
    {
        auto batch = engine.batch();
        auto& o = engine.create("Banner");
        image = &o.addComponent<eng::ui::Image>();
        label = &engine.create("Caption", o).addComponent<eng::ui::Text>();
        o.addComponent<ZorvUIFadeOutNIn>().fadeType = FadeType::Fade0To1to0;
    }
    // Set on waking, before any frame, to just above zero and not to zero itself.
    EXPECT_NEAR(image->alpha(), 0.001f, 1e-6f);
    runUntil(2.0);
    EXPECT_NEAR(image->alpha(), 0.5f, 0.03f);
    EXPECT_NEAR(label->color().a, 0.5f, 0.03f);
    runUntil(4.05);  // fully in, and already going
    // Half at 2 s and full at about 4 s make a fade of some 4 s, so the 0.05 s already spent going
    // out costs little more than 0.01.
    EXPECT_GT(image->alpha(), 0.97f);
    runUntil(6.05);
    // Half again about 2 s after the top: the way out starts as the way in ends, with no further
    // stay. The caption, a child of the banner, follows the same alpha.
    EXPECT_NEAR(image->alpha(), 0.5f, 0.03f);
    EXPECT_NEAR(label->color().a, 0.5f, 0.03f);
    runUntil(8.1);
    EXPECT_EQ(image->alpha(), 0.0f);
    EXPECT_EQ(label->color().a, 0.0f);
}

}  // namespace
