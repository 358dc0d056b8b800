/*
 * Registers five operations by name, each hiding the objects of one list, so a caller needs only
 * the name to reach them.
 */
#include "periphery/Partition_Controler.h"

#include "platform/engine/game_object.h"

void Partition_Controler::awake() {
    operation("disableObjectsForPartition1", [this] { disableObjectsForPartition1(); });
    operation("disableObjectsForPartition2", [this] { disableObjectsForPartition2(); });
    operation("disableObjectsForPartition3", [this] { disableObjectsForPartition3(); });
    operation("disableObjectsForPartition4", [this] { disableObjectsForPartition4(); });
    operation("disableObjectsForPartition5", [this] { disableObjectsForPartition5(); });
}

// References that test false are skipped; nothing here switches an object back on.
void Partition_Controler::hide(const std::vector<eng::Ref<eng::GameObject>>& objects) {
    for (const auto& o : objects)
        if (o) o->setActive(false);
}
