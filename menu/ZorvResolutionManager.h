#pragma once
#include <cstdint>

#include "platform/engine/component.h"

// Lowers the rendering resolution and the frame rate once per run, so big screens do not cost
// phones their battery.
class ZorvResolutionManager : public eng::Component {
public:
    static inline std::int32_t count = 0;

    static constexpr int kTargetFrameRate = 40;
    static constexpr int kWideScreen = 1301;
    static constexpr float kShrink = 1.55f;
    static constexpr int kLowMemoryMB = 2200;

    struct Size {
        int width = 0;
        int height = 0;
        bool operator==(const Size&) const = default;
    };
    // What a screen of that size is set to.
    static Size resolutionFor(int width, int height);
    // The engine's quality level on a phone with that much memory.
    static int qualityFor(int memoryMB);

    void SetResolution(int width, int height);

    static void reset();

protected:
    void onEnable() override;
    void start() override;
};
