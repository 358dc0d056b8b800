/*
 * Rewrites the result labels on every update from the static counters in TDMController and the
 * reward fields of InGameUIManager. Won and failed panels get the same numbers, so it need not
 * know how the level ended.
 */
#include "mission/KillCountText.h"

#include <string>

#include "mission/InGameUIManager.h"
#include "mission/TDMController.h"
#include "platform/engine/ui/text.h"

namespace {
void show(const eng::Ref<eng::ui::Text>& label, int value) {
    // An unassigned label is skipped, so a scene may leave some of them out.
    if (label) label->setText(std::to_string(value));
}
}  // namespace

void KillCountText::update() {
    const int kills = TDMController::currentKills * kPerKill;
    show(LvlFail_killsText, kills);
    show(LvlComp_KillsText, kills);
    const int bonus = TDMController::headShots * kPerHeadShot;
    show(headShotWinPanel, bonus);
    show(headShotFailPanel, bonus);
    // Without a manager the reward labels keep their last text.
    if (const auto* controller = InGameUIManager::instance.get()) {
        show(LevelReward, controller->LvlReward);
        show(failedLevelReward, controller->LvlReward);
        show(TotalReward, controller->TotalRwrd);
        show(failedTotalReward, controller->TotalRwrd);
    }
}
