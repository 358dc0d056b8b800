/*
 * Reads and writes each switch as an integer in the preference store it is handed, keeping no
 * state of its own. A getter pairs a key with the default that applies while nothing is stored,
 * and the matching setter writes the same key. Flags pass through readFlag and writeFlag, while
 * the three numbers go straight to the store. RemoteConfigurationSetting calls most of the setters
 * when a fetch completes; from then on the stored values win, so for those switches the defaults
 * here matter only until a first result has been stored.
 */
#include "ads/RemoteConfig.h"

#include "platform/engine/store/pref_store.h"

namespace {

// The fallback is turned into the same integer form as a stored value, so one comparison covers
// both cases. With a fallback of true, an absent key yields 1 and reads on, while a stored 0 or 2
// reads off.
bool readFlag(const eng::PrefStore& prefs, std::string_view key, bool fallback) {
    return prefs.getInt(key, fallback ? 1 : 0) == 1;
}

// Off is stored as an explicit 0 rather than by leaving the key out; otherwise a switch whose
// default is true would come back on at the next read.
void writeFlag(eng::PrefStore& prefs, std::string_view key, bool value) {
    prefs.setInt(key, value ? 1 : 0);
}

}  // namespace

// On until something is stored. A fetched response that lacks IsAdShow makes the handler store
// false, and this then reads off despite the default.
bool RemoteConfig::IsAddEnable(const eng::PrefStore& prefs) {
    return readFlag(prefs, remotekeys::IsAddEnable, true);
}
void RemoteConfig::setIsAddEnable(eng::PrefStore& prefs, bool value) {
    writeFlag(prefs, remotekeys::IsAddEnable, value);
}
// OnRemoteConfigFetched does not write this switch, so a fetch leaves it as it was. It is also
// independent of IshowMenuAd, which has its own key and the opposite default.
bool RemoteConfig::MainMenuPlayClickAd(const eng::PrefStore& prefs) {
    return readFlag(prefs, remotekeys::MainMenuPlayClickAd, false);
}
void RemoteConfig::setMainMenuPlayClickAd(eng::PrefStore& prefs, bool value) {
    writeFlag(prefs, remotekeys::MainMenuPlayClickAd, value);
}
// With nothing stored, OrbixFirstAd and OrbixSecondAd read true but ShowOrbix3rdAd reads false, so
// the third has to be turned on explicitly.
bool RemoteConfig::OrbixFirstAd(const eng::PrefStore& prefs) {
    return readFlag(prefs, remotekeys::OrbixFirstAd, true);
}
void RemoteConfig::setOrbixFirstAd(eng::PrefStore& prefs, bool value) {
    writeFlag(prefs, remotekeys::OrbixFirstAd, value);
}
bool RemoteConfig::OrbixSecondAd(const eng::PrefStore& prefs) {
    return readFlag(prefs, remotekeys::OrbixSecondAd, true);
}
void RemoteConfig::setOrbixSecondAd(eng::PrefStore& prefs, bool value) {
    writeFlag(prefs, remotekeys::OrbixSecondAd, value);
}
// The first, second and third switches of this group are separate keys that all default to on;
// turning the first off does not turn off the others.
bool RemoteConfig::ShowFirstAdBeforeGamePlay(const eng::PrefStore& prefs) {
    return readFlag(prefs, remotekeys::ShowFirstAdBeforeGamePlay, true);
}
void RemoteConfig::setShowFirstAdBeforeGamePlay(eng::PrefStore& prefs, bool value) {
    writeFlag(prefs, remotekeys::ShowFirstAdBeforeGamePlay, value);
}
bool RemoteConfig::ShowSecondAdBeforeGamePlay(const eng::PrefStore& prefs) {
    return readFlag(prefs, remotekeys::ShowSecondAdBeforeGamePlay, true);
}
void RemoteConfig::setShowSecondAdBeforeGamePlay(eng::PrefStore& prefs, bool value) {
    writeFlag(prefs, remotekeys::ShowSecondAdBeforeGamePlay, value);
}
bool RemoteConfig::ShowOrbixonadbrake(const eng::PrefStore& prefs) {
    return readFlag(prefs, remotekeys::ShowOrbixonadbrake, false);
}
void RemoteConfig::setShowOrbixonadbrake(eng::PrefStore& prefs, bool value) {
    writeFlag(prefs, remotekeys::ShowOrbixonadbrake, value);
}
bool RemoteConfig::ShowThirdAdBeforeGamePlay(const eng::PrefStore& prefs) {
    return readFlag(prefs, remotekeys::ShowThirdAdBeforeGamePlay, true);
}
void RemoteConfig::setShowThirdAdBeforeGamePlay(eng::PrefStore& prefs, bool value) {
    writeFlag(prefs, remotekeys::ShowThirdAdBeforeGamePlay, value);
}
// Defaults to on while ShowIntroScreen defaults to off. Neither getter looks at the other, so a
// caller that needs both conditions must test both.
bool RemoteConfig::ShowIntroScreenAd(const eng::PrefStore& prefs) {
    return readFlag(prefs, remotekeys::ShowIntroScreenAd, true);
}
void RemoteConfig::setShowIntroScreenAd(eng::PrefStore& prefs, bool value) {
    writeFlag(prefs, remotekeys::ShowIntroScreenAd, value);
}
bool RemoteConfig::ShowIntroScreen(const eng::PrefStore& prefs) {
    return readFlag(prefs, remotekeys::ShowIntroScreen, false);
}
void RemoteConfig::setShowIntroScreen(eng::PrefStore& prefs, bool value) {
    writeFlag(prefs, remotekeys::ShowIntroScreen, value);
}
// This and IsOrbixAppOpenOnResume may both be on at once; nothing here makes them exclusive or
// ranks them, which leaves the choice to the caller.
bool RemoteConfig::IsAppOpenOnResume(const eng::PrefStore& prefs) {
    return readFlag(prefs, remotekeys::IsAppOpenOnResume, false);
}
void RemoteConfig::setIsAppOpenOnResume(eng::PrefStore& prefs, bool value) {
    writeFlag(prefs, remotekeys::IsAppOpenOnResume, value);
}
bool RemoteConfig::IsOrbixAppOpenOnResume(const eng::PrefStore& prefs) {
    return readFlag(prefs, remotekeys::IsOrbixAppOpenOnResume, false);
}
void RemoteConfig::setIsOrbixAppOpenOnResume(eng::PrefStore& prefs, bool value) {
    writeFlag(prefs, remotekeys::IsOrbixAppOpenOnResume, value);
}
bool RemoteConfig::IsShowAppOpenOnIntersitialClose(const eng::PrefStore& prefs) {
    return readFlag(prefs, remotekeys::IsShowAppOpenOnIntersitialClose, false);
}
void RemoteConfig::setIsShowAppOpenOnIntersitialClose(eng::PrefStore& prefs, bool value) {
    writeFlag(prefs, remotekeys::IsShowAppOpenOnIntersitialClose, value);
}
bool RemoteConfig::IsShowOrbixOnclose(const eng::PrefStore& prefs) {
    return readFlag(prefs, remotekeys::IsShowOrbixOnclose, false);
}
void RemoteConfig::setIsShowOrbixOnclose(eng::PrefStore& prefs, bool value) {
    writeFlag(prefs, remotekeys::IsShowOrbixOnclose, value);
}
// Does not gate the resume and close switches: each of those still returns its own stored value
// when this one is off.
bool RemoteConfig::IsEnableAppOpen(const eng::PrefStore& prefs) {
    return readFlag(prefs, remotekeys::IsEnableAppOpen, true);
}
void RemoteConfig::setIsEnableAppOpen(eng::PrefStore& prefs, bool value) {
    writeFlag(prefs, remotekeys::IsEnableAppOpen, value);
}
// Like MainMenuPlayClickAd, this is not written when a fetch completes, so it stays on unless its
// setter or another writer of the key stores something else.
bool RemoteConfig::IsShowLoadingAds(const eng::PrefStore& prefs) {
    return readFlag(prefs, remotekeys::IsShowLoadingAds, true);
}
void RemoteConfig::setIsShowLoadingAds(eng::PrefStore& prefs, bool value) {
    writeFlag(prefs, remotekeys::IsShowLoadingAds, value);
}
bool RemoteConfig::IshowMenuAd(const eng::PrefStore& prefs) {
    return readFlag(prefs, remotekeys::IshowMenuAd, true);
}
void RemoteConfig::setIshowMenuAd(eng::PrefStore& prefs, bool value) {
    writeFlag(prefs, remotekeys::IshowMenuAd, value);
}
bool RemoteConfig::IsShoworbixonrevived(const eng::PrefStore& prefs) {
    return readFlag(prefs, remotekeys::IsShoworbixonrevived, true);
}
void RemoteConfig::setIsShoworbixonrevived(eng::PrefStore& prefs, bool value) {
    writeFlag(prefs, remotekeys::IsShoworbixonrevived, value);
}
bool RemoteConfig::MainMenu2ndVexaAppOpen(const eng::PrefStore& prefs) {
    return readFlag(prefs, remotekeys::MainMenu2ndVexaAppOpen, false);
}
void RemoteConfig::setMainMenu2ndVexaAppOpen(eng::PrefStore& prefs, bool value) {
    writeFlag(prefs, remotekeys::MainMenu2ndVexaAppOpen, value);
}
bool RemoteConfig::ShowOrbix3rdAd(const eng::PrefStore& prefs) {
    return readFlag(prefs, remotekeys::ShowOrbix3rdAd, false);
}
void RemoteConfig::setShowOrbix3rdAd(eng::PrefStore& prefs, bool value) {
    writeFlag(prefs, remotekeys::ShowOrbix3rdAd, value);
}
bool RemoteConfig::ShowVexaAppOpenOnClose(const eng::PrefStore& prefs) {
    return readFlag(prefs, remotekeys::ShowVexaAppOpenOnClose, false);
}
void RemoteConfig::setShowVexaAppOpenOnClose(eng::PrefStore& prefs, bool value) {
    writeFlag(prefs, remotekeys::ShowVexaAppOpenOnClose, value);
}
// Off by default, so falling back from one network to the other has to be enabled by a stored 1.
bool RemoteConfig::ShowVexaIntersitialOnOrbixMised(const eng::PrefStore& prefs) {
    return readFlag(prefs, remotekeys::ShowVexaIntersitialOnOrbixMised, false);
}
void RemoteConfig::setShowVexaIntersitialOnOrbixMised(eng::PrefStore& prefs, bool value) {
    writeFlag(prefs, remotekeys::ShowVexaIntersitialOnOrbixMised, value);
}
// The 60 covers an absent key only. If a fetched response has no AdsBrakeTime the handler stores
// 0, and this returns 0, not 60.
std::int32_t RemoteConfig::AdsBrakeTime(const eng::PrefStore& prefs) {
    return prefs.getInt(remotekeys::AdsBrakeTime, 60);
}
// The number is stored as given, with no clamping, so zero and negative values come back
// unchanged.
void RemoteConfig::setAdsBrakeTime(eng::PrefStore& prefs, std::int32_t value) {
    prefs.setInt(remotekeys::AdsBrakeTime, value);
}
// Returns 10 while the key is absent, but 0 after a fetch result that carried no AppOpenTimes.
std::int32_t RemoteConfig::AppOpenTimes(const eng::PrefStore& prefs) {
    return prefs.getInt(remotekeys::AppOpenTimes, 10);
}
void RemoteConfig::setAppOpenTimes(eng::PrefStore& prefs, std::int32_t value) {
    prefs.setInt(remotekeys::AppOpenTimes, value);
}
// A number, not a flag: a stored 3 comes back as 3, where readFlag would have turned it into
// false.
std::int32_t RemoteConfig::IsAdsnumber(const eng::PrefStore& prefs) {
    return prefs.getInt(remotekeys::IsAdsnumber, 1);
}
void RemoteConfig::setIsAdsnumber(eng::PrefStore& prefs, std::int32_t value) {
    prefs.setInt(remotekeys::IsAdsnumber, value);
}

// Writes explicit values instead of removing keys, and touches only these six; every other switch
// keeps what was stored. The values repeat the defaults in the getters above, so a changed default
// must be changed in both places.
void RemoteConfig::ResetToDefault(eng::PrefStore& prefs) {
    setIsAddEnable(prefs, true);
    setIsEnableAppOpen(prefs, true);
    setIsShowLoadingAds(prefs, true);
    setIshowMenuAd(prefs, true);
    setAdsBrakeTime(prefs, 60);
    setMainMenuPlayClickAd(prefs, false);
}
