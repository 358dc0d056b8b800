#include "mission/CoinCollector.h"

#include <limits>

#include "platform/engine/engine.h"
#include "state/PrefKeys.h"

namespace {
// Coins only ever grow; a count at the top of the range stays there.
std::int32_t saturatingAdd(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = std::int64_t{a} + b;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}
}  // namespace

// Adds, like addCoins: callers pass the coins just won, never a new total.
void CoinCollector::setCoins(std::int32_t n) { addCoins(n); }

void CoinCollector::addCoins(std::int32_t n) {
    coinsCollected = saturatingAdd(coinsCollected, n);
    savePrefences();
}

void CoinCollector::addCoins() { addCoins(1); }

void CoinCollector::savePrefences() { engine().prefs().setInt(keys::Coin, coinsCollected); }
