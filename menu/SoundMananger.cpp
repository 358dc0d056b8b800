/*
 * Gives the rest of the game one place to play sounds, reached through the instance set in awake.
 * Named effects go through playEffect as one-shots, which do nothing without a source. The timer
 * loop takes over that same source by setting its clip, while the complete or failed loop uses the
 * music source. Two routines add a delay before a call-out or before the level is completed.
 */
#include "menu/SoundMananger.h"

#include "mission/InGameUIManager.h"
#include "platform/engine/audio/audio.h"
#include "platform/engine/audio/audio_listener.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"

void SoundMananger::awake() { instance = *this; }

void SoundMananger::playEffect(const std::string& clip) {
    if (source) source->playOneShot(clip, 1.0f);
}

void SoundMananger::onClickSoundEffect() { playEffect(Button_Click); }
void SoundMananger::playGiftSound() { playEffect(giftSound); }
void SoundMananger::playReloading() { playEffect(reloadingSound); }
void SoundMananger::playHeadShot() { playEffect(HeadShot_Sound); }
void SoundMananger::playEnemyDown() { playEffect(EnemyDown); }
void SoundMananger::playAmmoAndGunPickup() { playEffect(pickUp_Sound); }
void SoundMananger::playCashPickSound() { playEffect(CashPickSound); }
void SoundMananger::playHealthPickSound() { playEffect(healthPickSound); }
void SoundMananger::playBellSound() { playEffect(bellSound); }
void SoundMananger::playTDMHeadShotSound() { playEffect(TDM_MedalSound); }
void SoundMananger::playCongratsSound() { playEffect(congratsSound); }

void SoundMananger::playRandomHitSounds() {
    const float now = engine().time().time();
    // Hits are throttled: one at 10.0 s with a draw of 0.5 silences the next ones up to and
    // including 10.5 s.
    if (audioSources.empty() || now <= gotHitTimer) return;
    // The result is used as an index, so the upper bound has to be one that range leaves out.
    randomClip = engine().random().range(0, static_cast<int>(audioSources.size()));
    if (auto& hit = audioSources[static_cast<std::size_t>(randomClip)]) hit->play();
    gotHitTimer = now + engine().random().range(0.3f, 0.7f);
}

void SoundMananger::playStartingSounds(int ind) {
    if (ind < 0 || ind >= static_cast<int>(startingGameSounds.size())) return;
    playEffect(startingGameSounds[static_cast<std::size_t>(ind)]);
}

void SoundMananger::LetsGoSound() {
    if (!audioClipArray.empty()) playEffect(audioClipArray.front());
}

eng::RoutineHandle SoundMananger::wait(float time) { return startRoutine(waitThenLetsGo(time)); }

eng::Routine SoundMananger::waitThenLetsGo(float time) {
    co_await eng::WaitSeconds{time};
    LetsGoSound();
}

void SoundMananger::playTimerSound() {
    if (!source) return;
    source->setClip(timerSound);
    source->setLoop(true);
    source->play();
}

// Undoes playTimerSound completely, loop flag and clip included, so the shared source is not left
// set to repeat the timer.
void SoundMananger::stopTimerSound() {
    if (!source) return;
    source->stop();
    source->setLoop(false);
    source->setClip({});
}

void SoundMananger::playComleteFailedSound() {
    if (!musicSource) return;
    musicSource->setClip(completeFailSound);
    musicSource->setLoop(true);
    musicSource->play();
}

void SoundMananger::playEquiptedSound() { startRoutine(equipted()); }

eng::Routine SoundMananger::equipted() {
    playEffect(EquiptedSound);
    co_await eng::WaitSeconds{0.8};
    // The sound comes first and the level completes 0.8 s later. The controller is looked up after
    // the wait, so one that has gone by then is skipped.
    if (auto* controller = InGameUIManager::instance.get()) controller->onCompleteLevel();
}

void SoundMananger::addAudioListner() {
    if (!gameObject().getComponent<eng::AudioListener>())
        gameObject().addComponent<eng::AudioListener>();
}

// Pauses the audio service as a whole, not just musicSource.
void SoundMananger::TurnOffMusic() { engine().service<eng::Audio>().setPaused(true); }
void SoundMananger::TurnOnMusic() { engine().service<eng::Audio>().setPaused(false); }

void SoundMananger::reset() { instance.reset(); }
