#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng {
class GameObject;
}

// The four-day coin bonus: 10, 20, 30 and 40 coins, at most once a calendar day. The screen
// re-derives the claimable slot from the store each time it opens.
class dailyBonus : public eng::Component {
public:
    eng::Ref<eng::GameObject> mainMenu;
    eng::Ref<eng::GameObject> dailerewardmenu;
    // One lock per day slot, "day1" to "day4".
    std::vector<eng::Ref<eng::GameObject>> dayLocks;

    // Bound to the day buttons with their texts "day1".."day4"; any of them claims today's.
    void OnbuttonClick(const std::string& text);
    void CheckPlayerDaysPlayed();
    // Pays when today has not been paid yet; says whether it did.
    bool giveMoney(std::int32_t amount);
    void gotToMainMenu();

    // Today's day of the year, 1..366, on the device's calendar in its time zone.
    int dayOfYear() const;

protected:
    void awake() override;
    void start() override;
};
