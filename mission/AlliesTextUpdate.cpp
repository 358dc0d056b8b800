/*
 * Rewrites the label from CountManager::currentAllies each frame, so a changed count needs no
 * notification.
 */
#include "mission/AlliesTextUpdate.h"

#include <string>

#include "mission/CountManager.h"
#include "platform/engine/ui/text.h"

void AlliesTextUpdate::update() {
    if (text) text->setText("Allies: " + std::to_string(CountManager::currentAllies));
}
