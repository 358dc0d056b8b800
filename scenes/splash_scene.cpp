#include "scenes/splash_scene.h"

#include <string>

#include "ads/AdsConsentFirstController.h"
#include "ads/Ads_Manager.h"
#include "ads/RemoteConfigurationSetting.h"
#include "menu/SplashManager.h"
#include "menu/deviceInfo.h"
#include "menu/splashPanelSet.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/services/settings.h"
#include "scenes/tables/links.h"
#include "scenes/ui_builder.h"

namespace scenes {

// The ad controller, its fetcher and its notice on one object that outlives every scene; a
// second splash makes a newcomer that gives way to the first.
void buildAdsManager(eng::Engine& e) {
    auto& object = e.create("AdsManager");
    auto& ads = object.addComponent<Ads_Manager>();
    auto& fetcher = object.addComponent<RemoteConfigurationSetting>();
    fetcher.adsManager = ads;
    ads.remoteSetting = fetcher;
    const svc::AdAccounts& a = svc::accounts(e);
    ads.VexaSdkKey = a.sdkKey;
    ads.VexaBanner = a.banner;
    ads.VexaBanner2 = a.banner2;
    ads.VexaMRec = a.mrec;
    ads.VexaInterstitial = a.interstitial;
    ads.VexaRewarded = a.rewarded;
    ads.VexaAppOpen = a.appOpen;
    ads.ORBIX_ID = {a.secondAppId, a.secondAppOpen, a.secondInterstitial};
    // Every format is allowed here; the remote switches decide which ones run.
    ads.isShowBanner = true;
    ads.isDoubleBannerBanner = true;
    ads.isOrbixAppOpen = true;
    ads._BannerPosition = 1;   // top centre
    ads._BannerPosition2 = 7;  // bottom centre, clear of the first
    ads._MRecPosition = 6;     // bottom left
    // The resume ad runs in every scene: the controller and its fetcher live for the whole run.
    fetcher.Isinmainmenu = false;
    auto& notice = panel(e, object, "NoAdLoaded", false);
    label(e, notice, "Message", "No video available right now. Try again later.");
    ads.NoAdLoaded = notice;
}

void buildSplashScene(eng::Engine& e) {
    e.create("DeviceInfo").addComponent<deviceInfo>();
    buildAdsManager(e);

    auto& canvas = e.create("Canvas");
    auto& splash = e.create("Splash", canvas);
    auto& panels = splash.addComponent<splashPanelSet>();

    auto& consent = panel(e, splash, "Consent", true);
    label(e, consent, "Message", "We use your data to improve the game and to show ads.");
    button(e, consent, "Accept", panels, "setPrivacyPrefs", 1);
    button(e, consent, "Decline", panels, "setPrivacyPrefs", 0);
    button(e, consent, "Privacy", panels, "opnURL", std::string(kPrivacyPolicyUrl));

    // The ads notice: reached from the consent panel, it says how ads use the player's data;
    // its OK stores the ads consent and goes back to the splash, still waiting for an answer.
    auto& adsNotice = panel(e, canvas, "AdsNotice", false);
    auto& notice = canvas.addComponent<AdsConsentFirstController>();
    notice.consent = adsNotice;
    notice.UserSplash = splash;
    notice.PrivacyLink = std::string(kPrivacyPolicyUrl);
    button(e, consent, "AboutAds", notice, "Consent");
    label(e, adsNotice, "Message", "Ads in this game may use your device's advertising identifier.");
    button(e, adsNotice, "Ok", notice, "Okbutton");
    button(e, adsNotice, "Privacy", notice, "PrivacyOpen");

    auto& starting = panel(e, splash, "Starting", false);
    label(e, starting, "Message", "Starting...");
    auto& progress = label(e, starting, "LoadingText", "0%");
    auto& slider = e.create("LoadingSlider", starting).addComponent<eng::ui::Slider>(0.0f, 1.0f, 0.0f);

    auto& unsupported = panel(e, splash, "Unsupported", false);
    label(e, unsupported, "Message", "Sorry, this device is not supported.");
    button(e, unsupported, "Quit", panels, "QuitApplication");

    panels.Panel = {consent, starting, unsupported};
    Ads_Manager::consentPanels = {consent, adsNotice};

    auto& manager = canvas.addComponent<SplashManager>();
    manager.LoadingText = progress;
    manager.LoadingSlider = slider;
    manager.panels = panels;
}

}  // namespace scenes
