#pragma once
#include <cstdint>

#include "platform/engine/component.h"

// The running coin count of the run, kept in the store as it changes.
class CoinCollector : public eng::Component {
public:
    static inline std::int32_t coinsCollected = 0;

    void setCoins(std::int32_t n);
    void addCoins(std::int32_t n);
    void addCoins();
    std::int32_t getCollectedCoins() const { return coinsCollected; }
    void savePrefences();

    static void reset() { coinsCollected = 0; }
};
