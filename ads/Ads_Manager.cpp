/*
 * Loads, shows and counts the full-screen ads, banners and reports of two ad networks, a mediation
 * SDK and a second one, from one controller that is kept across scene loads. Callers enter through
 * functions that look up the shared Instance; the show methods then check switches, connection and
 * the consent panels. Network events come back to handlers that update loading flags, schedule
 * retries, pay rewards and load the next ad. Initialisation must come first, and the mediation
 * formats are set up only once the device is online. Shared flags tie the ads to the resume rule,
 * so that returning from an ad or a click does not bring up another one.
 */
#include "ads/Ads_Manager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "ads/RemoteConfig.h"
#include "ads/RemoteConfigurationSetting.h"
#include "platform/engine/audio/audio.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/services/mediation_sdk.h"
#include "platform/services/reporting.h"
#include "platform/services/second_network_sdk.h"
#include "state/PrefKeys.h"

namespace {

// 2, 4, 8, 16, 32, then 64 seconds for every further failure.
double backOff(int failures) { return std::pow(2.0, std::min(6, failures)); }

const char* trueFalse(bool b) { return b ? "True" : "False"; }

// A fetched switch; without a fetcher every one reads off.
bool fetched(const eng::Ref<RemoteConfigurationSetting>& setting,
             bool RemoteConfigurationSetting::*field) {
    const auto* s = setting.get();
    return s && s->*field;
}

}  // namespace

// --- entry points

void Ads_Manager::ShowInterstitial() {
    // Counted before the controller is looked up, so requested also includes calls that found no
    // controller or that a switch, the connection or the consent held back. Compare sentToNetwork,
    // which rises only just before a network's show call.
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

// This is not a pure question: a yes from the interval check restarts the 15 seconds. Asking twice
// for one ad can therefore give yes and then no. Without a controller the answer is yes and no
// time is stamped.
bool Ads_Manager::InterstitialDue() {
    auto* ads = Instance.get();
    return !ads || ads->isDealayCompleteForInterAds();
}

// Puts the shared state back to its starting values. It destroys no controller and cancels no
// queued work; a controller's own progress, such as formatsSetUp_ or the retry counts, is not
// touched here.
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
    sentToNetwork = 0;
    reportedRevenue = 0.0;
    mediationInterstitials = 0;
    orbixInterstitials = 0;
    consentPanels.clear();
}

// A panel holds ads back only while it still exists and is active together with its parents.
// Destroyed entries may stay in the list because a null one is skipped; an empty list means
// nothing is held back.
bool Ads_Manager::consentUp() {
    return std::any_of(consentPanels.begin(), consentPanels.end(), [](const auto& panel) {
        const eng::GameObject* p = panel.get();
        return p && p->activeInHierarchy();
    });
}

// The gate for interstitials and app-open ads. A refusal drops the show instead of queueing it;
// only the launch ads are remembered, by firstLaunch() through launchWaiting_.
bool Ads_Manager::fullScreenAllowed() const {
    if (!consentUp()) return true;
    engine().log().line("Full-screen ad held back: the consent is not answered");
    return false;
}

// Reads the stored answer, with 0 for a missing one, so a player who has not answered yet is
// reported as not having consented.
void Ads_Manager::reportConsent() {
    const bool consent = engine().prefs().getInt(keys::Accepted, 0) == 1;
    engine().service<svc::Consent>().report(consent);
    engine().log().line(consent ? "Consent reported: given" : "Consent reported: not given");
}

// The networks may have been started before the player answered, so the report is sent again. The
// answer must already be in the preferences, since it is read from there and not passed in.
void Ads_Manager::ConsentAnswered() { reportConsent(); }

// --- life

void Ads_Manager::awake() {
    auto& device = engine().service<eng::Device>();
    device.setSleepTimeout(eng::Device::kNeverSleep);
    // A second controller, for example from a scene loaded again, removes its own object and
    // leaves before it registers an operation or touches adsStatus. The first one keeps its loaded
    // ads and handlers.
    if (Instance && Instance.get() != this) {
        engine().destroy(gameObject());
        return;
    }
    Instance = *this;
    engine().keepAcrossLoads(gameObject());
    // The limit is strict: 1024 MB gives NoAds and 1025 MB gives Ads. In this code adsStatus is
    // read only by the second network's loaders, so the mediation ads do not depend on it.
    if (device.systemMemoryMB() > 1024) {
        engine().log().line("QZ >> System Memory is greater than 1024, Showing Ads");
        adsStatus = AdType::Ads;
    } else {
        engine().log().line("QZ >> System Memory is less than or equal to 1024, Not Showing Ads");
        adsStatus = AdType::NoAds;
    }
    // These names are the link to the queue: later() posts a name and call() runs what is
    // registered under it. A name changed here must also change in the later() and cancel() calls
    // that use it.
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
    resumeRule(focused);
}

void Ads_Manager::update() {
    // Does nothing in ordinary frames. It acts only when a launch ad was held back by a consent
    // panel and no panel is up any more.
    if (!launchWaiting_ || consentUp()) return;
    // The mask is taken and cleared before the loop because firstLaunch() may set bits again if a
    // panel comes back. Example: launches 0 and 2 held back give 1 + 4 = 5, so the loop runs for 0
    // and 2 and skips 1.
    const unsigned waiting = std::exchange(launchWaiting_, 0u);
    for (int which = 0; which < 3; ++which)
        if (waiting & (1u << which)) firstLaunch(which);
}

bool Ads_Manager::reachable() const {
    return engine().service<eng::Device>().reachability() != eng::Reachability::NotReachable;
}

bool Ads_Manager::adsEnabled() const { return RemoteConfig::IsAddEnable(engine().prefs()); }

