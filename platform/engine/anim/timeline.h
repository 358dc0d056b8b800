#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"

namespace eng {

// A named clip: tracks that drive values over its length and events that fire game operations.
struct Clip {
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
    };
    // Keys in time order, interpolated linearly and held past the ends.
    struct Track {
        std::vector<Key> keys;
        std::function<void(float)> set;
        float sample(float t) const;
    };
    // Sent as a message to every component of the timeline's object.
    struct Event {
        float time = 0.0f;
        std::string operation;
        std::any argument;
    };

    std::string name;
    float length = 0.0f;
    bool loop = false;
    std::vector<Track> tracks;
    std::vector<Event> events;
};

// Plays one clip at a time. Each event fires once whenever playback passes its time, however
// long the frame; an event at the clip's end fires as the clip ends. Game-time timelines stand
// still while the time scale is 0; real-time ones do not.
class Timeline : public Component {
public:
    enum class Mode { GameTime, RealTime };

    Timeline() = default;
    explicit Timeline(Mode mode) : mode_(mode) {}

    void addClip(Clip clip);
    const Clip* clip(std::string_view name) const;

    // Starts the clip from its beginning; false when there is no clip of that name.
    bool play(std::string_view name);
    // Stops and rewinds; the values stay where the clip left them.
    void stop();
    bool isPlaying() const { return playing_; }
    bool isPlaying(std::string_view name) const { return playing_ && current() == name; }
    // The clip last played, empty before any.
    const std::string& current() const;
    float time() const { return static_cast<float>(time_); }
    // Time through the current pass of the clip last played, 0..1.
    float normalizedTime() const;

    Mode mode() const { return mode_; }
    void setMode(Mode mode) { mode_ = mode; }
    // Played from the start every time the timeline is enabled; empty for none.
    void setPlayOnEnable(std::string clip) { autoPlay_ = std::move(clip); }

    // Moves playback on by dt seconds; the frame does this with the mode's delta.
    void advance(double dt);

protected:
    void onEnable() override;
    void update() override;

private:
    // False when an event stopped, restarted or switched off the timeline.
    bool passTo(double t);
    void apply(double t) const;
    const Clip& playingClip() const { return clips_[static_cast<std::size_t>(clip_)]; }

    std::vector<Clip> clips_;
    int clip_ = -1;
    bool playing_ = false;
    double time_ = 0.0;
    std::size_t nextEvent_ = 0;  // into the playing clip's events, sorted by time
    std::uint64_t generation_ = 0;
    Mode mode_ = Mode::GameTime;
    std::string autoPlay_;
};

}  // namespace eng
