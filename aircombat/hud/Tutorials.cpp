/*
 * Counts mission starts in the preferences and, once enough are counted, skips the controls card
 * by calling Show_Info itself.
 */
#include "aircombat/hud/Tutorials.h"

#include "aircombat/AirKeys.h"
#include "aircombat/ZorvEvents.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

void Tutorials::awake() { operation("Show_Info", [this] { Show_Info(); }); }

void Tutorials::start() {
    eng::PrefStore& prefs = engine().prefs();
    const int shown = prefs.getInt(airkeys::Infocount, 0);
    // Stored counts 0 to 5 leave the card waiting for Show_Info; a stored 6 skips it and is not
    // raised further.
    if (shown > 5) {
        Show_Info();
        return;
    }
    prefs.setInt(airkeys::Infocount, shown + 1);
}

void Tutorials::Show_Info() {
    if (Hud) Hud->setActive(true);
    if (tutorial_info) tutorial_info->setActive(false);
    ZorvEvents::OnGameStart.emit();
}
