/*
 * Checks the audio service through the log it keeps of started sounds, and the sources through
 * isPlaying(). A start is recorded even when it cannot be heard, so the tests read back its clip,
 * source path, volume, time and audibility. Playback length is followed by running the engine
 * forward, and a scene load shows that pause, volume and mixer values belong to the service and
 * not to a scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/audio/audio.h"
#include "platform/engine/audio/audio_listener.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"

namespace {

using eng::Audio;
using eng::AudioSource;
using eng::Engine;

// Members are built in declaration order: the engine comes before the references into it, and
// music's initializer creates SoundManager before the one for sfx looks it up.
struct Sounds {
    Engine e;
    Audio& audio = e.service<Audio>();
    AudioSource& music;
    AudioSource& sfx;

    Sounds()
        : music(e.create("Music", e.create("SoundManager")).addComponent<AudioSource>("theme")),
          sfx(e.create("Sfx", *e.find("SoundManager")).addComponent<AudioSource>()) {}
};

TEST(Audio, RecordsEveryStartWithWhoPlayedItAndWhetherItWasHeard) {
    Sounds s;
    s.e.frame();
    s.music.setVolume(0.5f);
    s.music.play();
    s.sfx.playOneShot("cash", 0.5f);
    s.sfx.setMute(true);
    s.sfx.playOneShot("cash");
    s.sfx.setMute(false);
    s.audio.setPaused(true);
    s.sfx.playOneShot("bell");
    s.audio.setPaused(false);
    s.sfx.play();  // no clip: nothing
    s.sfx.setEnabled(false);
    s.sfx.playOneShot("cash");  // switched off: nothing

    const auto& r = s.audio.played();
    // Six calls above try to start a sound. The muted one and the one under a paused listener
    // still leave a record; the source without a clip and the disabled source leave none, hence
    // four.
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].clip, "theme");
    EXPECT_EQ(r[0].source, "SoundManager/Music");
    EXPECT_FALSE(r[0].oneShot);
    EXPECT_FLOAT_EQ(r[0].volume, 0.5f);
    EXPECT_NEAR(r[0].time, 1.0 / 60, 1e-9);
    EXPECT_TRUE(r[1].oneShot);
    EXPECT_FLOAT_EQ(r[1].volume, 0.5f);
    EXPECT_TRUE(r[1].audible);
    EXPECT_FALSE(r[2].audible);  // muted
    EXPECT_FALSE(r[3].audible);  // listener paused
    EXPECT_EQ(s.audio.playedCount("cash"), 2);
    EXPECT_FALSE(s.sfx.isPlaying());
    s.audio.clearRecord();
    EXPECT_EQ(s.audio.playedCount("theme"), 0);
}

TEST(Audio, PlaybackRunsInRealTimeHoldsOnPauseAndEndsWithTheClip) {
    Sounds s;
    s.audio.setClipLength("timer", 1.0);
    s.e.time().setTimeScale(0.0f);  // sound goes on while the game is paused
    s.sfx.setClip("timer");
    s.sfx.play();
    s.music.setLoop(true);
    s.audio.setClipLength("theme", 0.5);
    s.music.play();

    s.e.runFor(0.5);
    EXPECT_TRUE(s.sfx.isPlaying());
    s.audio.setPaused(true);
    s.e.runFor(2.0);
    EXPECT_TRUE(s.sfx.isPlaying());
    s.audio.setPaused(false);
    // 0.5 s before the pause and 0.55 s after it make 1.05 s, past the clip's 1.0 s; the 2.0 s
    // spent paused do not count.
    s.e.runFor(0.55);
    EXPECT_FALSE(s.sfx.isPlaying());
    EXPECT_TRUE(s.music.isPlaying());  // looping

    // Without a known length it plays until stopped; a paused source is not playing.
    s.sfx.setClip("birds");
    s.sfx.play();
    s.e.runFor(30.0);
    EXPECT_TRUE(s.sfx.isPlaying());
    s.sfx.pause();
    EXPECT_FALSE(s.sfx.isPlaying());
    s.sfx.unPause();
    EXPECT_TRUE(s.sfx.isPlaying());
    s.sfx.gameObject().setActive(false);
    EXPECT_FALSE(s.sfx.isPlaying());
}

TEST(Audio, GlobalStateOutlivesSceneLoads) {
    Engine e;
    eng::BuildList list;
    list.add("Menu", [](Engine& en) {
        en.create("Main Camera").addComponent<eng::AudioListener>();
        // Cleared before the build ends and the object wakes, so the clip named here never starts
        // and the count for "theme" stays 0.
        en.create("Music").addComponent<AudioSource>("theme").playOnEnable = false;
    });
    list.add("Level", [](Engine& en) {
        auto& src = en.create("Ambience").addComponent<AudioSource>();
        src.setClip("birds");
        src.playOnEnable = true;  // the build wakes its objects only once it is done
    });
    e.setBuildList(list);
    e.loadScene(0);
    e.applyPendingLoad();
    auto& audio = e.service<Audio>();
    audio.setPaused(true);
    audio.setVolume(0.4f);
    audio.setMixerFloat("MusicVol", -80.0f);
    e.loadScene("Level");
    e.applyPendingLoad();
    e.frame();
    EXPECT_TRUE(e.service<Audio>().paused());
    EXPECT_FLOAT_EQ(e.service<Audio>().volume(), 0.4f);
    EXPECT_EQ(e.service<Audio>().mixerFloat("MusicVol"), -80.0f);
    EXPECT_FALSE(e.service<Audio>().mixerFloat("SoundVol").has_value());
    // The listener went with the Menu scene, yet the service is still paused.
    EXPECT_EQ(e.findObjectOfType<eng::AudioListener>(), nullptr);
    // The new scene's ambience started under the paused listener: recorded, not heard.
    ASSERT_EQ(audio.playedCount("birds"), 1);
    EXPECT_FALSE(audio.played().back().audible);
    EXPECT_EQ(audio.playedCount("theme"), 0);
}

}  // namespace
