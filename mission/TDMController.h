#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng {
class GameObject;
namespace ui {
class Text;
}
}  // namespace eng

// The mission kill counter, and the holder of the scene's map objects (one per mode).
class TDMController : public eng::Component {
public:
    // The first live counter; a later scene's counter takes over once the old one is gone.
    static inline eng::Ref<TDMController> instance;
    static inline std::int32_t requiredKills = 0;
    static inline std::int32_t currentKills = 0;
    static inline std::int32_t headShots = 0;
    static inline std::int32_t totalKills = 0;
    eng::Ref<eng::ui::Text> requiredKillsText;
    eng::Ref<eng::ui::Text> currentKillsText;
    static inline eng::Ref<eng::ui::Text> killFeed;
    eng::Ref<eng::GameObject> Message;
    eng::Ref<eng::GameObject> killFeedObject;
    // Indexed by mode.
    std::vector<eng::Ref<eng::GameObject>> maps;
    static inline bool objectiveCompleted = false;

    static void setRequiredKills();
    static std::int32_t getRequiredKills() { return requiredKills; }
    static std::int32_t getCurrentKills() { return currentKills; }
    static std::int32_t getTotalKills() { return totalKills; }
    static std::int32_t getHeadShots() { return headShots; }
    static void setCurrentKills(std::int32_t kills) { currentKills = kills; }
    static void setTotalKills(std::int32_t kills) { totalKills = kills; }
    static void incrementCurrentKills();
    void updateText();

    static void reset();

protected:
    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;

private:
    static void checkObjective();
    void showRequiredKills();
};
