/*
 * Connects to the hub's sound events while enabled and turns each into a call on the audio service
 * or on its sources. One-shot names are looked up in SingleShotSounds and go through play, which
 * filters repeats; loop names switch whole sources on and off.
 */
#include "aircombat/SoundController.h"

#include "aircombat/ZorvEvents.h"
#include "platform/engine/audio/audio.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"

void SoundController::onEnable() {
    // The order matters: onDisable disconnects by position, so a new event must be added at the
    // same index in both.
    connections_ = {
        ZorvEvents::playSound.connect(*this, [this] { StartMusic(); }),
        ZorvEvents::MuteSound.connect(*this, [this] { StopMusic(); }),
        ZorvEvents::playSingleshotsounds.connect(
            *this, [this](const std::string& n) { playSingleShotSoundFromName(n); }),
        ZorvEvents::playloopsounds.connect(
            *this, [this](const std::string& n) { playLoopSoundFromName(n); }),
        ZorvEvents::stoploopsounds.connect(
            *this, [this](const std::string& n) { stopLoopSoundFromName(n); }),
    };
}

void SoundController::onDisable() {
    ZorvEvents::playSound.disconnect(connections_[0]);
    ZorvEvents::MuteSound.disconnect(connections_[1]);
    ZorvEvents::playSingleshotsounds.disconnect(connections_[2]);
    ZorvEvents::playloopsounds.disconnect(connections_[3]);
    ZorvEvents::stoploopsounds.disconnect(connections_[4]);
    connections_.clear();
}

// Sets the level on the audio service; the volumes of the single sources stay as they are.
void SoundController::StartMusic() { engine().service<eng::Audio>().setVolume(1.0f); }
void SoundController::StopMusic() { engine().service<eng::Audio>().setVolume(0.0f); }

void SoundController::playSingleShotSoundFromName(const std::string& name) {
    // The first entry that contains the name and has a clip wins, so asking for "gun" also finds
    // "machinegun" if that is listed earlier. Entries without a clip are passed over.
    for (const SoundsAndName& s : SingleShotSounds)
        if (s.name.find(name) != std::string::npos && !s.clip.empty()) {
            play(s.clip, s.volume);
            return;
        }
}

void SoundController::play(const std::string& clip, float volume) {
    const float now = engine().time().timeSinceLevelLoad();
    // A dropped repeat leaves lastPlayTime alone, so the window does not stretch. The same clip
    // asked for at 10.0, 10.3 and 10.6 s plays at 10.0 and 10.6.
    if (now - lastPlayTime < 0.5f && lastClip.find(clip) != std::string::npos) return;
    eng::AudioSource* first = audioSources.empty() ? nullptr : audioSources[0].get();
    eng::AudioSource* second = audioSources.size() < 2 ? nullptr : audioSources[1].get();
    if (first && first->isPlaying()) {
        if (second) {
            second->setVolume(volume);
            second->playOneShot(clip);
        }
        first->playOneShot(clip);
    } else if (first) {
        first->setVolume(volume);
        first->playOneShot(clip);
    }
    lastClip = clip;
    lastPlayTime = now;
}

void SoundController::switchLoops(const std::string& name, bool on) {
    // Goes through the whole list, unlike the one-shot lookup, so every source whose object name
    // contains the text is switched.
    for (const auto& source : loopSounds)
        if (source && source->gameObject().name().find(name) != std::string::npos) {
            source->setEnabled(on);
            // An enabled looping source plays.
            if (on && !source->isPlaying()) source->play();
        }
}

void SoundController::playLoopSoundFromName(const std::string& name) { switchLoops(name, true); }
void SoundController::stopLoopSoundFromName(const std::string& name) { switchLoops(name, false); }
