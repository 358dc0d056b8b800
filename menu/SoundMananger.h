#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng {
class AudioSource;
}

// The scene's sounds: effects on `source`, music on `musicSource`, and the named clips every
// part of the game plays. Clips are asset names; sources are the scene's.
class SoundMananger : public eng::Component {
public:
    std::vector<eng::Ref<eng::AudioSource>> audioSources;  // hit sounds
    eng::Ref<eng::AudioSource> source;
    eng::Ref<eng::AudioSource> musicSource;
    eng::Ref<eng::AudioSource> whoshSoundEffect;
    eng::Ref<eng::AudioSource> TransitionSound;
    std::int32_t randomClip = 0;
    std::string currentClip;
    std::string bellSound;
    std::string Button_Click;
    std::string HeadShot_Sound;
    std::string EnemyDown;
    std::string congratsSound;
    std::string bulletSound;
    std::string pickUp_Sound;
    std::string reloadingSound;
    std::string timerSound;
    std::string completeFailSound;
    std::string giftSound;
    std::string cashCounterSound;
    std::string EquiptedSound;
    std::string TDM_MedalSound;
    std::string healthPickSound;
    std::string CashPickSound;
    float minWaitBetweenPlays = 1.0f;
    float maxWaitBetweenPlays = 5.0f;
    float waitTimeCountdown = -1.0f;
    static inline eng::Ref<SoundMananger> instance;
    eng::Ref<eng::AudioSource> menuAudioSource;
    eng::Ref<eng::AudioSource> birdsAudioSource;
    // Element 0 is the call-out when a mission's action starts.
    std::vector<std::string> audioClipArray;
    std::int32_t audioClipIndex = 0;
    std::vector<std::int32_t> previousArray;
    std::int32_t previousArrayIndex = 0;
    bool music = false;
    float gotHitTimer = 0.0f;
    // The match's count-in clips, handed over by the deathmatch controller.
    std::vector<std::string> startingGameSounds;

    void onClickSoundEffect();
    void playGiftSound();
    void playReloading();
    void playHeadShot();
    void playEnemyDown();
    void playRandomHitSounds();
    void playAmmoAndGunPickup();
    void playCashPickSound();
    void playHealthPickSound();
    void playBellSound();
    void playTDMHeadShotSound();
    void playStartingSounds(int ind);
    void LetsGoSound();
    void playTimerSound();
    void stopTimerSound();
    void playComleteFailedSound();
    void playCongratsSound();
    void playEquiptedSound();
    void addAudioListner();
    void TurnOffMusic();
    void TurnOnMusic();
    void gamePlayBGMusic() {}
    void stopGamePlayBGMusic() {}
    // LetsGoSound after that many seconds of game time.
    eng::RoutineHandle wait(float time);

    // The mixer's parameters as the settings drive them; the names are crossed, music goes
    // through "SoundVol". Off is -80 dB, on 0 dB.
    static constexpr std::string_view MusicMixerParameter = "SoundVol";
    static constexpr std::string_view EffectsMixerParameter = "MusicVol";
    static constexpr float MixerOffDb = -80.0f;

    static void reset();

protected:
    void awake() override;

private:
    void playEffect(const std::string& clip);
    eng::Routine waitThenLetsGo(float time);
    eng::Routine equipted();
};
