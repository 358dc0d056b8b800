#pragma once
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng {
class AudioSource;
}

// Sound hooks for the result stars' animation events ("playStarSound", "playBellSoundEffect").
class completeStarSound : public eng::Component {
public:
    eng::Ref<eng::AudioSource> source;
    std::string starSound;

    void playStarSound();
    void playBellSoundEffect();

protected:
    void awake() override;
};
