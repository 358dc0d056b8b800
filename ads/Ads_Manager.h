#pragma once
#include <cstdint>
#include <functional>

// Stand-in for the ad controller until the ads work lands: the calls the game makes today,
// counted for the runner's summary. Nothing is shown and nothing is logged.
class Ads_Manager {
public:
    static inline std::int64_t requested = 0;
    static inline std::int64_t shown = 0;
    static inline std::int64_t rewarded = 0;

    static void ShowInterstitial();
    static void ShowOrbixInterstitial();
    // A rewarded video: until the ads work, it is watched at once and always rewards.
    static void ShowRewardedVideo(const std::function<void()>& RewardUserDelegate);

    static void reset();
};
