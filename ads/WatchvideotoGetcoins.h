#pragma once
#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng {
class GameObject;
}

// The two faces of a watch-video button: one while a video can be watched, one while not.
// It pays nothing itself: the offers that pay go through the menu's video rewards.
class WatchvideotoGetcoins : public eng::Component {
public:
    std::int32_t CurrencyCountToAward = 1000;
    eng::Ref<eng::GameObject> AvailableBtn;
    eng::Ref<eng::GameObject> NotAvailablebtn;

    void CheckAvailable(bool available);
    void ShowVideo() {}
    void RewardForVideo() {}

protected:
    void awake() override;
};
