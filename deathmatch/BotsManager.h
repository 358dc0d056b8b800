/*
 * Declares the component that adjusts the bot counts. The counts are static, so they can be read
 * without an instance, while the limits belong to each instance and start at 0, which leaves no
 * room to step until they are set.
 */
#pragma once
#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng::ui {
class Text;
}

// The +1 / -1 steppers for how many enemies and allies a custom fight has.
class BotsManager : public eng::Component {
public:
    static inline std::int32_t numberOfEnemies = 1;
    static inline std::int32_t numberOfAllies = 1;
    std::int32_t maxNumberOfEnemies = 0;
    std::int32_t minNumberOfEnemies = 0;
    std::int32_t maxNumberOfAllies = 0;
    std::int32_t minNumberOfAllies = 0;
    eng::Ref<eng::ui::Text> enemyText;
    eng::Ref<eng::ui::Text> allyText;

    void onClickEnemyChange(std::int32_t number);
    void onClickAllyChange(std::int32_t number);
    void updateText();

    static void reset();

protected:
    void awake() override;
    void start() override;
};
