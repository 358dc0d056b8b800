/*
 * Checks how ad settings are read and applied to an engine, that the SDK key stays out of logs and
 * error texts, and that reports and consent reach their destinations. Tests write small account
 * files into their own folder, pass them through load() or configure(), and look at the services
 * afterwards. The fixture catches each line that reaches the log's sink, so the key can be
 * searched for in everything printed.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/services/ad_engine.h"
#include "platform/services/mediation_sdk.h"
#include "platform/services/remote_config_service.h"
#include "platform/services/reporting.h"
#include "platform/services/second_network_sdk.h"
#include "platform/services/settings.h"

namespace {

// Long and unusual, so that finding it in a log line or a reason can only mean the key itself
// leaked.
constexpr const char* kKey = "K3y-9f8e7d6c5b4a-never-print-me";

struct Settings : ::testing::Test {
    eng::Engine engine;
    std::vector<std::string> sunk;  // what reached the log's sink, errors too
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "ads_settings" /
        ::testing::UnitTest::GetInstance()->current_test_info()->name();

    void SetUp() override {
        std::filesystem::create_directories(dir);
        engine.log().setSink(
            [this](std::string_view line, bool) { sunk.emplace_back(line); });
    }
    std::filesystem::path write(const std::string& name, const std::string& text) {
        const auto file = dir / name;
        std::ofstream(file) << text;
        return file;
    }
    // The key is inserted as raw JSON, so the caller supplies the quotes. The rewarded unit is a
    // number on purpose, to show how a wrong type is read.
    std::filesystem::path accountsFile(const std::string& sdkKeyJson) {
        return write("accounts.json", R"({"mediation": {"sdkKey": )" + sdkKeyJson +
                                          R"(, "interstitial": "inter-1", "rewarded": 7},
                                          "second": {"appId": "app-1"}})");
    }
    // Looks through the sink's lines and the log's own list, since a leak in either one counts.
    bool anyLineHas(const std::string& text) {
        for (const auto& l : sunk)
            if (l.find(text) != std::string::npos) return true;
        for (const auto& l : engine.log().lines())
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(Settings, AccountsReadWhatIsThereAndLeaveTheRestEmpty) {
    std::string why;
    const auto a = svc::AdAccounts::load(accountsFile('"' + std::string(kKey) + '"'), &why);
    ASSERT_TRUE(a) << why;
    EXPECT_EQ(a->sdkKey, kKey);
    EXPECT_EQ(a->interstitial, "inter-1");
    EXPECT_EQ(a->rewarded, "") << "a number is no unit";
    EXPECT_EQ(a->banner, "");
    EXPECT_EQ(a->secondAppId, "app-1");
    EXPECT_EQ(a->secondInterstitial, "");

    EXPECT_FALSE(svc::AdAccounts::load(dir / "none.json", &why));
    EXPECT_NE(why.find("none.json"), std::string::npos);

    // Reads the accounts file in the real assets folder, so this part fails if that file loses its
    // key or its interstitial unit. Comparing just for emptiness keeps the values out of a failure
    // message.
    const auto shipped = svc::AdAccounts::load(svc::assetsFolder() / "ads_accounts.json", &why);
    ASSERT_TRUE(shipped) << why;
    EXPECT_FALSE(shipped->sdkKey.empty());
    EXPECT_FALSE(shipped->interstitial.empty());
}

TEST_F(Settings, TheSdkKeyIsNeverLoggedNorInAnError) {
    // A whole set-up and start of the networks with a good file.
    svc::AdsSettings s;
    s.accounts = accountsFile('"' + std::string(kKey) + '"');
    // No such file exists, so the fetch below also goes through the failure path and what it logs.
    s.remoteConfigUrl = (dir / "no-config.json").string();
    std::string why;
    ASSERT_TRUE(svc::configure(engine, s, &why)) << why;
    auto& mediation = engine.service<svc::MediationSdk>();
    mediation.setSdkKey(svc::accounts(engine).sdkKey);
    mediation.initialize();
    engine.service<svc::RemoteConfigService>().fetch();
    // Simulated time for the network's start to finish, which is checked next, so that its log
    // lines are part of the search.
    engine.runFor(15.0);
    EXPECT_TRUE(mediation.initialized());
    EXPECT_FALSE(sunk.empty()) << "nothing was logged: the check below proves nothing";
    EXPECT_FALSE(anyLineHas(kKey));

    // A broken file next to the key must not quote it back.
    // The parser stops inside the key: an unclosed string.
    s.accounts = write("broken.json", std::string(R"({"mediation": {"sdkKey": ")") + kKey +
                                          "\n  }}");
    EXPECT_FALSE(svc::configure(engine, s, &why));
    EXPECT_NE(why.find("broken.json"), std::string::npos) << why;
    // nlohmann::json puts the last text it read into its error message, which here is the key. The
    // reason must therefore not pass that message on unchanged.
    EXPECT_EQ(why.find(kKey), std::string::npos) << why;
}

TEST_F(Settings, AccountsReadWithoutConfigureLogNoKeyEither) {
    const auto assets = dir / "assets";
    std::filesystem::create_directories(assets);
    // A raw line break is not allowed inside a JSON string, so parsing stops within the key, as in
    // the test above.
    std::ofstream(assets / "ads_accounts.json")
        << R"({"mediation": {"sdkKey": ")" << kKey << "\n}}";
    ::setenv("SHOOTER_ASSETS_DIR", assets.c_str(), 1);
    // No configure() has run, so this call finds the accounts file by itself. The variable has to
    // be set by now and is cleared straight after, before any check can end the test.
    const auto& a = svc::accounts(engine);
    ::unsetenv("SHOOTER_ASSETS_DIR");
    // With no out-parameter for a reason, an unreadable file shows as empty accounts and a log
    // line.
    EXPECT_TRUE(a.sdkKey.empty());
    EXPECT_TRUE(engine.log().seen("Ad accounts unreadable"));
    EXPECT_FALSE(anyLineHas(kKey));
}

TEST_F(Settings, ConfigureSetsTheRunUpOrSaysWhyNot) {
    svc::AdsSettings s;
    s.behaviour = "offline";
    s.remoteConfigUrl = "file:///nowhere/config.json";
    s.fetchTimeoutSeconds = 3.0;
    std::string why;
    ASSERT_TRUE(svc::configure(engine, s, &why)) << why;
    EXPECT_TRUE(engine.service<svc::AdEngine>().behaviour().offline);
    EXPECT_EQ(engine.service<svc::RemoteConfigService>().url(), s.remoteConfigUrl);

    struct Case {
        const char* name;
        svc::AdsSettings settings;
        // Text that the reason must contain: the option or the file at fault.
        const char* says;
    };
    // Each of these settings differs from the defaults in one field, so a refusal can be traced to
    // that field.
    svc::AdsSettings badAds;
    badAds.behaviour = "splendid";
    svc::AdsSettings noAccounts;
    noAccounts.accounts = dir / "absent.json";
    svc::AdsSettings noEvents;
    // The parent folder is not created, so the file cannot be opened for writing.
    noEvents.eventsFile = dir / "no-such-folder" / "events.jsonl";
    for (const auto& c : {Case{"bad behaviour", badAds, "--ads"},
                          Case{"no accounts file", noAccounts, "absent.json"},
                          Case{"events file not writable", noEvents, "events.jsonl"}}) {
        SCOPED_TRACE(c.name);
        // Cleared so that the reason of the previous case cannot satisfy the checks of this one.
        why.clear();
        EXPECT_FALSE(svc::configure(engine, c.settings, &why));
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
        EXPECT_EQ(why.find('\n'), std::string::npos) << why;
    }
}

TEST_F(Settings, AnalyticsAndAttributionWriteOneJsonLineEach) {
    const auto events = dir / "events.jsonl";
    // The temp folder outlives a run, and lines left in an old file could upset the count of three
    // below.
    std::filesystem::remove(events);
    svc::AdsSettings s;
    s.eventsFile = events;
    std::string why;
    ASSERT_TRUE(svc::configure(engine, s, &why)) << why;

    auto& analytics = engine.service<svc::Analytics>();
    // The quotes and the line break in ad_source must be escaped in the file. Written raw, the
    // break would split one record over two lines.
    analytics.logEvent("ad_impression", {{"ad_platform", std::string("Vexa")},
                                         {"ad_source", std::string("Sim \"A\"\n")},
                                         {"value", 0.015}});
    analytics.logEvent("level_start");
    engine.service<svc::Attribution>().reportAdRevenue(
        {"SimNetworkA", svc::Attribution::kMediationVexa, 0.015, "USD", {{"ad_type", "INTER"}}});
    EXPECT_EQ(analytics.events().size(), 2u);
    EXPECT_EQ(engine.service<svc::Attribution>().reports().size(), 1u);

    // The engine is still alive, so this works only if each line has reached the file by the time
    // its call returns.
    std::ifstream in(events);
    // ordered_json keeps the keys in file order, where plain nlohmann::json would sort them and
    // hide a change of order.
    std::vector<nlohmann::ordered_json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
    // Stops the test here if a line is missing, as the checks below index up to lines[2].
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["kind"], "analytics");
    EXPECT_EQ(lines[0]["event"], "ad_impression");
    std::vector<std::string> order;
    for (const auto& [k, v] : lines[0]["params"].items()) order.push_back(k);
    EXPECT_EQ(order, (std::vector<std::string>{"ad_platform", "ad_source", "value"}));
    EXPECT_EQ(lines[0]["params"]["ad_source"], "Sim \"A\"\n");
    EXPECT_DOUBLE_EQ(lines[0]["params"]["value"].get<double>(), 0.015);
    EXPECT_TRUE(lines[1]["params"].empty());
    EXPECT_EQ(lines[2]["kind"], "attribution");
    EXPECT_EQ(lines[2]["mediationNetwork"], "vexa_mediation");
    EXPECT_DOUBLE_EQ(lines[2]["revenue"].get<double>(), 0.015);
    EXPECT_EQ(lines[2]["params"]["ad_type"], "INTER");
}

TEST_F(Settings, ConsentReachesBothNetworks) {
    auto& consent = engine.service<svc::Consent>();
    EXPECT_FALSE(consent.reported());
    // Refusing after agreeing must get through too. reported() stays true for a refusal, which
    // sets it apart from a player who was not asked.
    for (const bool given : {true, false}) {
        consent.report(given);
        EXPECT_TRUE(consent.reported());
        EXPECT_EQ(engine.service<svc::MediationSdk>().hasUserConsent(), given);
        EXPECT_EQ(engine.service<svc::SecondNetworkSdk>().consent(), given);
    }
}

}  // namespace
