/*
 * Fetches the remote switches at startup and spreads them to where the game reads them. start
 * launches a routine that initializes the services, waits for them, subscribes to the result and
 * then fetches. The handler copies the response into the preference store through RemoteConfig and
 * into fields of this object, and last of all starts the mediation network, so that network starts
 * with the new values in place.
 */
#include "ads/RemoteConfigurationSetting.h"

#include "ads/Ads_Manager.h"
#include "ads/RemoteConfig.h"
#include "platform/engine/engine.h"
#include "platform/services/remote_config_service.h"
#include "state/PrefKeys.h"

// The static pointer survives the object, so it is cleared here to keep a later run from seeing
// the earlier fetcher.
void RemoteConfigurationSetting::reset() { instance = nullptr; }

void RemoteConfigurationSetting::start() { startRoutine(fetchRoutine()); }

eng::Routine RemoteConfigurationSetting::fetchRoutine() {
    auto& service = engine().service<svc::RemoteConfigService>();
    service.initializeServices([this](std::optional<std::string> error) {
        if (error) engine().log().error("Services failed to initialize: " + *error);
        else engine().log().line("Services initialized");
        // Set on failure as well as success; otherwise the wait below would never end and no fetch
        // would be made after an error.
        servicesDone_ = true;
    });
    // Suspends the routine rather than blocking, so the game keeps running until the callback has
    // set the flag.
    co_await eng::WaitUntil{[this] { return servicesDone_; }};
    service.setCacheKey(std::string(keys::RemoteConfigCache));
    // Owned: a destroyed fetcher drops out instead of being called.
    service.fetchCompleted.connect(*this, [this](const svc::RemoteResponse& r) {
        OnRemoteConfigFetched(r);
    });
    // Comes after the cache key and the subscription, so that a result delivered at once would
    // still find both in place.
    service.fetch();
    // Published only at the end, so other code finds instance null while the services are still
    // initializing.
    instance = *this;
}

void RemoteConfigurationSetting::OnRemoteConfigFetched(const svc::RemoteResponse& r) {
    eng::Log& log = engine().log();
    // The origin affects the log line alone; cached and default values are stored below just like
    // remote ones.
    switch (r.origin) {
        case svc::RemoteResponse::Remote: log.line("Using remote configuration values."); break;
        case svc::RemoteResponse::Cached: log.line("Using cached configuration values."); break;
        case svc::RemoteResponse::Default: log.line("Using default configuration values."); break;
        default: break;
    }
    eng::PrefStore& p = engine().prefs();
    // Each value missing from the response is stored as false or 0, replacing what an earlier run
    // left and overriding the defaults in RemoteConfig.
    isAd = r.getBool("IsAdShow", false);
    RemoteConfig::setIsAddEnable(p, isAd);
    RemoteConfig::setIshowMenuAd(p, r.getBool("IsShowMenuAd", false));
    RemoteConfig::setMainMenu2ndVexaAppOpen(p, r.getBool("MainMenu2ndVexaAppOpen", false));
    RemoteConfig::setShowOrbix3rdAd(p, r.getBool("ShowOrbix3rdAd", false));
    RemoteConfig::setIsEnableAppOpen(p, r.getBool("isShowAppOpen", false));
    RemoteConfig::setOrbixFirstAd(p, r.getBool("OrbixFirstAd", false));
    RemoteConfig::setOrbixSecondAd(p, r.getBool("OrbixSecondAd", false));
    RemoteConfig::setAdsBrakeTime(p, r.getInt("AdsBrakeTime", 0));
    RemoteConfig::setIsAdsnumber(p, r.getInt("IsAdsnumber", 0));
    RemoteConfig::setAppOpenTimes(p, r.getInt("AppOpenTimes", 0));
    RemoteConfig::setShowFirstAdBeforeGamePlay(p, r.getBool("ShowFirstAdBeforeGamePlay", false));
    RemoteConfig::setShowSecondAdBeforeGamePlay(p, r.getBool("ShowSecondAdBeforeGamePlay", false));
    RemoteConfig::setShowThirdAdBeforeGamePlay(p, r.getBool("ShowThirdAdBeforeGamePlay", false));
    RemoteConfig::setShowOrbixonadbrake(p, r.getBool("ShowOrbixonadbrake", false));
    RemoteConfig::setShowIntroScreenAd(p, r.getBool("ShowIntroScreenAd", false));
    RemoteConfig::setShowIntroScreen(p, r.getBool("ShowIntroScreen", false));
    RemoteConfig::setIsAppOpenOnResume(p, r.getBool("IsAppOpenOnResume", false));
    RemoteConfig::setIsOrbixAppOpenOnResume(p, r.getBool("IsOrbixAppOpenOnResume", false));
    RemoteConfig::setIsShowAppOpenOnIntersitialClose(p, r.getBool("IsShowAppOpenOnIntersitialClose", false));
    RemoteConfig::setIsShowOrbixOnclose(p, r.getBool("IsShowOrbixOnclose", false));
    RemoteConfig::setShowVexaAppOpenOnClose(p, r.getBool("ShowVexaAppOpenOnClose", false));
    RemoteConfig::setIsShoworbixonrevived(p, r.getBool("IsShoworbixonrevived", false));
    RemoteConfig::setShowVexaIntersitialOnOrbixMised(p, r.getBool("ShowVexaIntersitialOnOrbixMised", false));
    // From here on the values go into fields of this object, not the store, so they do not carry
    // over to the next run.
    AdBanner = r.getBool("VexaBanner1", false);
    AdBannerAdaptive = r.getBool("AdBannerAdaptive", false);
    AdBanner2 = r.getBool("VexaBanner2", false);
    AdMrec = r.getBool("AdMrec", false);
    FirstOrbixAppOpen = r.getBool("OrbixFirsAppOpen", false);
    CloseAppOpen = r.getBool("IsShowAppOpenOnClose", false);
    showappOpenOnOrbixClose = r.getBool("IsShowAppOpenOnOrbixIntersitialClose", false);
    SecondOrbixAppOpen = r.getBool("OrbixSecondAppOpen", false);
    // Must stay last, after every switch is written. Without an ads manager the values are still
    // stored and only this start is skipped.
    if (auto* ads = adsManager.get()) ads->InitializeVexa();
}
