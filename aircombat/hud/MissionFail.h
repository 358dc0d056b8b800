/*
 * Holds the panel's text references and the numbers last written to them, all filled in by
 * start().
 */
#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng {
class GameObject;
namespace ui {
class Text;
}
}  // namespace eng
class GameController;

// The game-over panel's summary: what the mission asked for and how much of it was destroyed.
class MissionFail : public eng::Component {
public:
    // May be left empty; start() then searches for one by type.
    eng::Ref<GameController> Controller;
    int destroyEnemyCount = 0;
    // Belongs to the second target and stays 0 in a mission with one.
    int destroyEnemyCount_1 = 0;
    int TotalEnemyCount = 0;
    int TotalEnemyCount_1 = 0;
    eng::Ref<eng::ui::Text> DestroyEnemytext;
    eng::Ref<eng::ui::Text> DestroyEnemytext_1;
    eng::Ref<eng::ui::Text> TotalEnemiestext;
    eng::Ref<eng::ui::Text> TotalEnemiestext_1;
    eng::Ref<eng::ui::Text> MissionInfo;
    eng::Ref<eng::ui::Text> MissionInfo_1;
    // Once the mission's labels are found, this group and SingleTaskTextInfo are set to opposite
    // states.
    eng::Ref<eng::GameObject> DuelTaskTextInfo;
    eng::Ref<eng::GameObject> SingleTaskTextInfo;
    eng::Ref<eng::ui::Text> DestroyedSingleInfoTextShow;
    eng::Ref<eng::ui::Text> TotalSingleInfoTextShow;
    eng::Ref<eng::ui::Text> singleTaskMissionInfo;

protected:
    void start() override;
};
