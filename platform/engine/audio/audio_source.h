#pragma once
#include <string>

#include "platform/engine/component.h"

namespace eng {

class Audio;

// A sound emitter. Playback runs in real time, as sound does while the game is paused, and
// holds while the listener is paused. A clip without a known length plays until stopped.
class AudioSource : public Component {
public:
    AudioSource() = default;
    explicit AudioSource(std::string clip) : clip_(std::move(clip)) {}

    const std::string& clip() const { return clip_; }
    // A new clip stops the old one.
    void setClip(std::string clip);
    float volume() const { return volume_; }
    void setVolume(float volume);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void setPitch(float pitch) { pitch_ = pitch; }
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    bool mute() const { return mute_; }
    void setMute(bool mute) { mute_ = mute; }
    bool playOnEnable = false;

    // From the start. Nothing happens without a clip, or on a source that is switched off.
    void play();
    void stop();
    void pause();
    void unPause();
    // Fires and forgets a clip at volume x scale; the source's own playback is untouched.
    void playOneShot(std::string clip, float volumeScale = 1.0f);
    bool isPlaying() const { return playing_ && !paused_; }
    // Seconds into the clip.
    double time() const { return elapsed_; }

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void record(const std::string& clip, bool oneShot, float volume);

    std::string clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playing_ = false;
    bool paused_ = false;
    double elapsed_ = 0.0;
};

}  // namespace eng
