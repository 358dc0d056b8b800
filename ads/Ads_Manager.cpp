#include "ads/Ads_Manager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "ads/RemoteConfig.h"
#include "ads/RemoteConfigurationSetting.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/services/mediation_sdk.h"
#include "platform/services/reporting.h"
#include "platform/services/second_network_sdk.h"
#include "state/PrefKeys.h"

namespace {

// 2, 4, 8, 16, 32, then 64 seconds for every further failure.
double backOff(int failures) { return std::pow(2.0, std::min(6, failures)); }

}  // namespace

// --- entry points

void Ads_Manager::ShowInterstitial() {
    ++requested;
    ++mediationInterstitials;
    if (auto* ads = Instance.get()) ads->showInterstitialNow();
}

void Ads_Manager::ShowOrbixInterstitial() {
    ++requested;
    ++orbixInterstitials;
    if (auto* ads = Instance.get()) ads->showOrbixInterstitialNow();
}

void Ads_Manager::ShowRewardedVideo(const std::function<void()>& onReward) {
    ++requested;
    // No controller, no video and no reward.
    if (auto* ads = Instance.get()) ads->showRewardedNow(onReward);
}

void Ads_Manager::reset() {
    Instance = nullptr;
    OppenApp_Not_Shown = false;
    NotifyReward = nullptr;
    TimeForAppOpenAds.reset();
    TimeForInterAds.reset();
    firstOpen = true;
    firstOpen2 = true;
    interReward = false;
    adsStatus = AdType::NoAds;
    rAdStatus = AdLoadingStatus::NotLoaded;
    iAdStatus = AdLoadingStatus::NotLoaded;
    requested = 0;
    shown = 0;
    rewarded = 0;
    mediationInterstitials = 0;
    orbixInterstitials = 0;
}

// --- life

void Ads_Manager::awake() {
    auto& device = engine().service<eng::Device>();
    device.setSleepTimeout(eng::Device::kNeverSleep);
    if (Instance && Instance.get() != this) {
        engine().destroy(gameObject());
        return;
    }
    Instance = *this;
    engine().keepAcrossLoads(gameObject());
    if (device.systemMemoryMB() > 1024) {
        engine().log().line("QZ >> System Memory is greater than 1024, Showing Ads");
        adsStatus = AdType::Ads;
    } else {
        engine().log().line("QZ >> System Memory is less than or equal to 1024, Not Showing Ads");
        adsStatus = AdType::NoAds;
    }
    operation("LoadInterstitial", [this] { LoadInterstitial(); });
    operation("LoadRewardedVideo", [this] { LoadRewardedVideo(); });
    operation("LoadOrbixInterstitial", [this] { LoadOrbixInterstitial(); });
    operation("DisanleNoAd", [this] { DisanleNoAd(); });
}

void Ads_Manager::start() {
    // A newcomer that gave way keeps the first controller's flags alone.
    if (Instance.get() != this) return;
    OppenApp_Not_Shown = false;
    interReward = false;
}

void Ads_Manager::onApplicationFocus(bool focused) {
    // Back online after an offline start: the formats are set up now.
    if (focused && handlersSet_ && !formatsSetUp_ && reachable()) setUpFormats();
}

bool Ads_Manager::reachable() const {
    return engine().service<eng::Device>().reachability() != eng::Reachability::NotReachable;
}

bool Ads_Manager::adsEnabled() const { return RemoteConfig::IsAddEnable(engine().prefs()); }

void Ads_Manager::later(const std::string& op, double seconds) {
    // Real time: a paused game still has its retries and its notice go on.
    engine().queue().cancel(this, op);
    engine().queue().post({eng::Clock::Real, engine().time().exactRealtime() + seconds, this, op},
                          [this, op] { call(op); });
}

// --- initialisation

void Ads_Manager::InitializeVexa() {
    if (initialized_) {
        // Later fetches only refresh the switches, which are read where they are used.
        engine().log().line("Remote configuration refreshed; ad networks already started");
        return;
    }
    initialized_ = true;
    const bool consent = engine().prefs().getInt(keys::Accepted, 0) == 1;
    engine().service<svc::Consent>().report(consent);
    engine().log().line(consent ? "Consent reported: given" : "Consent reported: not given");
    engine().log().line("Vexa initialization started");
    auto& vexa = engine().service<svc::MediationSdk>();
    vexa.onInitialized.connect(*this, [this] { onVexaInitialized(); });
    vexa.setSdkKey(VexaSdkKey);
    vexa.initialize();
    InitializeOrbix();
}

