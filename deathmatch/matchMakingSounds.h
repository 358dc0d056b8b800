#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/signal.h"

namespace eng {
class GameObject;
}

// The match-making screen's sound cues and its hand-over to the match, driven by the
// screen's animation events.
class matchMakingSounds : public eng::Component {
public:
    eng::Ref<eng::GameObject> matchMakingParent;

    // The screen is done: the match controller starts the match on it.
    eng::Signal<> onEndMatchMaking;

    void playWooshSound();
    void playTransitionSound();
    void endMatchMaking();

protected:
    void awake() override;

private:
    bool ended_ = false;
};
