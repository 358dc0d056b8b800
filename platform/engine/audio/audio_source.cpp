/*
 * Tracks playback as seconds into the clip: play starts at 0 and logs the start with Audio, update
 * adds real time, and stop rewinds. Disabling the source stops it, so its position is lost.
 */
#include "platform/engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/audio/audio.h"
#include "platform/engine/engine.h"

namespace eng {

void AudioSource::setClip(std::string clip) {
    if (clip == clip_) return;
    stop();
    clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::record(const std::string& clip, bool oneShot, float volume) {
    Audio& audio = engine().service<Audio>();
    audio.record({audio.now(), clip, gameObject().path(), oneShot, volume,
                  !mute_ && !audio.paused()});
}

void AudioSource::play() {
    if (clip_.empty() || !isActiveAndEnabled()) return;
    playing_ = true;
    paused_ = false;
    elapsed_ = 0.0;
    record(clip_, false, volume_);
}

void AudioSource::stop() {
    playing_ = false;
    paused_ = false;
    elapsed_ = 0.0;
}

void AudioSource::pause() {
    if (playing_) paused_ = true;
}

void AudioSource::unPause() { paused_ = false; }

void AudioSource::playOneShot(std::string clip, float volumeScale) {
    if (clip.empty() || !isActiveAndEnabled()) return;
    // The scale may exceed 1, so the product is clamped: 0.5 x 3 is recorded as 1.
    record(clip, true, std::clamp(volume_ * volumeScale, 0.0f, 1.0f));
}

void AudioSource::onEnable() {
    if (playOnEnable) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::update() {
    if (!isPlaying()) return;
    const Audio& audio = engine().service<Audio>();
    if (audio.paused()) return;
    // Only the size of the pitch counts: at 2 or -2 a 3-second clip lasts 1.5 seconds.
    elapsed_ += engine().time().unscaledDeltaTime() * std::abs(pitch_);
    const auto length = audio.clipLength(clip_);
    if (!length) return;
    if (loop_) {
        // Keeps the overshoot, so 2.3 in a 2-second loop becomes 0.3. A zero length is left out
        // because fmod by 0 gives NaN.
        if (*length > 0.0) elapsed_ = std::fmod(elapsed_, *length);
    } else if (elapsed_ >= *length) {
        stop();
    }
}

}  // namespace eng
