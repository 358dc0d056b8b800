#pragma once
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/kits/tween/tweens.h"

namespace eng {
class AudioSource;
}

// Buttons that pulse one after another, each with a sound, in an endless loop.
class UISequentialPulse_SoundLoop : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> buttons;
    float scaleUp = 1.2f;
    float scaleDown = 1.0f;
    float duration = 0.35f;
    float delayBetweenButtons = 0.15f;
    eng::Ref<eng::AudioSource> audioSource;
    std::string pulseClip;
    kit::TweenId sequence = 0;

    // Builds the pulse and starts it; nothing to pulse, nothing started.
    void CreateSequence();
    // Kills the pulse and puts every button back at scaleDown.
    void StopPulse();

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
};