void Ads_Manager::onVexaInitialized() {
    engine().log().line("InitSuccess");
    if (!handlersSet_) {
        handlersSet_ = true;
        auto& vexa = engine().service<svc::MediationSdk>();
        vexa.events(svc::AdFormat::Interstitial)
            .connect(*this, [this](const svc::AdEvent& e) { onInterstitialEvent(e); });
        vexa.events(svc::AdFormat::Rewarded)
            .connect(*this, [this](const svc::AdEvent& e) { onRewardedEvent(e); });
        for (auto f : {svc::AdFormat::Banner, svc::AdFormat::MRec, svc::AdFormat::AppOpen})
            vexa.events(f).connect(*this, [this](const svc::AdEvent& e) {
                if (e.kind == svc::AdEvent::Revenue) onRevenuePaid(e);
            });
    }
    if (!reachable()) return;  // set up when the device is back online
    setUpFormats();
}

void Ads_Manager::setUpFormats() {
    if (formatsSetUp_) return;
    formatsSetUp_ = true;
    eng::Log& log = engine().log();
    eng::PrefStore& prefs = engine().prefs();
    InitializeSmallBanner();
    if (isDoubleBannerBanner) InitializeSmallBanner2();
    const auto* setting = remoteSetting.get();
    const bool first = setting && setting->FirstOrbixAppOpen;
    const bool second = setting && setting->SecondOrbixAppOpen;
    const auto tf = [](bool b) { return b ? "True" : "False"; };
    log.line(std::string("FirstOrbixAppOpen") + tf(first));
    log.line(std::string("SecondOrbixAppOpen") + tf(second));
    log.line(std::string("MainMenu2ndVexaAppOpen") + tf(RemoteConfig::MainMenu2ndVexaAppOpen(prefs)));
    if (RemoteConfig::IsEnableAppOpen(prefs) &&
        ((!first && !second) || RemoteConfig::MainMenu2ndVexaAppOpen(prefs) ||
         RemoteConfig::ShowVexaAppOpenOnClose(prefs))) {
        log.line("Init Vexa App Open");
        InitializeAppOppen();
    }
    InitializeMediumBanner();
    log.line("Initial Inters Vexa");
    LoadInterstitial();
    log.line("Initial Reward Vexa");
    LoadRewardedVideo();
}

void Ads_Manager::InitializeOrbix() {
    engine().service<svc::SecondNetworkSdk>().initialize(
        [self = eng::Ref<Ads_Manager>(*this)](const svc::AdapterStatusMap& adapters) {
            auto* ads = self.get();
            if (!ads) return;
            ads->engine().log().line("QZ >> Orbix:Initialized");
            for (const auto& [name, status] : adapters) {
                if (status.state == 0) {
                    ads->engine().log().line("QZ >> Adapter: " + status.description +
                                             " not ready.Name=" + name);
                } else if (status.state == 1) {
                    ads->engine().log().line("QZ >> Adapter: " + name + " is initialized.");
                    ads->MediationAdapterConsent(name);
                }
            }
        });
}

void Ads_Manager::MediationAdapterConsent(const std::string& className) {
    if (className.find("MobileAds") == std::string::npos) return;
    // The consent itself went to the network with the player's choice at initialisation.
    isOrbixInitialized = true;
    if (isOrbixAppOpen) {
        LoadOrbixAppOpenAd();
        LoadOrbixAppOpenAd2();
    }
    LoadOrbixInterstitial();
}

// --- mediation interstitial

void Ads_Manager::LoadInterstitial() {
    if (!reachable() || !formatsSetUp_ || VexaInterstitial.empty()) return;
    if (interLoading_) return;  // one load in flight
    engine().queue().cancel(this, "LoadInterstitial");  // a pending retry goes now instead
    engine().log().line("Load Inters Vexa");
    interLoading_ = engine().service<svc::MediationSdk>().load(svc::AdFormat::Interstitial,
                                                               VexaInterstitial);
}

