#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng {
class AudioSource;
}

// The battle's shouted call-outs: every bot shot asks, and a voice plays at most once per
// 1..5 s of game time.
class playRandomVoiceOvers : public eng::Component {
public:
    eng::Ref<eng::AudioSource> voiceOverSource;
    std::string currentClip;
    std::vector<std::string> audioClipArray;
    std::int32_t audioClipIndex = 0;
    std::vector<std::int32_t> previousArray;
    std::int32_t previousArrayIndex = 0;
    float minWaitBetweenPlays = 1.0f;
    float maxWaitBetweenPlays = 5.0f;
    float waitTimeCountdown = -1.0f;
    // Reads absent once its scene is gone, so a bullet in a scene without one plays nothing.
    static inline eng::Ref<playRandomVoiceOvers> instance;
    std::int32_t randomVoice = 0;

    void playRandomVoices();
    void stopVoiceOvers();

    static void reset();

protected:
    void awake() override;
};
