/*
 * Checks the memory classes of deviceInfo and the playing rules of SoundMananger on a bare engine,
 * without the menu scene. The device tests set the memory on the device service first and then add
 * the component, because adding it is what works out the class. The outcome is read from the
 * static level, the component, the device service and the stored preference, which have to agree.
 * The sound tests share one wired SoundMananger and judge it by the plays counted per clip.
 */
#include <gtest/gtest.h>

#include "menu/SoundMananger.h"
#include "menu/deviceInfo.h"
#include "platform/engine/audio/audio.h"
#include "platform/engine/audio/audio_listener.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "state/PrefKeys.h"
#include "state/ClassWideState.h"

namespace {

class DeviceAndSound : public ::testing::Test {
protected:
    // Class-wide state outlives the engine member, so it is reset at both ends of a test; a value
    // left by one test would otherwise reach the next.
    DeviceAndSound() {
        resetClassWideState();
        engine.log().setSink(eng::Log::silent());
    }
    ~DeviceAndSound() override { resetClassWideState(); }
    eng::Engine engine;
};

TEST_F(DeviceAndSound, ClassifiesByMemory) {
    struct Case {
        int mb, level, quality;
        bool ram4gb;
    };
    // The rows stand on both sides of each limit: 900 MB gives level 0 and 901 gives level 1, 3600
    // gives 3 and 3601 gives 4. Levels go from 4 to 6 with no 5 between, and the 4 GB answer is
    // true for the level 4 rows alone.
    const Case cases[] = {{512, 0, 0, false},   {900, 0, 0, false},   {901, 1, 0, false},
                          {1200, 1, 0, false},  {1201, 2, 0, false},  {2500, 2, 0, false},
                          {2501, 3, 0, false},  {3000, 3, 0, false},  {3600, 3, 0, false},
                          {3601, 4, 1, true},   {4000, 4, 1, true},   {5700, 4, 1, true},
                          {5701, 6, 1, false},  {8000, 6, 1, false}};
    for (const Case& c : cases) {
        engine.service<eng::Device>().setSystemMemoryMB(c.mb);
        // No row expects 2, so the checks below pass only if the component overwrote the stored
        // choice.
        engine.prefs().setInt(keys::Quality, 2);  // a choice made in the settings
        auto& info = engine.create("Device").addComponent<deviceInfo>();
        EXPECT_EQ(deviceInfo::deviceLevel, c.level) << c.mb;
        EXPECT_EQ(info.qualityLevel, c.quality) << c.mb;
        EXPECT_EQ(engine.service<eng::Device>().qualityLevel(), c.quality) << c.mb;
        EXPECT_EQ(engine.prefs().getInt(keys::Quality), c.quality) << c.mb;
        EXPECT_EQ(deviceInfo::isRam4gb(engine), c.ram4gb) << c.mb;
    }
    EXPECT_EQ(deviceInfo::getSystemMemory(engine), "System Memory: 8000");
}

TEST_F(DeviceAndSound, SimulatedDeviceForcesHighQualityAndKeepsTheClass) {
    engine.service<eng::Device>().setSystemMemoryMB(3000);
    engine.create("Device").addComponent<deviceInfo>();
    ASSERT_EQ(deviceInfo::deviceLevel, 3);
    engine.service<eng::Device>().setSystemMemoryMB(8000);
    {
        // The batch holds the component back until the block closes, so the flag is already set
        // when it comes up.
        auto batch = engine.batch();
        engine.create("Test").addComponent<deviceInfo>().simulateAndTest = true;
    }
    // By the table above 8000 MB would give level 6 and quality 1; the flag keeps the first
    // component's level 3 and stores 2.
    EXPECT_EQ(deviceInfo::deviceLevel, 3);
    EXPECT_EQ(engine.prefs().getInt(keys::Quality), 2);
    EXPECT_EQ(engine.service<eng::Device>().qualityLevel(), 2);
}

class Sounds : public DeviceAndSound {
protected:
    void SetUp() override {
        eng::GameObject& o = engine.create("Sound");
        sound = &o.addComponent<SoundMananger>();
        sound->source = o.addComponent<eng::AudioSource>();
        sound->musicSource = o.addComponent<eng::AudioSource>();
        for (const char* clip : {"hit1", "hit2", "hit3"})
            sound->audioSources.emplace_back(o.addComponent<eng::AudioSource>(clip));
        sound->HeadShot_Sound = "headshot";
        sound->timerSound = "timer";
        sound->completeFailSound = "result";
        sound->audioClipArray = {"lets_go", "other"};
    }
    int played(const char* clip) { return engine.service<eng::Audio>().playedCount(clip); }
    // The clip is picked at random, so only the sum over the three is predictable.
    int hits() { return played("hit1") + played("hit2") + played("hit3"); }
    SoundMananger* sound = nullptr;
};

TEST_F(Sounds, RegistersAndPlaysTheNamedClips) {
    EXPECT_EQ(SoundMananger::instance.get(), sound);
    sound->playHeadShot();
    sound->LetsGoSound();
    EXPECT_EQ(played("headshot"), 1);
    EXPECT_EQ(played("lets_go"), 1);
    sound->wait(2.0f);
    // The 2 second wait is still running at 1.9, so the one play is the direct call's; at 2.1 the
    // second has come.
    engine.runFor(1.9);
    EXPECT_EQ(played("lets_go"), 1);
    engine.runFor(0.2);
    EXPECT_EQ(played("lets_go"), 2);
}

TEST_F(Sounds, HitSoundsAreThrottled) {
    engine.frame();
    for (int i = 0; i < 20; ++i) {
        sound->playRandomHitSounds();
        engine.runFor(1.0 / 60.0);
    }
    EXPECT_EQ(hits(), 1);  // a third of a second at most
    // With the 20 frames of the loop, about 1.03 seconds have passed since the first hit, enough
    // for the next to play.
    engine.runFor(0.7);
    sound->playRandomHitSounds();
    EXPECT_EQ(hits(), 2);
}

TEST_F(Sounds, TimerLoopsOnTheEffectsSourceUntilStopped) {
    sound->playTimerSound();
    EXPECT_TRUE(sound->source->isPlaying());
    EXPECT_TRUE(sound->source->loop());
    EXPECT_EQ(sound->source->clip(), "timer");
    sound->stopTimerSound();
    EXPECT_FALSE(sound->source->isPlaying());
    EXPECT_FALSE(sound->source->loop());
    // Stopping also empties the clip, not just the loop flag, so the effects source keeps nothing
    // of the timer.
    EXPECT_EQ(sound->source->clip(), "");
    sound->playComleteFailedSound();
    EXPECT_TRUE(sound->musicSource->loop());
    EXPECT_EQ(played("result"), 1);
}

TEST_F(Sounds, ListenerAndGlobalPause) {
    sound->addAudioListner();
    // The second call must find the listener of the first and add none.
    sound->addAudioListner();
    EXPECT_EQ(sound->gameObject().getComponents<eng::AudioListener>().size(), 1u);
    sound->TurnOffMusic();
    EXPECT_TRUE(engine.service<eng::Audio>().paused());
    sound->TurnOnMusic();
    EXPECT_FALSE(engine.service<eng::Audio>().paused());
}

}  // namespace
