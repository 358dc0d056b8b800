#include "deathmatch/RandomNumberController.h"

#include <algorithm>

namespace {
eng::Random seededBy(std::int32_t count) {
    return eng::Random(static_cast<std::uint32_t>(count));
}
}  // namespace

RandomNumberController::RandomNumberController(eng::Random& engineRandom) {
    if (!seeded_) {
        tickCount = engineRandom.range(0, 1000);
        seeded_ = true;
    }
    // Seeded from the counter, not the clock, so a run's seed replays its names.
    randomizer = seededBy(tickCount);
    randomIndexes.reserve(100);
    for (std::int32_t i = 0; i < 100; ++i) randomIndexes.push_back(i);
    tick();
}

std::int32_t RandomNumberController::getRandomIndex(std::int32_t minRange, std::int32_t maxRange) {
    tick();
    randomizer = seededBy(tickCount);
    randomizer.range(minRange, maxRange);
    const std::int32_t taken = randomizer.range(minRange, maxRange);
    const std::int32_t index = randomizer.range(minRange, maxRange);
    // By value: with more than 100 names the drawn value may not be in the list at all.
    if (auto it = std::find(randomIndexes.begin(), randomIndexes.end(), taken); it != randomIndexes.end())
        randomIndexes.erase(it);
    return index;
}

void RandomNumberController::tick() {
    // Wraps rather than overflows over a very long run.
    tickCount = static_cast<std::int32_t>(static_cast<std::uint32_t>(tickCount) + 1u);
}

void RandomNumberController::reset() {
    tickCount = 0;
    seeded_ = false;
}
