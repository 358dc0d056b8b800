#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace eng {
class Engine;
}

namespace svc {

// The publisher's account data: read from a file, never written in code, never logged.
struct AdAccounts {
    std::string sdkKey;
    std::string banner, banner2, mrec, interstitial, rewarded, appOpen;
    std::string secondAppId, secondAppOpen, secondInterstitial;

    static std::optional<AdAccounts> load(const std::filesystem::path& file, std::string* error);
};

// The shipped files: assets/remote_config.json, assets/ads_accounts.json.
std::filesystem::path assetsFolder();

// What the runner chooses for the ad networks and the remote configuration.
struct AdsSettings {
    std::string behaviour = "good";   // a preset (good, nofill, flaky, offline) or a JSON file
    std::string remoteConfigUrl;      // empty: the shipped file
    std::filesystem::path accounts;   // empty: the shipped file
    std::filesystem::path eventsFile; // analytics and attribution JSON lines; empty: memory only
    double fetchTimeoutSeconds = 10.0;
    std::uint64_t seed = 1;
};

// Sets the services up for a run; false with a one-line reason on a bad behaviour file.
bool configure(eng::Engine& engine, const AdsSettings& settings, std::string* error = nullptr);
// The accounts configure read, for the scene that fills the ad controller.
const AdAccounts& accounts(eng::Engine& engine);

}  // namespace svc
