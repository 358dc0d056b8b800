/*
 * Gives typed access to ad switches held in a preference store, through static functions that
 * receive the store on each call. Callers therefore need no instance, and two stores can be used
 * side by side without affecting each other. The key constants tie each getter to its setter; the
 * names used in the fetched response are a separate set, matched to these setters in
 * RemoteConfigurationSetting. A new switch needs a key, a getter with a default, a setter and, if
 * it is remote, a line in that handler.
 */
#pragma once
#include <cstdint>
#include <string_view>

namespace eng {
// A forward declaration is enough because the store is only passed by reference here, which spares
// includers the store's own header.
class PrefStore;
}

// The stored keys of the remote switches; the one place that spells them.
namespace remotekeys {
// These strings name data that may already be stored from an earlier run. After a changed spelling
// the old value is no longer found, and the switch reads its default until it is written again.
inline constexpr std::string_view IsAddEnable = "IsAddEnable";
// The string resembles the key of IshowMenuAd but is a separate entry, so writing one leaves the
// other alone.
inline constexpr std::string_view MainMenuPlayClickAd = "IshowMenuAdOnPlayClick";
// Stored and fetched names differ: the handler reads "OrbixFirstAd" from the response and its
// value ends up under "orbix1stad".
inline constexpr std::string_view OrbixFirstAd = "orbix1stad";
inline constexpr std::string_view OrbixSecondAd = "orbix2ndad";
inline constexpr std::string_view ShowFirstAdBeforeGamePlay = "showfirstadbeforegameplay";
inline constexpr std::string_view ShowSecondAdBeforeGamePlay = "showsecondadbeforegameplay";
inline constexpr std::string_view ShowOrbixonadbrake = "showOrbixonadbrake";
inline constexpr std::string_view ShowThirdAdBeforeGamePlay = "showthirdadbeforegameplay";
inline constexpr std::string_view ShowIntroScreenAd = "showintroad";
inline constexpr std::string_view ShowIntroScreen = "showintroscreen";
inline constexpr std::string_view IsAppOpenOnResume = "appopenonresume";
inline constexpr std::string_view IsOrbixAppOpenOnResume = "orbixappopenonresume";
inline constexpr std::string_view IsShowAppOpenOnIntersitialClose =
    "showappopenonintersitialclose";
inline constexpr std::string_view IsShowOrbixOnclose = "Showorbixonclose";
// The response calls this value "isShowAppOpen"; only the store uses the spelling here.
inline constexpr std::string_view IsEnableAppOpen = "IsEnableAppOpen";
inline constexpr std::string_view IsShowLoadingAds = "IsShowLoadingAds";
inline constexpr std::string_view IshowMenuAd = "IshowMenuAd";
// The string starts with "Ishow", one letter short of the constant's name, so code must go through
// the constant rather than retype the name.
inline constexpr std::string_view IsShoworbixonrevived = "Ishoworbixonrevived";
inline constexpr std::string_view MainMenu2ndVexaAppOpen = "MainMenu2ndVexaAppOpen";
inline constexpr std::string_view ShowOrbix3rdAd = "ShowOrbix3rdAd";
// This string and the next end in "Key", which their constants and the response names do not.
inline constexpr std::string_view ShowVexaAppOpenOnClose = "ShowVexaAppOpenOnCloseKey";
inline constexpr std::string_view ShowVexaIntersitialOnOrbixMised =
    "ShowVexaIntersitialOnOrbixMisedKey";
inline constexpr std::string_view AdsBrakeTime = "AdsBrakeTime";
// Singular in the store, plural in both the constant and the response.
inline constexpr std::string_view AppOpenTimes = "AppOpenTime";
inline constexpr std::string_view IsAdsnumber = "Isadnumber";
}  // namespace remotekeys

