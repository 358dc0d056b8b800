#include "ads/Ads_Manager.h"

void Ads_Manager::ShowInterstitial() {
    ++requested;
    ++mediationInterstitials;
}

void Ads_Manager::ShowOrbixInterstitial() {
    ++requested;
    ++orbixInterstitials;
}

void Ads_Manager::ShowRewardedVideo(const std::function<void()>& RewardUserDelegate) {
    ++requested;
    if (holdVideos) {
        held_.push_back(RewardUserDelegate);
        return;
    }
    ++shown;
    ++rewarded;
    if (RewardUserDelegate) RewardUserDelegate();
}

void Ads_Manager::ShowMRecAdsVexa() { mrecShown = true; }

void Ads_Manager::HideMRecAdsVexa() { mrecShown = false; }

void Ads_Manager::rewardHeldVideo() {
    if (held_.empty()) return;
    std::function<void()> delegate = std::move(held_.front());
    held_.pop_front();
    ++shown;
    ++rewarded;
    if (delegate) delegate();
}

void Ads_Manager::closeHeldVideo() {
    if (held_.empty()) return;
    held_.pop_front();
    ++shown;
}

void Ads_Manager::failHeldVideo() {
    if (!held_.empty()) held_.pop_front();
}

void Ads_Manager::reset() {
    requested = 0;
    shown = 0;
    rewarded = 0;
    mediationInterstitials = 0;
    orbixInterstitials = 0;
    mrecShown = false;
    holdVideos = false;
    held_.clear();
}
