/*
 * Fills the game-over panel once, when it starts. The mission's entry from missionLabels() names
 * the counters, targets and labels, and destroyedCount() reads the progress from the controller.
 * One target or two decides which group of texts is shown.
 */
#include "aircombat/hud/MissionFail.h"

#include <string>

#include "aircombat/ZorvEvents.h"
#include "aircombat/hud/MissionLabels.h"
#include "aircombat/mission/GameController.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"

namespace {

// An unassigned text is skipped, so a panel may leave out some of the fields.
void put(const eng::Ref<eng::ui::Text>& t, std::string text) {
    if (t) t->setText(std::move(text));
}

}  // namespace

void MissionFail::start() {
    if (!Controller) Controller = engine().findObjectOfType<GameController>();
    const MissionLabels* m =
        Controller ? missionLabels(static_cast<int>(Controller->PresentMission)) : nullptr;
    // Without a controller or an entry for its mission, the texts stay as they were, but showAdd
    // is still raised below.
    if (m) {
        destroyEnemyCount = destroyedCount(*Controller, m->counter[0]);
        TotalEnemyCount = m->target[0];
        // For the Enemies counter the number shown is also stored in the controller, so both
        // agree.
        if (m->counter[0] == MissionCounter::Enemies)
            Controller->DestroyedEnemiesCount = destroyEnemyCount;
        const std::string label(m->gameOverLabel[0]);
        const std::string total = " / " + std::to_string(TotalEnemyCount);
        put(MissionInfo, label);
        put(DestroyEnemytext, std::to_string(destroyEnemyCount));
        put(TotalEnemiestext, total);
        // The first target is written to the first row either way. A second target fills the _1
        // fields; a lone one is repeated in the single-task fields.
        const bool duel = m->targets == 2;
        if (duel) {
            destroyEnemyCount_1 = destroyedCount(*Controller, m->counter[1]);
            TotalEnemyCount_1 = m->target[1];
            put(MissionInfo_1, std::string(m->gameOverLabel[1]));
            put(DestroyEnemytext_1, std::to_string(destroyEnemyCount_1));
            put(TotalEnemiestext_1, " / " + std::to_string(TotalEnemyCount_1));
        } else {
            put(DestroyedSingleInfoTextShow, std::to_string(destroyEnemyCount));
            put(TotalSingleInfoTextShow, total);
            put(singleTaskMissionInfo, label);
        }
        if (DuelTaskTextInfo) DuelTaskTextInfo->setActive(duel);
        if (SingleTaskTextInfo) SingleTaskTextInfo->setActive(!duel);
    }
    ZorvEvents::showAdd.emit();
}
