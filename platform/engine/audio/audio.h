#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/service.h"

namespace eng {

class Engine;

// The run's sound state: the listener's global pause and volume (which outlive scene loads),
// the mixer's parameters, how long each clip lasts, and a record of every sound started.
class Audio : public Service {
public:
    struct Played {
        double time = 0.0;  // real time since start-up
        std::string clip;
        std::string source;  // path of the source's object
        bool oneShot = false;
        float volume = 1.0f;
        bool audible = true;  // false when the source was muted or the listener paused
    };

    explicit Audio(Engine& engine) : engine_(engine) {}

    bool paused() const { return paused_; }
    void setPaused(bool paused) { paused_ = paused; }
    float volume() const { return volume_; }
    void setVolume(float volume);  // clamped to 0..1

    void setMixerFloat(std::string_view name, float value) { mixer_[std::string(name)] = value; }
    std::optional<float> mixerFloat(std::string_view name) const;

    // Sources of a clip without a known length play until stopped.
    void setClipLength(std::string_view clip, double seconds) {
        lengths_[std::string(clip)] = seconds;
    }
    std::optional<double> clipLength(std::string_view clip) const;

    void record(Played played) { played_.push_back(std::move(played)); }
    const std::vector<Played>& played() const { return played_; }
    void clearRecord() { played_.clear(); }
    int playedCount(std::string_view clip) const;
    double now() const;

private:
    Engine& engine_;
    bool paused_ = false;
    float volume_ = 1.0f;
    std::map<std::string, float, std::less<>> mixer_;
    std::map<std::string, double, std::less<>> lengths_;
    std::vector<Played> played_;
};

}  // namespace eng
