#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng {
class Engine;
}

// Sorts the phone into a class by its memory: the class gates effects and features, and the
// graphics quality follows it.
class deviceInfo : public eng::Component {
public:
    static inline eng::Ref<deviceInfo> instance;
    bool simulateAndTest = false;  // forces quality 2 for testing
    std::int32_t qualityLevel = 0;
    static inline std::int32_t deviceLevel = 0;

    // Class and quality level of a phone with that much memory (MB).
    static std::int32_t levelFor(int memoryMB);
    static std::int32_t qualityFor(int memoryMB);

    static bool isRam1024(eng::Engine& engine);
    static bool isRam2048(eng::Engine& engine);
    static bool isRam3Gb(eng::Engine& engine);
    static bool isRam4gb(eng::Engine& engine);
    static std::string getSystemMemory(eng::Engine& engine);

    // Runs when the object is created.
    void CustomQualitySetings();

    static void reset();

protected:
    void awake() override;
};
