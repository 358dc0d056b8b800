/*
 * Shuts the button first and reopens it only if the stored key reads 1, checking again at every
 * enabling so that a newly unlocked level opens when next shown.
 */
#include "menu/LevelUnlocker.h"

#include "aircombat/ZorvButton.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"

void LevelUnlocker::onEnable() {
    thisButton = gameObject().getComponent<eng::ui::Button>();
    if (thisButton) thisButton->setEnabled(false);
    if (engine().prefs().getInt(levelName) == 1) {
        if (thisButton) thisButton->setEnabled(true);
        if (buttonLock) buttonLock->gameObject().setActive(false);
        return;
    }
    for (auto* button : gameObject().getComponents<ZorvButton>()) button->setEnabled(false);
}
