#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/engine/random.h"

// Hands out indexes from a generator reseeded on every call with the next of a class-wide
// seed counter, so consecutive calls use consecutive seeds.
class RandomNumberController {
public:
    // The run's generator seeds the counter on the class's first use only.
    explicit RandomNumberController(eng::Random& engineRandom);

    eng::Random randomizer{0};
    std::vector<std::int32_t> randomIndexes;
    static inline std::mutex syncLock;  // kept by reset: a lock holds no run state
    static inline std::int32_t tickCount = 0;

    // In [minRange, maxRange); minRange when the range is empty.
    std::int32_t getRandomIndex(std::int32_t minRange, std::int32_t maxRange);

    static void reset();

private:
    static void tick();
    static inline bool seeded_ = false;
};
