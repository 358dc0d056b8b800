/*
 * Plays a random clip on request and then draws a wait, during which further requests are dropped.
 * Callers can therefore ask as often as they like.
 */
#include "deathmatch/playRandomVoiceOvers.h"

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"

void playRandomVoiceOvers::awake() {
    instance = *this;
    if (!voiceOverSource) voiceOverSource = gameObject().getComponent<eng::AudioSource>();
}

void playRandomVoiceOvers::playRandomVoices() {
    eng::Engine& e = engine();
    const float now = e.time().time();
    if (now <= waitTimeCountdown || audioClipArray.empty() || !voiceOverSource) return;
    // The upper bound has to be exclusive, as size() itself would index past the end.
    randomVoice = e.random().range(0, static_cast<int>(audioClipArray.size()));
    voiceOverSource->setClip(audioClipArray[static_cast<std::size_t>(randomVoice)]);
    voiceOverSource->play();
    // Played at 10 s with a draw of 3, requests up to and including 13 s are dropped.
    waitTimeCountdown = now + e.random().range(minWaitBetweenPlays, maxWaitBetweenPlays);
}

void playRandomVoiceOvers::stopVoiceOvers() {
    if (voiceOverSource) voiceOverSource->stop();
}

void playRandomVoiceOvers::reset() { instance.reset(); }
