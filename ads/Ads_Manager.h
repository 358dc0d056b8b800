#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/services/ad_engine.h"

namespace svc {
class SecondNetworkAd;
struct AdapterStatus;
}
class RemoteConfigurationSetting;

using RewardUserDelegate = std::function<void()>;

struct OrbixId {
    std::string ORBIX_APP_ID;
    std::string ORBIX_AppOpen_AD_ID;
    std::string ORBIX_INTERTITIAL_AD_ID;
};

enum class AdType { NoAds = 0, Ads = 1 };
enum class AdLoadingStatus { NotLoaded = 0, Loading = 1, Loaded = 2, NoInventory = 3 };

// The one object through which the game shows advertising: both networks, their retries, the
// pacing, the rewarded video and the revenue reports. Lives for the whole run.
class Ads_Manager : public eng::Component {
public:
    // Scene configuration.
    eng::Ref<RemoteConfigurationSetting> remoteSetting;
    bool isShowBanner = false;
    bool isDoubleBannerBanner = false;
    bool isOrbixAppOpen = false;
    std::string VexaSdkKey;  // never logged
    std::string VexaBanner, VexaBanner2, VexaMRec, VexaInterstitial, VexaRewarded, VexaAppOpen;
    int _BannerPosition = 1, _BannerPosition2 = 1, _MRecPosition = 6;
    eng::Ref<eng::GameObject> NoAdLoaded;
    OrbixId ORBIX_ID;

    // Run state.
    bool isBannerShowing = false, isBanner2Showing = false, isMRecShowing = false;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    int orbixRetryAttempt = 0;
    bool isOrbixInitialized = false;

    static inline eng::Ref<Ads_Manager> Instance;
    static inline bool OppenApp_Not_Shown = false;
    static inline RewardUserDelegate NotifyReward;
    // Seconds of the engine's real clock, which only runs forward; empty: never.
    static inline std::optional<double> TimeForAppOpenAds;
    static inline std::optional<double> TimeForInterAds;
    static inline bool firstOpen = true;
    static inline bool firstOpen2 = true;
    static inline bool interReward = false;
    static inline AdType adsStatus = AdType::NoAds;
    static inline AdLoadingStatus rAdStatus = AdLoadingStatus::NotLoaded;
    static inline AdLoadingStatus iAdStatus = AdLoadingStatus::NotLoaded;

    // What the game asked for and got, for the runner's summary; per network and format the
    // ad server keeps its own counts (svc::AdEngine::allCounters).
    static inline std::int64_t requested = 0;
    static inline std::int64_t shown = 0;
    static inline std::int64_t rewarded = 0;
    // Full-screen shows the game put to a network (a show of an ad it held ready); `requested`
    // above counts every placement's call, also those that never got that far.
    static inline std::int64_t sentToNetwork = 0;
    // USD the game reported to analytics (ad_impression), every format.
    static inline double reportedRevenue = 0.0;
    // Which network each interstitial the game asked for was meant for.
    static inline std::int64_t mediationInterstitials = 0;
    static inline std::int64_t orbixInterstitials = 0;

    // The entry points the game calls; each does nothing without a live controller.
    static void ShowInterstitial();
    static void ShowOrbixInterstitial();
    static void ShowRewardedVideo(const std::function<void()>& onReward);

    // The pacing of the placements between screens: false while the last paced one is under
    // 15 s old. Without a controller nothing shows anyway.
    static bool InterstitialDue();

    // The splash's consent panels: while one is up no full-screen ad starts, and the launch ad
    // waits for the answer.
    static inline std::vector<eng::Ref<eng::GameObject>> consentPanels;
    static bool consentUp();
    // The player answered the consent panel: both networks hear the stored choice now.
    void ConsentAnswered();