void Ads_Manager::onInterstitialEvent(const svc::AdEvent& e) {
    eng::Log& log = engine().log();
    switch (e.kind) {
        case svc::AdEvent::Loaded:
            interLoading_ = false;
            log.line("Interstitial loaded");
            interstitialRetryAttempt = 0;
            break;
        case svc::AdEvent::LoadFailed:
            interLoading_ = false;
            ++interstitialRetryAttempt;
            log.line("Interstitial failed to load with error code: " + e.errorCode);
            later("LoadInterstitial", backOff(interstitialRetryAttempt));
            break;
        case svc::AdEvent::DisplayFailed:
            log.line("Interstitial failed to display with error code: " + e.errorCode);
            interReward = false;  // no stale reward for the next ordinary interstitial
            LoadInterstitial();
            break;
        case svc::AdEvent::Clicked:
            log.line("Interstitial Ad is Clicked");
            OppenApp_Not_Shown = true;
            break;
        case svc::AdEvent::Revenue: onRevenuePaid(e); break;
        case svc::AdEvent::Hidden:
            if (interReward) {
                log.line("Give Reward On Inter Dismissed");
                interReward = false;
                if (auto reward = std::exchange(NotifyReward, nullptr)) reward();
            }
            log.line("Interstitial dismissed");
            engine().time().setTimeScale(1.0f);
            LoadInterstitial();
            OppenApp_Not_Shown = true;
            appOpenAfterInterstitial();
            break;
        case svc::AdEvent::Displayed: ++shown; break;
        default: break;
    }
}

void Ads_Manager::showInterstitialNow() {
    if (!adsEnabled() || !reachable()) return;
    if (handlersSet_ && !formatsSetUp_) setUpFormats();
    eng::Log& log = engine().log();
    log.line("Inters Vexa Show Call");
    auto& vexa = engine().service<svc::MediationSdk>();
    if (formatsSetUp_ && vexa.isReady(VexaInterstitial)) {
        OppenApp_Not_Shown = true;
        log.line("Inters Vexa Will Display");
        vexa.show(VexaInterstitial);
    } else {
        log.line("Inters Vexa Not Loaded");
        LoadInterstitial();
    }
}

void Ads_Manager::ShowInterstitialVideo(RewardUserDelegate callback) {
    if (!adsEnabled() || !reachable()) return;
    eng::Log& log = engine().log();
    log.line("Rewarded Inters Vexa Show Call");
    auto& vexa = engine().service<svc::MediationSdk>();
    if (formatsSetUp_ && vexa.isReady(VexaInterstitial)) {
        log.line("Rewarded Inters Vexa Will Display");
        NotifyReward = std::move(callback);
        interReward = true;
        vexa.show(VexaInterstitial);
    } else {
        log.line("Rewarded Inters Vexa Not Loaded");
        LoadInterstitial();
    }
}

void Ads_Manager::appOpenAfterInterstitial() {
    eng::PrefStore& prefs = engine().prefs();
    if (!RemoteConfig::IsShowAppOpenOnIntersitialClose(prefs)) return;
    eng::Log& log = engine().log();
    log.line("000");
    if (prefs.getInt(keys::IsAdNumber, 0) != 1) return;
    log.line("1111111");
    log.line("ShowAppOpenOnCloseTrue");
    if (RemoteConfig::IsShowOrbixOnclose(prefs)) {
        log.line("222");
        ShowOrbixAppOpenAd();
        if (const auto* s = remoteSetting.get(); s && s->SecondOrbixAppOpen) ShowOrbixAppOpenAd2();
    } else {
        log.line("ShowVexaAppOpen");
        ShowAppOpen();
    }
}

// --- pacing

bool Ads_Manager::isDealayCompleteForInterAds() {
    if (engine().prefs().getInt(keys::InterInterval, 0) == 1) return true;
    engine().log().line("In Interval");
    const double now = engine().time().exactRealtime();
    if (!TimeForInterAds || now - *TimeForInterAds > 15.0) {
        setTime1ForInterAds();
        return true;
    }
    return false;
}

void Ads_Manager::setTime1ForInterAds() { TimeForInterAds = engine().time().exactRealtime(); }

// --- second-network interstitial

bool Ads_Manager::IsInterstitialAdReady() const { return interstitialAd && interstitialAd->canShow(); }

void Ads_Manager::LoadOrbixInterstitial() {
    if (!isOrbixInitialized) return;
    if (IsInterstitialAdReady()) return;
    if (iAdStatus == AdLoadingStatus::Loading || adsStatus == AdType::NoAds) return;
    if (!reachable() || ORBIX_ID.ORBIX_INTERTITIAL_AD_ID.empty()) return;
    engine().queue().cancel(this, "LoadOrbixInterstitial");
    engine().log().line("QZ >> Orbix: inter ad :LoadRequest");
    iAdStatus = AdLoadingStatus::Loading;
    LoadInterAd(ORBIX_ID.ORBIX_INTERTITIAL_AD_ID);
}