// Runs a registered operation after a delay. At most one call per name is pending: a new one
// cancels the old, so the latest delay counts and a retry is not doubled.
void Ads_Manager::later(const std::string& op, double seconds) {
    // Real time: a paused game still has its retries and its notice go on.
    engine().queue().cancel(this, op);
    // The due time is absolute: at real time 100 with a delay of 8, the operation is due at 108.
    engine().queue().post({eng::Clock::Real, engine().time().exactRealtime() + seconds, this, op},
                          [this, op] { call(op); });
}

// --- initialisation

void Ads_Manager::InitializeVexa() {
    // Can be called after each fetch of the remote configuration. Only the first call starts the
    // networks; a second start would connect the handler below again.
    if (initialized_) {
        // Later fetches only refresh the switches, which are read where they are used.
        engine().log().line("Remote configuration refreshed; ad networks already started");
        return;
    }
    initialized_ = true;
    // The consent report goes out before either network is started, so their first requests
    // already come after it.
    reportConsent();
    engine().log().line("Vexa initialization started");
    auto& vexa = engine().service<svc::MediationSdk>();
    // Connected before initialize(), so that the notice is not missed even if the SDK answers at
    // once. The key must also be set before that call.
    vexa.onInitialized.connect(*this, [this] { onVexaInitialized(); });
    vexa.setSdkKey(VexaSdkKey);
    vexa.initialize();
    InitializeOrbix();
}

void Ads_Manager::onVexaInitialized() {
    engine().log().line("InitSuccess");
    // The handlers are connected once even if the SDK reports success again. Connected twice, they
    // would add each revenue twice and raise the retry counts by two per failure.
    if (!handlersSet_) {
        handlersSet_ = true;
        auto& vexa = engine().service<svc::MediationSdk>();
        vexa.events(svc::AdFormat::Interstitial)
            .connect(*this, [this](const svc::AdEvent& e) { onInterstitialEvent(e); });
        vexa.events(svc::AdFormat::Rewarded)
            .connect(*this, [this](const svc::AdEvent& e) { onRewardedEvent(e); });
        // These formats get only their revenue handler here. Their load and click handlers are
        // connected later by each format's own initialisation, so one event reaches both, and
        // those handlers must not report revenue themselves.
        for (auto f : {svc::AdFormat::Banner, svc::AdFormat::MRec, svc::AdFormat::AppOpen})
            vexa.events(f).connect(*this, [this](const svc::AdEvent& e) {
                if (e.kind == svc::AdEvent::Revenue) onRevenuePaid(e);
            });
    }
    // Offline, formatsSetUp_ stays false. The next focus with a connection does the work, or the
    // next interstitial or rewarded show, whichever comes first.
    if (!reachable()) return;  // set up when the device is back online
    setUpFormats();
}

