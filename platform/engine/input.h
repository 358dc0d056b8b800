#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace eng {

// Named axes and buttons, keys and the primary pointer, set by the automatic player, scripts and
// tests between frames. "Down" and "up" are the edges seen by the frame that follows the change.
class Input {
public:
    void setAxis(std::string_view name, float value);
    float axis(std::string_view name) const;

    void setButton(std::string_view name, bool held);
    bool button(std::string_view name) const;
    bool buttonDown(std::string_view name) const;
    bool buttonUp(std::string_view name) const;
    // The buttons (keys, pointer) held now, gone down and gone up this frame, in name order:
    // a sampler of many names walks what is there instead of asking for each name.
    const std::set<std::string, std::less<>>& heldButtons() const { return held_; }
    const std::set<std::string, std::less<>>& downButtons() const { return down_; }
    const std::set<std::string, std::less<>>& upButtons() const { return up_; }

    void setKey(std::string_view key, bool held) { setButton(keyName(key), held); }
    bool key(std::string_view key) const { return button(keyName(key)); }
    bool keyDown(std::string_view key) const { return buttonDown(keyName(key)); }
    bool keyUp(std::string_view key) const { return buttonUp(keyName(key)); }

    void setPointer(glm::vec2 position, bool pressed);
    glm::vec2 pointerPosition() const { return pointer_; }
    bool pointerHeld() const { return button(kPointer); }
    bool pointerDown() const { return buttonDown(kPointer); }
    bool pointerUp() const { return buttonUp(kPointer); }

    // Pointer and submit events (taps on buttons) dispatched in the update phase.
    void post(std::function<void()> event) { events_.push_back(std::move(event)); }

    void clear();

private:
    friend class Engine;
    static std::string keyName(std::string_view key) { return "key:" + std::string(key); }
    static constexpr std::string_view kPointer = "pointer";
    void beginFrame();
    void dispatchEvents();

    std::map<std::string, float, std::less<>> axes_;
    std::set<std::string, std::less<>> held_;
    std::set<std::string, std::less<>> previous_;
    std::set<std::string, std::less<>> down_;
    std::set<std::string, std::less<>> up_;
    glm::vec2 pointer_{0.0f};
    std::vector<std::function<void()>> events_;
};

}  // namespace eng
