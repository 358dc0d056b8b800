/*
 * Rewrites the label from the shared enemy count on every update.
 */
#include "mission/EnemyTextUpdate.h"

#include <string>

#include "mission/CountManager.h"
#include "platform/engine/ui/text.h"

void EnemyTextUpdate::update() {
    if (text) text->setText("Enemies: " + std::to_string(CountManager::currentEnemies));
}
