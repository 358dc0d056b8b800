#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/signal.h"

namespace eng {
class GameObject;
}
class DailyRewards;
class DailyRewardsInterface;

// Pays the calendar's cash and health-kit days, and sends the claimed day's coins flying.
class DailyRewardsManager : public eng::Component {
public:
    eng::Ref<DailyRewardsInterface> dailyRewardsInterface;
    eng::Ref<eng::GameObject> dailyRewAnimTargetPos;  // where the coins fly

    void OnClaimPrizeDailyRewards(int day);
    void enableCoinsAnimation(int day);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    DailyRewards* calendar() const;

    eng::Ref<DailyRewards> subscribed_;
    eng::ConnectionId claimId_ = 0;
};

// A reward coin: flies straight to the daily rewards' coins target and is gone on arrival.
class LerpTowardsUi : public eng::Component {
public:
    eng::Ref<eng::GameObject> target;
    float speed = 500.0f;  // units a second

protected:
    void start() override;
    void update() override;
};
