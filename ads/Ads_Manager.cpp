#include "ads/Ads_Manager.h"

void Ads_Manager::ShowInterstitial() { ++requested; }

void Ads_Manager::ShowOrbixInterstitial() { ++requested; }

void Ads_Manager::ShowRewardedVideo(const std::function<void()>& RewardUserDelegate) {
    ++requested;
    ++shown;
    ++rewarded;
    if (RewardUserDelegate) RewardUserDelegate();
}

void Ads_Manager::reset() {
    requested = 0;
    shown = 0;
    rewarded = 0;
}