// The remote switches as last fetched, kept in the store so they carry into the next run.
// A switch is on only when its stored integer is 1; an absent key reads its default.
class RemoteConfig {
public:
    // Getters take the store as const and setters take it as mutable, so code holding only a const
    // store can read switches but not change them.
    static bool IsAddEnable(const eng::PrefStore& prefs);
    static void setIsAddEnable(eng::PrefStore& prefs, bool value);
    static bool MainMenuPlayClickAd(const eng::PrefStore& prefs);
    static void setMainMenuPlayClickAd(eng::PrefStore& prefs, bool value);
    static bool OrbixFirstAd(const eng::PrefStore& prefs);
    static void setOrbixFirstAd(eng::PrefStore& prefs, bool value);
    static bool OrbixSecondAd(const eng::PrefStore& prefs);
    static void setOrbixSecondAd(eng::PrefStore& prefs, bool value);
    static bool ShowFirstAdBeforeGamePlay(const eng::PrefStore& prefs);
    static void setShowFirstAdBeforeGamePlay(eng::PrefStore& prefs, bool value);
    static bool ShowSecondAdBeforeGamePlay(const eng::PrefStore& prefs);
    static void setShowSecondAdBeforeGamePlay(eng::PrefStore& prefs, bool value);
    static bool ShowOrbixonadbrake(const eng::PrefStore& prefs);
    static void setShowOrbixonadbrake(eng::PrefStore& prefs, bool value);
    static bool ShowThirdAdBeforeGamePlay(const eng::PrefStore& prefs);
    static void setShowThirdAdBeforeGamePlay(eng::PrefStore& prefs, bool value);
    static bool ShowIntroScreenAd(const eng::PrefStore& prefs);
    static void setShowIntroScreenAd(eng::PrefStore& prefs, bool value);
    static bool ShowIntroScreen(const eng::PrefStore& prefs);
    static void setShowIntroScreen(eng::PrefStore& prefs, bool value);
    static bool IsAppOpenOnResume(const eng::PrefStore& prefs);
    static void setIsAppOpenOnResume(eng::PrefStore& prefs, bool value);
    static bool IsOrbixAppOpenOnResume(const eng::PrefStore& prefs);
    static void setIsOrbixAppOpenOnResume(eng::PrefStore& prefs, bool value);
    // Easily confused with ShowVexaAppOpenOnClose below: they have separate keys and are filled
    // from separate response values, so one may be on while the other is off.
    static bool IsShowAppOpenOnIntersitialClose(const eng::PrefStore& prefs);
    static void setIsShowAppOpenOnIntersitialClose(eng::PrefStore& prefs, bool value);
    static bool IsShowOrbixOnclose(const eng::PrefStore& prefs);
    static void setIsShowOrbixOnclose(eng::PrefStore& prefs, bool value);
    static bool IsEnableAppOpen(const eng::PrefStore& prefs);
    static void setIsEnableAppOpen(eng::PrefStore& prefs, bool value);
    static bool IsShowLoadingAds(const eng::PrefStore& prefs);
    static void setIsShowLoadingAds(eng::PrefStore& prefs, bool value);
    static bool IshowMenuAd(const eng::PrefStore& prefs);
    static void setIshowMenuAd(eng::PrefStore& prefs, bool value);
    static bool IsShoworbixonrevived(const eng::PrefStore& prefs);
    static void setIsShoworbixonrevived(eng::PrefStore& prefs, bool value);
    static bool MainMenu2ndVexaAppOpen(const eng::PrefStore& prefs);
    static void setMainMenu2ndVexaAppOpen(eng::PrefStore& prefs, bool value);
    static bool ShowOrbix3rdAd(const eng::PrefStore& prefs);
    static void setShowOrbix3rdAd(eng::PrefStore& prefs, bool value);
    static bool ShowVexaAppOpenOnClose(const eng::PrefStore& prefs);
    static void setShowVexaAppOpenOnClose(eng::PrefStore& prefs, bool value);
    static bool ShowVexaIntersitialOnOrbixMised(const eng::PrefStore& prefs);
    static void setShowVexaIntersitialOnOrbixMised(eng::PrefStore& prefs, bool value);
    // The three numeric settings are not subject to the rule that only 1 counts as on; the stored
    // integer is returned as it is, and only an absent key gives the default.
    static std::int32_t AdsBrakeTime(const eng::PrefStore& prefs);
    static void setAdsBrakeTime(eng::PrefStore& prefs, std::int32_t value);
    static std::int32_t AppOpenTimes(const eng::PrefStore& prefs);
    static void setAppOpenTimes(eng::PrefStore& prefs, std::int32_t value);
    static std::int32_t IsAdsnumber(const eng::PrefStore& prefs);
    static void setIsAdsnumber(eng::PrefStore& prefs, std::int32_t value);

    // Not called by the game; kept for the tools.
    static void ResetToDefault(eng::PrefStore& prefs);
};
