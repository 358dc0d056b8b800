/*
 * Sets the focus in onEnable, so every re-enable sets it again.
 */
#include "menu/setFirstSelectedObject.h"

#include "platform/engine/engine.h"
#include "platform/engine/ui/event_system.h"

void setFirstSelectedObject::onEnable() {
    engine().service<eng::ui::EventSystem>().setSelected(objectToSelect.get());
}
