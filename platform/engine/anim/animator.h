/*
 * Stores what is set and gives it back; nothing here advances an animation or moves between
 * states. Each kind of parameter has its own map, so one name can hold a bool, an int and a float
 * side by side. A trigger is a name in a set, and being there means it is set.
 */
#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/engine/component.h"

namespace eng {

// Animation state machine reduced to what the game reads and writes: parameters, the current
// state and the playback speed. Unknown parameters read false or 0.
class Animator : public Component {
public:
    void setBool(std::string_view name, bool value) { bools_[std::string(name)] = value; }
    bool getBool(std::string_view name) const;
    void setInteger(std::string_view name, int value) { ints_[std::string(name)] = value; }
    int getInteger(std::string_view name) const;
    void setFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
    float getFloat(std::string_view name) const;
    // Setting it twice is the same as once, and it stays set until resetTrigger(), since reading
    // does not clear it.
    void setTrigger(std::string_view name) { triggers_.emplace(name); }
    void resetTrigger(std::string_view name);
    bool getTrigger(std::string_view name) const { return triggers_.contains(name); }

    void play(std::string state) { state_ = std::move(state); }
    const std::string& state() const { return state_; }
    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }

private:
    // std::less<> lets lookups take a string_view without building a string; the setters build one
    // for the key.
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, float, std::less<>> floats_;
    std::set<std::string, std::less<>> triggers_;
    std::string state_;
    float speed_ = 1.0f;
};

}  // namespace eng
