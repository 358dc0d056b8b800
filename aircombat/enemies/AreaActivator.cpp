/*
 * Marks each guarding object with an AreaObj bearing this area's name, then counts the losses
 * those marks report through OnAreaObjDestroyed. Areas with the same name would count each other's
 * losses.
 */
#include "aircombat/enemies/AreaActivator.h"

#include "aircombat/ZorvEvents.h"
#include "aircombat/enemies/AreaObj.h"
#include "platform/engine/game_object.h"

void AreaActivator::onEnable() {
    for (const auto& object : Objects) {
        if (!object) continue;
        // Enabled again, the area must not mark an object twice: one loss would count double.
        AreaObj* mark = nullptr;
        for (AreaObj* existing : object->getComponents<AreaObj>())
            if (existing->AreaName == name()) mark = existing;
        if (!mark) object->addComponent<AreaObj>().AreaName = name();
    }
    destroyed_ = ZorvEvents::OnAreaObjDestroyed.connect(
        *this, [this](const std::string& area) { OnAreaObjDestroyed(area); });
}

void AreaActivator::onDisable() {
    ZorvEvents::OnAreaObjDestroyed.disconnect(destroyed_);
    destroyed_ = 0;
}

void AreaActivator::OnAreaObjDestroyed(const std::string& areaName) {
    if (areaName != name()) return;
    ++count;
    // With three objects the third loss shows the area. The count survives disabling, but losses
    // during that time go unheard.
    if (static_cast<std::size_t>(count) == Objects.size() && Area) Area->setActive(true);
}
