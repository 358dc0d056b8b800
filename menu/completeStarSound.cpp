/*
 * Plays sounds through named operations: the star clip on an audio source, the bell through the
 * shared sound manager. If either player is absent, its call does nothing.
 */
#include "menu/completeStarSound.h"

#include "menu/SoundMananger.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/game_object.h"

void completeStarSound::awake() {
    // A source that is already set takes precedence.
    if (!source) source = gameObject().getComponent<eng::AudioSource>();
    operation("playStarSound", [this] { playStarSound(); });
    operation("playBellSoundEffect", [this] { playBellSoundEffect(); });
}

void completeStarSound::playStarSound() {
    if (source) source->playOneShot(starSound);
}

void completeStarSound::playBellSoundEffect() {
    if (SoundMananger::instance) SoundMananger::instance->playBellSound();
}
