#include "deathmatch/TdmInfoContainer.h"

#include "deathmatch/TDMPlayerInfo.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"

void TdmInfoContainer::setRadar(int index) {
    if (index < 0 || index >= static_cast<int>(radar.size())) return;
    if (auto* marker = radar[static_cast<std::size_t>(index)].get()) marker->setActive(true);
}

// The record is linked after instantiation, so the label is filled when the body comes up.
void TdmInfoContainer::start() {
    if (Name && tpi) Name->setText(tpi->myName);
}