void Ads_Manager::LoadInterAd(const std::string& id) {
    if (interstitialAd) DestroyInterstitialAd();
    const eng::Ref<Ads_Manager> self(*this);
    engine().service<svc::SecondNetworkSdk>().loadInterstitial(
        id, [self](std::shared_ptr<svc::SecondNetworkAd> ad, std::optional<std::string> error) {
            auto* ads = self.get();
            if (!ads) return;
            eng::Log& log = ads->engine().log();
            if (!ad) {
                iAdStatus = AdLoadingStatus::NoInventory;
                log.line(error ? "QZ >> Orbix:Interstitial Ad failed to load with error: " + *error
                               : std::string("QZ >> Orbix:Interstitial Ad failed to load."));
                // Retried like the mediation interstitial, so one miss does not end it.
                ++ads->orbixRetryAttempt;
                ads->later("LoadOrbixInterstitial", backOff(ads->orbixRetryAttempt));
                return;
            }
            iAdStatus = AdLoadingStatus::Loaded;
            ads->orbixRetryAttempt = 0;
            log.line("QZ >> Orbix:Interstitial Ad loaded.");
            ads->interstitialAd = ad;
            ad->onOpened = [self] {
                iAdStatus = AdLoadingStatus::NotLoaded;
                ++shown;
                if (auto* a = self.get()) a->engine().log().line("QZ >> Orbix:Interstitial Ad open.");
            };
            ad->onClosed = [self] {
                iAdStatus = AdLoadingStatus::NotLoaded;
                auto* a = self.get();
                if (!a) return;
                a->LoadOrbixInterstitial();
                a->engine().log().line("QZ >> Orbix: Interstitial Ad closed.");
                OppenApp_Not_Shown = true;
            };
            ad->onImpression = [self] {
                if (auto* a = self.get())
                    a->engine().log().line("QZ >> Orbix:Interstitial Ad recorded an impression.");
            };
            ad->onClicked = [self] {
                if (auto* a = self.get())
                    a->engine().log().line("QZ >> Orbix:Interstitial Ad recorded a click.");
                OppenApp_Not_Shown = true;
            };
            ad->onFailedToShow = [self](const std::string& message) {
                if (auto* a = self.get())
                    a->engine().log().line("QZ >> Orbix:Interstitial Ad failed to show with error: " +
                                           message);
            };
            ad->onPaid = [self](const std::string& currency, double value) {
                if (auto* a = self.get())
                    a->engine().log().line(fmt::format("{0} (currency: {1}, value: {2}",
                                                       "Interstitial ad received a paid event.",
                                                       currency, value));
            };
        });
}

void Ads_Manager::DestroyInterstitialAd() {
    if (!interstitialAd) return;
    engine().log().line("QZ >> Orbix:Interstitial Ad Destroyed.");
    interstitialAd->destroy();
    appOpenAfterInterstitial();
    interstitialAd.reset();
}

void Ads_Manager::showOrbixInterstitialNow() {
    if (!adsEnabled() || !orbixUsable()) return;
    eng::Log& log = engine().log();
    log.line(reachable() ? "QZ >> Orbix:iad:ShowCall" : "QZ >> Orbix:iad:ShowCall:Offline");
    if (IsInterstitialAdReady()) {
        log.line("QZ >> Orbix:iad:WillDisplay");
        interstitialAd->show();
        return;
    }
    if (RemoteConfig::ShowVexaIntersitialOnOrbixMised(engine().prefs())) {
        engine().prefs().setInt(keys::IsAdNumber, 0);
        showInterstitialNow();
    }
    log.line("QZ >> Orbix:Interstitial Ad No Inventory.");
    // A miss asks for the next one rather than waiting for a close that may never come.
    LoadOrbixInterstitial();
}

// --- rewarded video

void Ads_Manager::LoadRewardedVideo() {
    if (!reachable() || !formatsSetUp_ || VexaRewarded.empty()) return;
    if (rewardedLoading_) return;
    engine().queue().cancel(this, "LoadRewardedVideo");
    engine().log().line("Load Reward Vexa");
    rewardedLoading_ =
        engine().service<svc::MediationSdk>().load(svc::AdFormat::Rewarded, VexaRewarded);
}

