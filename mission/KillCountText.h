/*
 * Declares the component that fills the labels of both result panels, along with the two factors
 * its update() multiplies the kill and head-shot counts by.
 */
#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng::ui {
class Text;
}

// The kills, head-shot bonus and rewards on the two result panels.
class KillCountText : public eng::Component {
public:
    // The kills labels show points, not a count: 3 kills read as 300, and 2 head shots add a
    // separate 300.
    static constexpr int kPerKill = 100;
    static constexpr int kPerHeadShot = 150;

    eng::Ref<eng::ui::Text> LvlFail_killsText;
    eng::Ref<eng::ui::Text> headShotWinPanel;
    eng::Ref<eng::ui::Text> headShotFailPanel;
    eng::Ref<eng::ui::Text> LvlComp_KillsText;
    eng::Ref<eng::ui::Text> LevelReward;
    eng::Ref<eng::ui::Text> TotalReward;
    eng::Ref<eng::ui::Text> failedLevelReward;
    eng::Ref<eng::ui::Text> failedTotalReward;

protected:
    void update() override;
};
