/*
 * Answers lookups of mixer values and clip lengths, and counts a clip's starts by scanning the
 * whole record.
 */
#include "platform/engine/audio/audio.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace eng {

void Audio::setVolume(float volume) {
    // std::clamp would pass NaN through, so it is turned to 0 first.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

std::optional<float> Audio::mixerFloat(std::string_view name) const {
    const auto it = mixer_.find(name);
    // An empty result tells a parameter never set from one set to 0.
    if (it == mixer_.end()) return std::nullopt;
    return it->second;
}

std::optional<double> Audio::clipLength(std::string_view clip) const {
    const auto it = lengths_.find(clip);
    if (it == lengths_.end()) return std::nullopt;
    return it->second;
}

int Audio::playedCount(std::string_view clip) const {
    return static_cast<int>(std::count_if(played_.begin(), played_.end(),
                                          [&](const Played& p) { return p.clip == clip; }));
}

double Audio::now() const { return engine_.time().exactRealtime(); }

}  // namespace eng
