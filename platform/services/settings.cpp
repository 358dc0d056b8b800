/*
 * Prepares the ad and remote-configuration services for a run and keeps the publisher's account
 * data. The configure step sets the ad behaviour, the accounts, the remote source and the events
 * file in that order; it stops at the first failure, and what was set before then stays set. The
 * accounts live in an engine service, so later readers get the loaded copy, or the shipped file if
 * nothing was loaded yet.
 */
#include "platform/services/settings.h"

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/services/ad_engine.h"
#include "platform/services/reporting.h"
#include "platform/services/remote_config_service.h"

namespace svc {

namespace {

// Holds the accounts of the run, loaded once.
class AccountsHolder : public eng::Service {
public:
    explicit AccountsHolder(eng::Engine&) {}
    std::optional<AdAccounts> accounts;
};

}  // namespace

// Fails on an unreadable file, invalid JSON or a root that is not an object. A missing section, a
// missing key or a value that is not a string gives an empty string instead, so callers must
// expect empty ids.
std::optional<AdAccounts> AdAccounts::load(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file);
    if (!in) {
        if (error) *error = "cannot read " + file.string();
        return std::nullopt;
    }
    try {
        const auto j = nlohmann::json::parse(in);
        const auto text = [](const nlohmann::json& o, const char* key) {
            return o.is_object() && o.contains(key) && o.at(key).is_string()
                       ? o.at(key).get<std::string>()
                       : std::string();
        };
        // On a root such as [] this throws a type error, which the second catch turns into a
        // message.
        const auto m = j.value("mediation", nlohmann::json::object());
        const auto s = j.value("second", nlohmann::json::object());
        AdAccounts a;
        a.sdkKey = text(m, "sdkKey");
        a.banner = text(m, "banner");
        a.banner2 = text(m, "banner2");
        a.mrec = text(m, "mrec");
        a.interstitial = text(m, "interstitial");
        a.rewarded = text(m, "rewarded");
        a.appOpen = text(m, "appOpen");
        a.secondAppId = text(s, "appId");
        a.secondAppOpen = text(s, "appOpen");
        a.secondInterstitial = text(s, "interstitial");
        return a;
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's message quotes the text it stopped at, which may be the key.
        if (error) *error = file.string() + ": not valid JSON near byte " + std::to_string(e.byte);
        return std::nullopt;
    } catch (const std::exception& e) {
        if (error) *error = file.string() + ": " + e.what();
        return std::nullopt;
    }
}

std::filesystem::path assetsFolder() {
    // The environment variable wins over the path built in; set but empty, it counts as unset. The
    // last resort, "assets", is relative to the working directory.
    if (const char* own = std::getenv("SHOOTER_ASSETS_DIR"); own && *own) return own;
#ifdef SHOOTER_ASSETS_SOURCE_DIR
    return SHOOTER_ASSETS_SOURCE_DIR;
#else
    return "assets";
#endif
}

bool configure(eng::Engine& engine, const AdsSettings& settings, std::string* error) {
    std::string why;
    auto behaviour = AdsBehaviour::load(settings.behaviour, &why);
    if (!behaviour) {
        if (error) *error = "--ads: " + why;
        return false;
    }
    auto& ads = engine.service<AdEngine>();
    ads.setBehaviour(std::move(*behaviour));
    // The ad engine gets a number derived from the run's seed, the same for each run with that
    // seed: 1 becomes 0xad5eec.
    ads.reseed(settings.seed ^ 0xad5eedULL);

    const auto accountsFile =
        settings.accounts.empty() ? assetsFolder() / "ads_accounts.json" : settings.accounts;
    auto loaded = AdAccounts::load(accountsFile, &why);
    if (!loaded) {
        if (error) *error = "ad accounts: " + why;
        return false;
    }
    engine.service<AccountsHolder>().accounts = std::move(loaded);

    auto& remote = engine.service<RemoteConfigService>();
    remote.setUrl(settings.remoteConfigUrl.empty()
                      ? (assetsFolder() / "remote_config.json").string()
                      : settings.remoteConfigUrl);
    // The service and its transport get the same limit.
    remote.setTimeout(settings.fetchTimeoutSeconds);
    remote.setTransport(makeDefaultTransport(settings.fetchTimeoutSeconds));

    // Both append to the one file, a line each, flushed as written.
    if (!engine.service<Analytics>().setOutput(settings.eventsFile) ||
        !engine.service<Attribution>().setOutput(settings.eventsFile)) {
        if (error) *error = "events file: cannot write " + settings.eventsFile.string();
        return false;
    }
    return true;
}

const AdAccounts& accounts(eng::Engine& engine) {
    auto& holder = engine.service<AccountsHolder>();
    if (!holder.accounts) {
        std::string why;
        holder.accounts = AdAccounts::load(assetsFolder() / "ads_accounts.json", &why);
        if (!holder.accounts) {
            engine.log().error("Ad accounts unreadable, no ad is requested: " + why);
            // Storing empty accounts after a failure means the file is not read again and the
            // error is logged once; it also gives the returned reference something to point at.
            holder.accounts = AdAccounts{};
        }
    }
    return *holder.accounts;
}

}  // namespace svc
