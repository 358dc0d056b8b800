#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/signal.h"

// One day's prize. The unit says what it pays: "" cash, "kits" health kits, "crystal"
// crystals, "unlockAllLevels" every level of every map.
struct Reward {
    std::string unit;
    std::int32_t reward = 0;
    std::string sprite;
};

// The daily reward calendar: which day may be claimed now, and the claim itself. One instance
// lives for the run, on an object kept across scene loads; its state is the three stored keys.
class DailyRewards : public eng::Component {
public:
    using Clock = std::chrono::system_clock;

    std::vector<Reward> rewards;  // day d is rewards[d - 1]
    Clock::time_point lastRewardTime{};
    std::int32_t availableReward = 0;  // 0: nothing to claim now
    std::int32_t lastReward = 0;
    bool keepOpen = false;  // the panel opens by itself only when a day is claimable
    bool openedThisRun = false;  // it opens by itself once a run, not at every menu visit
    std::chrono::hours debugTime{0};
    int instanceId = 0;

    eng::Signal<int> onClaimPrize;
    // The clock is ready: (error, message).
    eng::Signal<bool, const std::string&> onInitialize;

    static inline eng::Ref<DailyRewards> instance;

    // Now, as the calendar reads it (the device's clock plus the debug offset).
    Clock::time_point now() const;
    void CheckRewards();
    // False, with the error logged, when nothing is claimable.
    bool ClaimPrize();
    // Until the next day is claimable; zero or less once it is.
    std::chrono::seconds GetTimeDifference() const;
    // Announces the clock on the next frame, as a clock that had to be fetched would.
    void initialize();
    void addDebugTime(std::chrono::hours by);
    void resetCalendar();

    std::string key(std::string_view base) const;
    bool initialized() const { return initialized_; }

    static void reset() { instance.reset(); }

protected:
    void awake() override;
    void onApplicationPause(bool paused) override;

private:
    bool initialized_ = false;
};