void Ads_Manager::setUpFormats() {
    if (formatsSetUp_) return;
    // Set before the loads below, because LoadInterstitial() and LoadRewardedVideo() return at
    // once while it is false. It also keeps the banner, medium rectangle and app-open handlers
    // from being connected twice.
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
    // The mediation app-open ad is prepared when app-open ads are on and either no second-network
    // slot is on or one of the two switches asks for it anyway. Example: first slot on, second off
    // and both switches off, so it is skipped.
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

// The callback holds a Ref instead of this, since the answer can come after the controller has
// been destroyed; it then does nothing.
void Ads_Manager::InitializeOrbix() {
    engine().service<svc::SecondNetworkSdk>().initialize(
        [self = eng::Ref<Ads_Manager>(*this)](const svc::AdapterStatusMap& adapters) {
            auto* ads = self.get();
            if (!ads) return;
            ads->engine().log().line("QZ >> Orbix:Initialized");
            // State 0 is only logged and state 1 is passed on; an adapter in another state is
            // ignored.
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

// Only an adapter whose name contains "MobileAds" unlocks the second network. Until then
// isOrbixInitialized stays false and each of that network's loaders returns without a request.
void Ads_Manager::MediationAdapterConsent(const std::string& className) {
    if (className.find("MobileAds") == std::string::npos) return;
    // The consent itself went to the network with the player's choice at initialisation.
    isOrbixInitialized = true;
    // The loaders check isOrbixInitialized, so these calls must come after it is set. The app-open
    // slots are loaded only if isOrbixAppOpen is on; the interstitial is asked for either way.
    if (isOrbixAppOpen) {
        LoadOrbixAppOpenAd();
        LoadOrbixAppOpenAd2();
    }
    LoadOrbixInterstitial();
}

// --- mediation interstitial

void Ads_Manager::LoadInterstitial() {
    // A call that fails here is dropped and posts no new retry. A later show that finds no ad
    // ready calls this method again.
    if (!reachable() || !formatsSetUp_ || VexaInterstitial.empty()) return;
    if (interLoading_) return;  // one load in flight
    engine().queue().cancel(this, "LoadInterstitial");  // a pending retry goes now instead
    engine().log().line("Load Inters Vexa");
    // The flag takes the result of load(), so a request the SDK refuses does not block the next
    // one. The Loaded and LoadFailed events clear it.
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
            // The count is raised first, so the first failure waits 2 seconds, the third 8 and the
            // sixth and later ones 64. A successful load sets it back to 0.
            later("LoadInterstitial", backOff(interstitialRetryAttempt));
            break;
        case svc::AdEvent::DisplayFailed:
            log.line("Interstitial failed to display with error code: " + e.errorCode);
            interReward = false;  // no stale reward for the next ordinary interstitial
            LoadInterstitial();
            break;
        case svc::AdEvent::Clicked:
            log.line("Interstitial Ad is Clicked");
            // A click can take the player out of the app. The flag makes resumeRule() skip one
            // app-open ad on the way back.
            OppenApp_Not_Shown = true;
            break;
        case svc::AdEvent::Revenue: onRevenuePaid(e); break;
        case svc::AdEvent::Hidden:
            // True only for an interstitial started by ShowInterstitialVideo(). An ordinary one
            // closes without touching NotifyReward.
            if (interReward) {
                log.line("Give Reward On Inter Dismissed");
                interReward = false;
                // The callback is moved out before it runs, so it is paid once, and a callback
                // that starts another rewarded ad can store its own without having it cleared
                // afterwards.
                if (auto reward = std::exchange(NotifyReward, nullptr)) reward();
            }
            log.line("Interstitial dismissed");
            // The time scale becomes 1 whatever it was before the ad, so a game that was paused at
            // that moment runs again.
            engine().time().setTimeScale(1.0f);
            LoadInterstitial();
            OppenApp_Not_Shown = true;
            appOpenAfterInterstitial();
            break;
        // Counted when the network says the ad is on screen, not at the show call. The gap between
        // sentToNetwork and shown is therefore the ads that were sent but did not appear.
        case svc::AdEvent::Displayed: ++shown; break;
        default: break;
    }
}

void Ads_Manager::showInterstitialNow() {
    if (!adsEnabled() || !reachable() || !fullScreenAllowed()) return;
    // Covers a game started offline that got its connection back without a focus change. The ad
    // will hardly be ready on this call, but its load begins.
    if (handlersSet_ && !formatsSetUp_) setUpFormats();
    eng::Log& log = engine().log();
    log.line("Inters Vexa Show Call");
    auto& vexa = engine().service<svc::MediationSdk>();
    if (formatsSetUp_ && vexa.isReady(VexaInterstitial)) {
        // Raised before show(), since the ad itself can take the focus and give it back, which
        // would otherwise count as a resume.
        OppenApp_Not_Shown = true;
        log.line("Inters Vexa Will Display");
        ++sentToNetwork;
        vexa.show(VexaInterstitial);
    } else {
        log.line("Inters Vexa Not Loaded");
        // A miss shows nothing now and does not remember the request; it only makes sure that a
        // load is under way for the next one.
        LoadInterstitial();
    }
}

// Pays the callback when the interstitial is closed, not while it runs. If a check refuses or no
// ad is ready, the callback is dropped and is not called later.
void Ads_Manager::ShowInterstitialVideo(RewardUserDelegate callback) {
    if (!adsEnabled() || !reachable() || !fullScreenAllowed()) return;
    eng::Log& log = engine().log();
    log.line("Rewarded Inters Vexa Show Call");
    auto& vexa = engine().service<svc::MediationSdk>();
    if (formatsSetUp_ && vexa.isReady(VexaInterstitial)) {
        log.line("Rewarded Inters Vexa Will Display");
        // NotifyReward is shared with the rewarded video, so storing a callback here replaces one
        // still waiting. interReward tells the interstitial's close handler that this one has to
        // be paid.
        NotifyReward = std::move(callback);
        interReward = true;
        ++sentToNetwork;
        vexa.show(VexaInterstitial);
    } else {
        log.line("Rewarded Inters Vexa Not Loaded");
        LoadInterstitial();
    }
}

// Called when a mediation interstitial closes and when a second-network one is destroyed. Both the
// remote switch and a stored IsAdNumber of 1 are needed, so setting that preference to 0 turns off
// the app-open ad that would follow.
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
        // Both slots may be asked in a row. The second checks fullScreenUp() for itself, so it
        // stays loaded if the first is already reported on screen.
        if (const auto* s = remoteSetting.get(); s && s->SecondOrbixAppOpen) ShowOrbixAppOpenAd2();
    } else {
        log.line("ShowVexaAppOpen");
        ShowAppOpen();
    }
}

// --- pacing

bool Ads_Manager::isDealayCompleteForInterAds() {
    // A stored value of 1 turns the interval off: the answer is yes and the time stamp is left
    // alone.
    if (engine().prefs().getInt(keys::InterInterval, 0) == 1) return true;
    engine().log().line("In Interval");
    const double now = engine().time().exactRealtime();
    // The first request passes, then the limit is strict. Stamped at 100, a request at 115.0 is
    // refused; one at 115.1 passes and moves the stamp to 115.1. A refusal leaves the stamp alone,
    // so asking often does not lengthen the wait.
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
    // Loading means a request is still out; its callback changes the status on success and on
    // failure. NoAds, set for devices with little memory, stops the request altogether.
    if (iAdStatus == AdLoadingStatus::Loading || adsStatus == AdType::NoAds) return;
    if (!reachable() || ORBIX_ID.ORBIX_INTERTITIAL_AD_ID.empty()) return;
    engine().queue().cancel(this, "LoadOrbixInterstitial");
    engine().log().line("QZ >> Orbix: inter ad :LoadRequest");
    // Set before the request, so that a callback that comes at once overwrites Loading and is not
    // overwritten by it.
    iAdStatus = AdLoadingStatus::Loading;
    LoadInterAd(ORBIX_ID.ORBIX_INTERTITIAL_AD_ID);
}

void Ads_Manager::LoadInterAd(const std::string& id) {
    // An ad still held here could not be shown any more, otherwise the loader would have returned
    // earlier. It is released before its successor is requested.
    if (interstitialAd) DestroyInterstitialAd();
    const eng::Ref<Ads_Manager> self(*this);
    engine().service<svc::SecondNetworkSdk>().loadInterstitial(
        id, [self](std::shared_ptr<svc::SecondNetworkAd> ad, std::optional<std::string> error) {
            auto* ads = self.get();
            if (!ads) return;
            eng::Log& log = ads->engine().log();
            if (!ad) {
                // Leaving Loading is what lets the retry through; the loader refuses while a
                // request counts as running.
                iAdStatus = AdLoadingStatus::NoInventory;
                log.line(error ? "QZ >> Orbix:Interstitial Ad failed to load with error: " + *error
                               : std::string("QZ >> Orbix:Interstitial Ad failed to load."));
                // Retried like the mediation interstitial, so one miss does not end it.
                ++ads->orbixRetryAttempt;
                ads->later("LoadOrbixInterstitial", backOff(ads->orbixRetryAttempt));
                return;
            }
            // The ad is stored and its callbacks are attached only after a successful load. They
            // hold a Ref to the controller, so one that comes after its destruction updates the
            // shared state and skips the rest.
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
                // Asks for the next ad as soon as this one is closed. When that request goes
                // ahead, the used ad is destroyed on the way, and this is what starts the app-open
                // ad that may follow an interstitial.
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
            // The amount is only written to the log; reportedRevenue and the two revenue reports
            // take mediation events alone.
            ad->onPaid = [self](const std::string& currency, double value) {
                if (auto* a = self.get())
                    a->engine().log().line(fmt::format("{0} (currency: {1}, value: {2}",
                                                       "Interstitial ad received a paid event.",
                                                       currency, value));
            };
        });
}

// More than a release: it also runs the rule for an app-open ad after an interstitial. Calling it
// only to free memory can therefore put an ad on screen.
void Ads_Manager::DestroyInterstitialAd() {
    if (!interstitialAd) return;
    engine().log().line("QZ >> Orbix:Interstitial Ad Destroyed.");
    interstitialAd->destroy();
    appOpenAfterInterstitial();
    interstitialAd.reset();
}

void Ads_Manager::showOrbixInterstitialNow() {
    if (!adsEnabled() || !orbixUsable() || !fullScreenAllowed()) return;
    eng::Log& log = engine().log();
    // Being offline changes only the log text here. An ad that is already loaded is still shown; a
    // new load is refused later by the loader's own check.
    log.line(reachable() ? "QZ >> Orbix:iad:ShowCall" : "QZ >> Orbix:iad:ShowCall:Offline");
    if (IsInterstitialAdReady()) {
        log.line("QZ >> Orbix:iad:WillDisplay");
        ++sentToNetwork;
        interstitialAd->show();
        return;
    }
    if (RemoteConfig::ShowVexaIntersitialOnOrbixMised(engine().prefs())) {
        // Set to 0 before the fallback, so that no app-open ad follows when this mediation
        // interstitial closes. The fallback calls the inner show method, so the player's one
        // request is not counted twice.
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

// Each refusal shows the notice, since the player is waiting for an answer. The adsEnabled()
// switch is not asked, so rewarded videos stay available when it turns the interstitials off.
void Ads_Manager::showRewardedNow(const std::function<void()>& callback) {
    if (!reachable()) {
        EnableNoAdLoaded();
        return;
    }
    if (handlersSet_ && !formatsSetUp_) setUpFormats();
    eng::Log& log = engine().log();
    log.line("Reward Vexa Show Call");
    auto& vexa = engine().service<svc::MediationSdk>();
    // Another full-screen ad already up is treated like a missing one: the notice appears and the
    // new callback is not stored, so a reward still waiting is not replaced.
    if (formatsSetUp_ && vexa.isReady(VexaRewarded) && !engine().service<svc::AdEngine>().fullScreenShowing()) {
        OppenApp_Not_Shown = true;
        log.line("Reward Vexa Will Display");
        NotifyReward = callback;
        ++sentToNetwork;
        // The id of this show is kept and compared with later events, so a late event from an
        // earlier video cannot pay or cancel the present offer.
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
            // Counted apart from the interstitial's failures, so trouble with one format does not
            // slow the other down.
            later("LoadRewardedVideo", backOff(rewardedRetryAttempt));
            break;
        case svc::AdEvent::DisplayFailed:
            log.line("Rewarded ad failed to display with error code: " + e.errorCode);
            // The player asked for this one: say so rather than leave the tap unanswered.
            if (e.showId == rewardShow_ && std::exchange(NotifyReward, nullptr)) EnableNoAdLoaded();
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
                    // Reached only when a callback was still waiting. A second Reward event for
                    // the same show finds NotifyReward empty and neither counts nor pays.
                    ++rewarded;
                    reward();
                }
            }
            break;
        // NotifyReward is left alone here, because a network may send the reward after the close.
        // Such a late reward is still paid as long as no newer video has been shown.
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
    // A second miss while the notice is up starts it afresh. Example: shown at 0 and again at 0.6
    // seconds, it goes at 1.6 and not at 1.0.
    if (notice->activeSelf()) {
        engine().queue().cancel(this, "DisanleNoAd");
        notice->setActive(false);
    }
    notice->setActive(true);
    later("DisanleNoAd", 1.0);
}

// Runs from the timer, but can also be called directly. It then cancels the timer too, so that a
// notice shown soon after is not cut short by the old one.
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
    // Added only after the check above, so the sum holds the same amounts as the two reports that
    // follow. One goes to analytics and one to attribution, both in USD.
    reportedRevenue += e.revenue;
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

// --- banners

void Ads_Manager::InitializeSmallBanner() {
    // Revenue of every banner unit already goes to the one revenue handler.
    engine().service<svc::MediationSdk>().events(svc::AdFormat::Banner).connect(
        *this, [this](const svc::AdEvent& e) { onBannerEvent(e, false); });
    // Loaded after the handler is connected, so that the first load event cannot be missed.
    LoadSmallBanner();
}

// Hears the same banner events as the first set but passes true, which makes the shared handler
// use the second banner's flag and show method.
void Ads_Manager::InitializeSmallBanner2() {
    engine().service<svc::MediationSdk>().events(svc::AdFormat::Banner).connect(
        *this, [this](const svc::AdEvent& e) { onBannerEvent(e, true); });
    LoadSmallBanner2();
}

void Ads_Manager::LoadSmallBanner() {
    // The switch is read when the banner is created. If it is off or not fetched at that moment,
    // no view is made by this call.
    if (!fetched(remoteSetting, &RemoteConfigurationSetting::AdBanner) || VexaBanner.empty()) return;
    engine().log().line("Initialized Banner");
    auto& vexa = engine().service<svc::MediationSdk>();
    // An adaptive banner always sits at the top centre and ignores _BannerPosition. The ordinary
    // one uses that position and a fixed width of 300.
    if (fetched(remoteSetting, &RemoteConfigurationSetting::AdBannerAdaptive)) {
        vexa.createBanner(VexaBanner, svc::AdPosition::TopCenter);
        vexa.setBannerExtraParameter(VexaBanner, "adaptive_banner", "true");
        vexa.setBannerBackgroundColor(VexaBanner, {0, 0, 0, 1});
    } else {
        vexa.createBanner(VexaBanner, svc::adPosition(_BannerPosition));
        vexa.setBannerExtraParameter(VexaBanner, "adaptive_banner", "false");
        vexa.setBannerWidth(VexaBanner, 300);
    }
}

void Ads_Manager::LoadSmallBanner2() {
    if (!fetched(remoteSetting, &RemoteConfigurationSetting::AdBanner2) || VexaBanner2.empty()) return;
    engine().log().line("Initialized Banner2");
    auto& vexa = engine().service<svc::MediationSdk>();
    vexa.createBanner(VexaBanner2, svc::adPosition(_BannerPosition2));
    vexa.setBannerExtraParameter(VexaBanner2, "adaptive_banner", "true");
    vexa.setBannerBackgroundColor(VexaBanner2, {0, 0, 0, 1});
}

// Despite its name, isBannerShowing says that a banner has loaded, not that it is visible. A call
// before the load does nothing; the load event then shows the banner if isShowBanner is set.
void Ads_Manager::ShowSmallBanner() {
    if (!adsEnabled() || !reachable() || !fetched(remoteSetting, &RemoteConfigurationSetting::AdBanner) ||
        !isBannerShowing)
        return;
    engine().service<svc::MediationSdk>().showView(VexaBanner);
    engine().log().line("Show Banner");
}

void Ads_Manager::ShowSmallBanner2() {
    if (!adsEnabled() || !reachable() ||
        !fetched(remoteSetting, &RemoteConfigurationSetting::AdBanner2) || !isBanner2Showing)
        return;
    engine().service<svc::MediationSdk>().showView(VexaBanner2);
    engine().log().line("Show Banner2");
}

void Ads_Manager::onBannerEvent(const svc::AdEvent& e, bool second) {
    // Either set hears every banner unit: a load of one marks both loaded, as the SDK's
    // per-format notices always did; each show still checks its own switch.
    eng::Log& log = engine().log();
    // A reference, so the cases below write straight to the flag of the set they serve.
    bool& loaded = second ? isBanner2Showing : isBannerShowing;
    switch (e.kind) {
        case svc::AdEvent::Loaded:
            log.line("Banner ad loaded");
            loaded = true;
            // A banner that loads after the game asked for it appears here at once. With
            // isShowBanner off it waits for an explicit show call.
            if (isShowBanner) second ? ShowSmallBanner2() : ShowSmallBanner();
            break;
        case svc::AdEvent::LoadFailed:
            log.line("Banner ad failed to load with error code: " + e.errorCode);
            loaded = false;
            break;
        case svc::AdEvent::Clicked:
            log.line("Banner ad clicked");
            OppenApp_Not_Shown = true;
            break;
        default: break;
    }
}

void Ads_Manager::HideBannerVexa() {
    engine().service<svc::MediationSdk>().hideView(VexaBanner);
    engine().log().line("Hide Banner");
}

void Ads_Manager::HideBanner2Vexa() {
    engine().service<svc::MediationSdk>().hideView(VexaBanner2);
    engine().log().line("Hide Banner2");
}

void Ads_Manager::ResetBannerPos(int position) {
    // The adaptive banner was created for the top centre and is not moved.
    if (fetched(remoteSetting, &RemoteConfigurationSetting::AdBannerAdaptive)) return;
    engine().log().line("Show Banner on New Position");
    auto& vexa = engine().service<svc::MediationSdk>();
    // Hidden, moved and shown again in this order, so the change of place is not seen. The banner
    // is therefore visible afterwards, even if it was hidden before.
    vexa.hideView(VexaBanner);
    vexa.updateViewPosition(VexaBanner, svc::adPosition(position));
    vexa.showView(VexaBanner);
}

void Ads_Manager::ResetBanner2Pos(int position) {
    if (!reachable() || !isBanner2Showing ||
        !fetched(remoteSetting, &RemoteConfigurationSetting::AdBanner2))
        return;
    auto& vexa = engine().service<svc::MediationSdk>();
    vexa.hideView(VexaBanner2);
    vexa.updateViewPosition(VexaBanner2, svc::adPosition(position));
    vexa.showView(VexaBanner2);
    engine().log().line("Show Banner2 on New Position");
}

// --- medium rectangle

void Ads_Manager::InitializeMediumBanner() {
    // The handler comes before the load, as with the banners. Revenue already has its own handler,
    // so this one leaves that event alone.
    engine().service<svc::MediationSdk>().events(svc::AdFormat::MRec).connect(
        *this, [this](const svc::AdEvent& e) { onMRecEvent(e); });
    LoadMediumBanner();
}

void Ads_Manager::LoadMediumBanner() {
    if (!fetched(remoteSetting, &RemoteConfigurationSetting::AdMrec) || VexaMRec.empty()) return;
    engine().log().line("Initial MRec Vexa");
    engine().service<svc::MediationSdk>().createMRec(VexaMRec, svc::adPosition(_MRecPosition));
}

void Ads_Manager::onMRecEvent(const svc::AdEvent& e) {
    eng::Log& log = engine().log();
    switch (e.kind) {
        case svc::AdEvent::Loaded:
            // Kept off screen until its panel asks.
            log.line("MRec ad loaded");
            // Means loaded and ready to show. ShowMRecAdsVexa() does nothing until this is true,
            // and a failed load sets it back.
            isMRecShowing = true;
            break;
        case svc::AdEvent::LoadFailed:
            log.line("MRec ad failed to load with error code: " + e.errorCode);
            isMRecShowing = false;
            break;
        case svc::AdEvent::Clicked:
            log.line("MRec ad clicked");
            OppenApp_Not_Shown = true;
            break;
        default: break;
    }
}

void Ads_Manager::ShowMRecAdsVexa() {
    if (!adsEnabled() || !reachable() || !fetched(remoteSetting, &RemoteConfigurationSetting::AdMrec) ||
        !isMRecShowing)
        return;
    engine().log().line("Show MRec Vexa");
    // Goes through the move so that the rectangle returns to its set position, even if an earlier
    // call put it elsewhere.
    ResetMediumBannerPos(_MRecPosition);
}

// Checks neither switch, connection nor load state; those tests are in ShowMRecAdsVexa(). A direct
// call always ends by asking for the view to be shown.
void Ads_Manager::ResetMediumBannerPos(int position) {
    auto& vexa = engine().service<svc::MediationSdk>();
    vexa.hideView(VexaMRec);
    vexa.updateViewPosition(VexaMRec, svc::adPosition(position));
    vexa.showView(VexaMRec);
    engine().log().line("Show MRec on New Position");
}

void Ads_Manager::HideMRecAdsVexa() {
    engine().log().line("Hide MRec Vexa");
    engine().service<svc::MediationSdk>().hideView(VexaMRec);
}

// --- app-open ads

bool Ads_Manager::fullScreenUp() const {
    return engine().service<svc::AdEngine>().fullScreenShowing();
}

// Keeps the mediation app-open ad out when the second network's first slot is on, unless the
// on-close switch asks for it. Loading and showing both check this, so no ad is loaded that could
// not be shown under the same switches.
bool Ads_Manager::appOpenBlocked() const {
    return fetched(remoteSetting, &RemoteConfigurationSetting::FirstOrbixAppOpen) &&
           !RemoteConfig::ShowVexaAppOpenOnClose(engine().prefs());
}

void Ads_Manager::InitializeAppOppen() {
    engine().log().line("Initial AppOpen Vexa");
    engine().service<svc::MediationSdk>().events(svc::AdFormat::AppOpen).connect(
        *this, [this](const svc::AdEvent& e) { onAppOpenEvent(e); });
    LoadAppOpen();
}

void Ads_Manager::LoadAppOpen() {
    if (appOpenBlocked() || !reachable() || VexaAppOpen.empty()) return;
    if (appOpenLoading_) return;  // one load in flight
    engine().log().line("Load AppOpen Vexa");
    // Cleared by the Loaded and LoadFailed events. A refused request leaves it false, so the next
    // call can try again.
    appOpenLoading_ =
        engine().service<svc::MediationSdk>().load(svc::AdFormat::AppOpen, VexaAppOpen);
}

void Ads_Manager::ShowAppOpen() {
    if (!adsEnabled() || !reachable() || !fullScreenAllowed()) return;
    eng::Log& log = engine().log();
    const eng::PrefStore& prefs = engine().prefs();
    log.line(std::string("ShowVexaAppOpenOnClose==  ") +
             trueFalse(RemoteConfig::ShowVexaAppOpenOnClose(prefs)));
    if (appOpenBlocked()) return;
    log.line("App Open Vexa Show Call");
    auto& vexa = engine().service<svc::MediationSdk>();
    if (!VexaAppOpen.empty() && vexa.isReady(VexaAppOpen)) {
        // One full-screen ad at a time: this one stays loaded for the next chance.
        if (fullScreenUp()) {
            // The ad is not used up and no load is started, since the unit is still ready.
            log.line("App open ad not shown: another full-screen ad is up");
            return;
        }
        log.line("Ready To Show AppOpen Vexa");
        ++sentToNetwork;
        vexa.show(VexaAppOpen);
    } else {
        LoadAppOpen();
    }
}

void Ads_Manager::onAppOpenEvent(const svc::AdEvent& e) {
    switch (e.kind) {
        case svc::AdEvent::Loaded:
            appOpenLoading_ = false;
            engine().log().line("App Open Loaded Event");
            // The first ad to load also serves as the launch ad; later loads find the flag spent
            // and only wait to be shown.
            firstLaunch(0);
            break;
        case svc::AdEvent::LoadFailed:
            appOpenLoading_ = false;  // not retried: the next show or close asks again
            break;
        // An app-open ad serves once, so the next is requested as soon as this one closes.
        case svc::AdEvent::Hidden: LoadAppOpen(); break;
        case svc::AdEvent::Displayed: ++shown; break;
        case svc::AdEvent::Clicked: engine().log().line("AppOpen AD is Clicked"); break;
        default: break;
    }
}

// Shows the launch ad when it has loaded: 0 stands for the mediation ad, 1 and 2 for the second
// network's slots. Launches 0 and 1 share firstOpen, so only one of them gets the chance, while
// slot 2 has a flag of its own.
void Ads_Manager::firstLaunch(int which) {
    bool& flag = which == 2 ? firstOpen2 : firstOpen;
    if (!flag) return;
    if (consentUp()) {
        // The flag is not spent yet. The bit is kept for update(), which calls again once the
        // panels are gone; a repeated load only sets the same bit.
        launchWaiting_ |= 1u << which;
        return;
    }
    // Spent before the show, so a launch ad that is refused further on is not tried again.
    // Clearing firstOpen also lets resumeRule() begin to show ads.
    flag = false;
    engine().log().line("FirstOpen AppOpen Ad");
    const bool first = fetched(remoteSetting, &RemoteConfigurationSetting::FirstOrbixAppOpen);
    if (which == 0) {
        if (!first) {
            engine().log().line("First App Open Show");
            ShowAppOpen();
        }
    } else if (which == 1) {
        if (first) ShowOrbixAppOpenAd();
    } else if (fetched(remoteSetting, &RemoteConfigurationSetting::SecondOrbixAppOpen)) {
        ShowOrbixAppOpenAd2();
    }
}

// An ad past its expiry counts as missing although the object is still held. The next load then
// destroys and replaces it. The time left is measured on the real clock, so a paused game uses it
// up as well.
bool Ads_Manager::IsAppOpenAdAvailable() const {
    return appOpenAd && appOpenAd->canShow() && appOpenExpireTime &&
           engine().time().exactRealtime() < *appOpenExpireTime;
}

bool Ads_Manager::IsAppOpenAdAvailable2() const {
    return appOpenAd2 && appOpenAd2->canShow() && appOpenExpireTime2 &&
           engine().time().exactRealtime() < *appOpenExpireTime2;
}

void Ads_Manager::LoadOrbixAppOpenAd() {
    if (!isOrbixInitialized || IsAppOpenAdAvailable() || adsStatus == AdType::NoAds) return;
    if (slotLoading_[0] || ORBIX_ID.ORBIX_AppOpen_AD_ID.empty()) return;
    const eng::PrefStore& prefs = engine().prefs();
    // The first slot serves the launch and also the ad after a close, so either switch is enough
    // to load it.
    if (reachable() && (fetched(remoteSetting, &RemoteConfigurationSetting::FirstOrbixAppOpen) ||
                        RemoteConfig::IsShowOrbixOnclose(prefs))) {
        engine().log().line("QZ >> Orbix: AppOpen Ad : LoadRequest");
        LoadOrbixOpenAd(ORBIX_ID.ORBIX_AppOpen_AD_ID);
    }
}

// Loads from the same unit id as the first slot, but depends only on its own switch and has its
// own loading flag, so both slots can be loading at once.
void Ads_Manager::LoadOrbixAppOpenAd2() {
    if (!isOrbixInitialized || IsAppOpenAdAvailable2() || adsStatus == AdType::NoAds) return;
    if (slotLoading_[1] || ORBIX_ID.ORBIX_AppOpen_AD_ID.empty()) return;
    if (reachable() && fetched(remoteSetting, &RemoteConfigurationSetting::SecondOrbixAppOpen)) {
        engine().log().line("QZ >> Orbix: AppOpen Ad : LoadRequest");
        LoadOrbixOpenAd2(ORBIX_ID.ORBIX_AppOpen_AD_ID);
    }
}

void Ads_Manager::LoadOrbixOpenAd(const std::string& id) { loadOrbixSlot(1, id); }

void Ads_Manager::LoadOrbixOpenAd2(const std::string& id) { loadOrbixSlot(2, id); }

void Ads_Manager::DestroyAppOpenAd() {
    if (!appOpenAd) return;
    appOpenAd->destroy();
    appOpenAd.reset();
    // Cleared together with the ad, so that an old expiry is not applied to the next one.
    appOpenExpireTime.reset();
}

void Ads_Manager::DestroyAppOpenAd2() {
    if (!appOpenAd2) return;
    appOpenAd2->destroy();
    appOpenAd2.reset();
    appOpenExpireTime2.reset();
}

// Shared by both slots, which are numbered 1 and 2; the loading flags are indexed from 0, hence
// slot - 1. The old ad is destroyed first, so the slot stays empty until the new one arrives.
void Ads_Manager::loadOrbixSlot(int slot, const std::string& id) {
    if (slot == 1) DestroyAppOpenAd();
    else DestroyAppOpenAd2();
    slotLoading_[slot - 1] = true;
    const eng::Ref<Ads_Manager> self(*this);
    engine().service<svc::SecondNetworkSdk>().loadAppOpen(
        id, [self, slot](std::shared_ptr<svc::SecondNetworkAd> ad, std::optional<std::string> error) {
            auto* ads = self.get();
            if (!ads) return;
            // Cleared before the result is looked at, so a failure frees the slot too. No retry is
            // scheduled: the next show that finds no ad asks again.
            ads->slotLoading_[slot - 1] = false;
            eng::Log& log = ads->engine().log();
            if (!ad) {
                log.line(error ? "QZ >> Orbix: AppOpen Ad : failed to load with error: " + *error
                               : std::string("QZ >> Orbix: AppOpen Ad : failed to load : "));
                return;
            }
            log.line("QZ >> Orbix: AppOpen Ad : loaded. Please background the app and return.");
            // The lifetime starts when the ad arrives, not when it was requested.
            const double expires = ads->engine().time().exactRealtime() +
                                   (slot == 1 ? APPOPEN_TIMEOUT : APPOPEN_TIMEOUT2);
            if (slot == 1) {
                ads->appOpenAd = ad;
                ads->appOpenExpireTime = expires;
            } else {
                ads->appOpenAd2 = ad;
                ads->appOpenExpireTime2 = expires;
            }
            // Copied into each callback together with its Ref, so that logging is skipped once the
            // controller is gone.
            const auto say = [self](std::string text) {
                if (auto* a = self.get()) a->engine().log().line(text);
            };
            ad->onOpened = [say] {
                ++shown;
                say("QZ >> Orbix: AppOpen Ad : opened : ");
            };
            ad->onClosed = [self, say, slot] {
                say("QZ >> Orbix: AppOpen Ad : closed : ");
                // The slot number decides which loader runs, so each slot refills itself.
                if (auto* a = self.get()) slot == 1 ? a->LoadOrbixAppOpenAd() : a->LoadOrbixAppOpenAd2();
            };
            ad->onImpression = [say] { say("QZ >> Orbix: App open ad recorded an impression : "); };
            ad->onClicked = [say] { say("QZ >> Orbix: App open ad recorded a click : "); };
            ad->onFailedToShow = [say](const std::string& message) {
                say("QZ >> Orbix: App open ad failed to show with error: " + message);
            };
            ad->onPaid = [say](const std::string& currency, double value) {
                say(fmt::format("{0} (currency: {1}, value: {2}", "App open ad received a paid event.",
                                currency, value));
            };
            // Must come last: the launch show checks the stored ad and its expiry, and would find
            // the slot empty if called any earlier.
            ads->firstLaunch(slot);
        });
}

void Ads_Manager::ShowOrbixAppOpenAd() {
    if (!adsEnabled() || !fullScreenAllowed()) return;
    eng::Log& log = engine().log();
    log.line(std::string("QZ >> is ad available ") + trueFalse(isOrbixInitialized));
    // Read once and used twice: it lets the first slot show even with its own switch off, and it
    // is then logged.
    const bool onClose = RemoteConfig::IsShowOrbixOnclose(engine().prefs());
    if (!orbixUsable() || !reachable() ||
        (!fetched(remoteSetting, &RemoteConfigurationSetting::FirstOrbixAppOpen) && !onClose))
        return;
    log.line(std::string("IsShowOrbixOnclose ") + trueFalse(onClose));
    log.line("QZ >> Orbix: AppOpen Ad:ShowCall");
    // Missing or expired, nothing is shown this time. The load only prepares a later call, so the
    // ad does not pop up when it arrives, apart from the launch case.
    if (!IsAppOpenAdAvailable()) {
        log.line("QZ >> Orbix: AppOpen Ad: No Ad Loaded");
        LoadOrbixAppOpenAd();
        return;
    }
    if (fullScreenUp()) {
        log.line("App open ad not shown: another full-screen ad is up");
        return;
    }
    log.line("QZ >> Orbix: AppOpen Ad:WillDisplay");
    ++sentToNetwork;
    appOpenAd->show();
}

// Unlike the first slot, this one has no on-close switch that can stand in for its own.
void Ads_Manager::ShowOrbixAppOpenAd2() {
    if (!adsEnabled() || !fullScreenAllowed() || !orbixUsable() || !reachable() ||
        !fetched(remoteSetting, &RemoteConfigurationSetting::SecondOrbixAppOpen))
        return;
    eng::Log& log = engine().log();
    log.line("QZ >> Orbix: AppOpen Ad:ShowCall");
    if (!IsAppOpenAdAvailable2()) {
        log.line("QZ >> Orbix: AppOpen Ad: No Ad Loaded");
        LoadOrbixAppOpenAd2();
        return;
    }
    if (fullScreenUp()) {
        log.line("App open ad not shown: another full-screen ad is up");
        return;
    }
    log.line("QZ >> Orbix: AppOpen Ad:WillDisplay");
    ++sentToNetwork;
    appOpenAd2->show();
}

// --- resume

bool Ads_Manager::isDealayCompleteForAppOpenAds() {
    // Read again on each call, so a refreshed configuration changes the delay at once.
    appopentime = RemoteConfig::AppOpenTimes(engine().prefs());
    // The first request passes without a wait and starts the clock.
    if (!TimeForAppOpenAds) {
        setTime1ForAds();
        return true;
    }
    // Whole milliseconds, so that exactly the delay never passes by a rounding.
    const auto elapsedMs = std::llround((engine().time().exactRealtime() - *TimeForAppOpenAds) * 1000.0);
    // Strictly more than the delay. With 30 seconds, 30000 ms is refused and 30001 ms passes and
    // restarts the wait.
    if (elapsedMs > static_cast<long long>(appopentime) * 1000) {
        setTime1ForAds();
        return true;
    }
    return false;
}

void Ads_Manager::setTime1ForAds() { TimeForAppOpenAds = engine().time().exactRealtime(); }

void Ads_Manager::resumeRule(bool focused) {
    // Without a fetcher the rule stays off, as in the main menu.
    const auto* setting = remoteSetting.get();
    // The loss of focus also arrives here and is ignored; only a return counts.
    if (!focused || !setting || setting->Isinmainmenu) return;
    // A game paused under its own panel keeps its sound paused; the panel gives it back.
    if (engine().time().timeScale() > 0.0f) engine().service<eng::Audio>().setPaused(false);
    // Until the launch ad has had its chance, a return brings no app-open ad, so the two do not
    // compete.
    if (firstOpen) return;
    if (OppenApp_Not_Shown) {
        // Excuses a single return. The next one goes through the delay and the switches again.
        OppenApp_Not_Shown = false;  // back from one of our own ads or a click
        return;
    }
    // The delay is checked first and restamps itself when it passes, even if the resume switch
    // then turns out to be off. Swapping the two would change when the next ad is due.
    if (isDealayCompleteForAppOpenAds() && RemoteConfig::IsAppOpenOnResume(engine().prefs())) {
        // The switch picks one network for the resume ad. If that one has nothing ready, it loads
        // for next time and the other is not tried.
        if (RemoteConfig::IsOrbixAppOpenOnResume(engine().prefs())) ShowOrbixAppOpenAd();
        else ShowAppOpen();
    }
}
