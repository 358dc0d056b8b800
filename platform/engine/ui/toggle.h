/*
 * Keeps an on/off state and tells listeners when setIsOn() flips it; the silent setter stores the
 * state without emitting.
 */
#pragma once
#include "platform/engine/component.h"
#include "platform/engine/signal.h"

namespace eng::ui {

class Toggle : public Component {
public:
    Toggle() = default;
    explicit Toggle(bool on) : on_(on) {}

    Signal<bool> onValueChanged;

    bool isOn() const { return on_; }
    void setIsOn(bool on) {
        if (on == on_) return;
        // Stored before the emit, so a listener that reads isOn() sees the new state.
        on_ = on;
        onValueChanged.emit(on_);
    }
    void setIsOnWithoutNotify(bool on) { on_ = on; }

private:
    bool on_ = false;
};

}  // namespace eng::ui