void Ads_Manager::showRewardedNow(const std::function<void()>& callback) {
    if (!reachable()) {
        EnableNoAdLoaded();
        return;
    }
    if (handlersSet_ && !formatsSetUp_) setUpFormats();
    eng::Log& log = engine().log();
    log.line("Reward Vexa Show Call");
    auto& vexa = engine().service<svc::MediationSdk>();
    if (formatsSetUp_ && vexa.isReady(VexaRewarded) && !engine().service<svc::AdEngine>().fullScreenShowing()) {
        OppenApp_Not_Shown = true;
        log.line("Reward Vexa Will Display");
        NotifyReward = callback;
        rewardShow_ = vexa.show(VexaRewarded);
    } else {
        log.line("Reward Vexa Not Loaded");
        EnableNoAdLoaded();
        LoadRewardedVideo();
    }
}

void Ads_Manager::onRewardedEvent(const svc::AdEvent& e) {
    eng::Log& log = engine().log();
    switch (e.kind) {
        case svc::AdEvent::Loaded:
            rewardedLoading_ = false;
            log.line("Rewarded ad loaded");
            rewardedRetryAttempt = 0;
            break;
        case svc::AdEvent::LoadFailed:
            rewardedLoading_ = false;
            ++rewardedRetryAttempt;
            log.line("Rewarded ad failed to load with error code: " + e.errorCode);
            later("LoadRewardedVideo", backOff(rewardedRetryAttempt));
            break;
        case svc::AdEvent::DisplayFailed:
            log.line("Rewarded ad failed to display with error code: " + e.errorCode);
            if (e.showId == rewardShow_) NotifyReward = nullptr;
            LoadRewardedVideo();
            break;
        case svc::AdEvent::Clicked:
            log.line("Rewarded ad clicked");
            OppenApp_Not_Shown = true;
            break;
        case svc::AdEvent::Reward:
            log.line("Rewarded ad received reward");
            engine().time().setTimeScale(1.0f);
            // Once per show, to the offer that asked, however often the network says so.
            if (e.showId == rewardShow_) {
                if (auto reward = std::exchange(NotifyReward, nullptr)) {
                    ++rewarded;
                    reward();
                }
            }
            break;
        case svc::AdEvent::Hidden:
            log.line("Rewarded ad dismissed");
            OppenApp_Not_Shown = true;
            LoadRewardedVideo();
            if (const auto* s = remoteSetting.get(); s && s->CloseAppOpen) {
                ShowOrbixAppOpenAd();
                if (s->SecondOrbixAppOpen) ShowOrbixAppOpenAd2();
            }
            break;
        case svc::AdEvent::Revenue: onRevenuePaid(e); break;
        case svc::AdEvent::Displayed: ++shown; break;
    }
}

// --- the notice and revenue

void Ads_Manager::EnableNoAdLoaded() {
    auto* notice = NoAdLoaded.get();
    if (!notice) return;
    if (notice->activeSelf()) {
        engine().queue().cancel(this, "DisanleNoAd");
        notice->setActive(false);
    }
    notice->setActive(true);
    later("DisanleNoAd", 1.0);
}

void Ads_Manager::DisanleNoAd() {
    if (auto* notice = NoAdLoaded.get()) notice->setActive(false);
    engine().queue().cancel(this, "DisanleNoAd");
}

void Ads_Manager::onRevenuePaid(const svc::AdEvent& e) {
    // An unknown revenue comes as a sentinel; it would spoil both reports.
    if (!std::isfinite(e.revenue) || e.revenue < 0.0) {
        engine().log().line(fmt::format("Ad revenue not reported: {} from {}", e.revenue, e.source));
        return;
    }
    const std::string format = svc::formatName(e.format);
    engine().service<svc::Analytics>().logEvent(
        "ad_impression", {{"ad_platform", std::string("Vexa")},
                          {"ad_source", e.source},
                          {"ad_unit_name", e.unit},
                          {"ad_format", format},
                          {"value", e.revenue},
                          {"currency", std::string("USD")}});
    engine().service<svc::Attribution>().reportAdRevenue(
        {e.source, svc::Attribution::kMediationVexa, e.revenue, "USD",
         {{"ad_unit", e.unit}, {"ad_type", format}}});
}
