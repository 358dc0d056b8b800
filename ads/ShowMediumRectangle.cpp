/*
 * Turns the panel's enable and disable into show and hide calls on the ad manager, skipped when
 * there is none.
 */
#include "ads/ShowMediumRectangle.h"

#include "ads/Ads_Manager.h"

void ShowMediumRectangle::onEnable() {
    if (auto* ads = Ads_Manager::Instance.get()) ads->ShowMRecAdsVexa();
}

void ShowMediumRectangle::onDisable() {
    if (auto* ads = Ads_Manager::Instance.get()) ads->HideMRecAdsVexa();
}
