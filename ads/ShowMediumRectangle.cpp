#include "ads/ShowMediumRectangle.h"

#include "ads/Ads_Manager.h"

void ShowMediumRectangle::onEnable() { Ads_Manager::ShowMRecAdsVexa(); }

void ShowMediumRectangle::onDisable() { Ads_Manager::HideMRecAdsVexa(); }
