/*
 * Adds the coins if the scene has a collector, and destroys the pickup either way.
 */
#include "mission/PickupCollector.h"

#include "mission/CoinCollector.h"
#include "platform/engine/engine.h"

void PickupCollector::onTaken() {
    if (auto* coins = engine().findObjectOfType<CoinCollector>()) coins->addCoins(kCoins);
    engine().destroy(gameObject());
}