    void InitializeVexa();
    void LoadInterstitial();
    void ShowInterstitialVideo(RewardUserDelegate callback);
    bool isDealayCompleteForInterAds();
    void setTime1ForInterAds();
    void LoadOrbixInterstitial();
    void LoadInterAd(const std::string& id);
    void DestroyInterstitialAd();
    bool IsInterstitialAdReady() const;
    void LoadRewardedVideo();
    void EnableNoAdLoaded();
    void DisanleNoAd();
    void MediationAdapterConsent(const std::string& className);

    // Banners and the medium rectangle.
    void InitializeSmallBanner();
    void LoadSmallBanner();
    void ShowSmallBanner();
    void HideBannerVexa();
    void ResetBannerPos(int position);
    void InitializeSmallBanner2();
    void LoadSmallBanner2();
    void ShowSmallBanner2();
    void HideBanner2Vexa();
    void ResetBanner2Pos(int position);
    void InitializeMediumBanner();
    void LoadMediumBanner();
    void ShowMRecAdsVexa();
    void HideMRecAdsVexa();
    void ResetMediumBannerPos(int position);

    // App-open ads: the mediation one and the second network's two slots.
    void InitializeAppOppen();
    void LoadAppOpen();
    void ShowAppOpen();
    void LoadOrbixAppOpenAd();
    void LoadOrbixAppOpenAd2();
    void LoadOrbixOpenAd(const std::string& id);
    void LoadOrbixOpenAd2(const std::string& id);
    void DestroyAppOpenAd();
    void DestroyAppOpenAd2();
    bool IsAppOpenAdAvailable() const;
    bool IsAppOpenAdAvailable2() const;
    void ShowOrbixAppOpenAd();
    void ShowOrbixAppOpenAd2();
    bool isDealayCompleteForAppOpenAds();
    void setTime1ForAds();

    // How long a loaded slot ad may be shown, on the engine's real clock.
    static constexpr double APPOPEN_TIMEOUT = 4 * 3600.0;
    static constexpr double APPOPEN_TIMEOUT2 = 4 * 3600.0;
    // Real-clock seconds until which the slot's ad may be shown; empty: none held.
    std::optional<double> appOpenExpireTime, appOpenExpireTime2;
    int appopentime = 0;

    static void reset();

protected:
    void awake() override;
    void start() override;
    void onApplicationFocus(bool focused) override;
    void update() override;

private:
    void showInterstitialNow();
    void showOrbixInterstitialNow();
    void showRewardedNow(const std::function<void()>& callback);
    void InitializeOrbix();
    void onVexaInitialized();
    void setUpFormats();
    void onInterstitialEvent(const svc::AdEvent& e);
    void onRewardedEvent(const svc::AdEvent& e);
    void onRevenuePaid(const svc::AdEvent& e);
    void onBannerEvent(const svc::AdEvent& e, bool second);
    void onMRecEvent(const svc::AdEvent& e);
    void onAppOpenEvent(const svc::AdEvent& e);
    void firstLaunch(int which);
    bool appOpenBlocked() const;
    bool fullScreenUp() const;
    void loadOrbixSlot(int slot, const std::string& id);
    void resumeRule(bool focused);
    void appOpenAfterInterstitial();
    void later(const std::string& operation, double seconds);
    bool reachable() const;
    bool adsEnabled() const;
    void reportConsent();
    // False, with a log line, while the consent panel is up.
    bool fullScreenAllowed() const;
    bool orbixUsable() const { return isOrbixInitialized && adsStatus == AdType::Ads; }

    unsigned launchWaiting_ = 0;  // launch ads (by slot) held back until the consent is answered
    bool initialized_ = false;    // the networks are started once a run
    bool handlersSet_ = false;
    bool formatsSetUp_ = false;
    bool interLoading_ = false;
    bool rewardedLoading_ = false;
    std::uint64_t rewardShow_ = 0;  // the show the stored callback belongs to
    bool appOpenLoading_ = false;
    bool slotLoading_[2] = {false, false};  // one load in flight per slot
    std::shared_ptr<svc::SecondNetworkAd> interstitialAd;
    std::shared_ptr<svc::SecondNetworkAd> appOpenAd, appOpenAd2;
};
