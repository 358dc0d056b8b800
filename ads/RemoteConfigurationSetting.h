/*
 * Keeps the ad switches as public fields for other code to read. They start off, except
 * Isinmainmenu, which starts true, so a reader that comes before the fetched values sees these
 * defaults.
 */
#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace svc {
struct RemoteResponse;
}
class Ads_Manager;

// Fetches the remote switches when it starts, stores them, then starts the ad controller.
class RemoteConfigurationSetting : public eng::Component {
public:
    // One reference for the whole program; it belongs to the class, so it outlasts any single
    // component.
    static inline eng::Ref<RemoteConfigurationSetting> instance;

    bool isAd = false;
    eng::Ref<Ads_Manager> adsManager;
    bool AdBanner = false;
    bool AdBannerAdaptive = false;
    bool AdBanner2 = false;
    bool AdMrec = false;
    bool FirstOrbixAppOpen = false;
    bool CloseAppOpen = false;
    bool showappOpenOnOrbixClose = false;
    bool SecondOrbixAppOpen = false;
    bool Isinmainmenu = true;

    void OnRemoteConfigFetched(const svc::RemoteResponse& response);

    static void reset();

protected:
    void start() override;

private:
    eng::Routine fetchRoutine();
    bool servicesDone_ = false;
};
