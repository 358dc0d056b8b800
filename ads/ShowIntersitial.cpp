#include "ads/ShowIntersitial.h"

#include "ads/Ads_Manager.h"
#include "platform/engine/engine.h"
#include "state/PrefKeys.h"

void ShowIntersitial::onEnable() {
    // Whatever the last placement left there must not decide what follows this ad.
    engine().prefs().setInt(keys::IsAdNumber, 0);
    if (Ads_Manager::InterstitialDue()) Ads_Manager::ShowInterstitial();
}
