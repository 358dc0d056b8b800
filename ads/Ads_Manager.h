#pragma once
#include <cstdint>
#include <deque>
#include <functional>

// Stand-in for the ad controller until the ads work lands: the calls the game makes today,
// counted for the runner's summary. Nothing is shown and nothing is logged.
class Ads_Manager {
public:
    static inline std::int64_t requested = 0;
    static inline std::int64_t shown = 0;
    static inline std::int64_t rewarded = 0;
    // Which network each interstitial request went to.
    static inline std::int64_t mediationInterstitials = 0;
    static inline std::int64_t orbixInterstitials = 0;
    static inline bool mrecShown = false;

    static void ShowInterstitial();
    static void ShowOrbixInterstitial();
    // A rewarded video. The delegate runs only when the video pays; it may run frames later
    // or never, so it must find what it pays for when it runs.
    static void ShowRewardedVideo(const std::function<void()>& RewardUserDelegate);
    static void ShowMRecAdsVexa();
    static void HideMRecAdsVexa();

    // Tests hold videos back and then settle the oldest one. Without holding, a video is
    // watched at once and always pays.
    static inline bool holdVideos = false;
    static std::size_t heldVideos() { return held_.size(); }
    static void rewardHeldVideo();  // watched to the end: pays
    static void closeHeldVideo();   // closed early: pays nothing
    static void failHeldVideo();    // could not be shown: pays nothing

    static void reset();

private:
    static inline std::deque<std::function<void()>> held_;
};
