/*
 * Registers three operations by name for the screen's animation events. Two play a cue from the
 * shared SoundMananger, and the third announces the end of match-making and hides the screen.
 */
#include "deathmatch/matchMakingSounds.h"

#include "menu/SoundMananger.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/game_object.h"

namespace {
// The member pointer is resolved at play time, so a missing manager or an unset source just stays
// silent.
void play(eng::Ref<eng::AudioSource> SoundMananger::*which) {
    SoundMananger* sound = SoundMananger::instance.get();
    if (sound && (sound->*which)) (sound->*which)->play();
}
}  // namespace

void matchMakingSounds::awake() {
    operation("playWooshSound", [this] { playWooshSound(); });
    operation("playTransitionSound", [this] { playTransitionSound(); });
    operation("endMatchMaking", [this] { endMatchMaking(); });
}

void matchMakingSounds::playWooshSound() { play(&SoundMananger::whoshSoundEffect); }

void matchMakingSounds::playTransitionSound() { play(&SoundMananger::TransitionSound); }

void matchMakingSounds::endMatchMaking() {
    // One match per screen, even if the animation is replayed before it hides.
    if (ended_) return;
    // Set before the signal, so a listener that calls back in here returns at once.
    ended_ = true;
    onEndMatchMaking.emit();
    if (matchMakingParent) matchMakingParent->setActive(false);
}
