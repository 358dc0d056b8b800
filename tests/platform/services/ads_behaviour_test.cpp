/*
 * Checks the ad server's behaviour settings from two sides: what a named preset does to a long run
 * of rewarded videos, and how settings are read from JSON text or a file. The preset test plays
 * four presets, each on a fresh engine with a fixed seed, and compares the counts gathered by a
 * listener. The parsing tests check that given fields override the preset beneath them, and that
 * refused input gives an empty result plus a short reason through the out-parameter.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/platform/services/services_fixture.h"

namespace {

using svc::AdEvent;
using svc::AdFormat;
using svc::AdsBehaviour;

// Loads and shows the rewarded video many times under a preset and counts what happened.
struct Tally {
    // loaded and failed count answers to load(), shown and rewarded count what followed from
    // show().
    int loaded = 0, failed = 0, shown = 0, rewarded = 0;
    // Overwritten by each failure, so after the run it holds the code of the last one.
    std::string lastError;
};
Tally playPreset(const std::string& name) {
    // A fresh engine per call keeps ads, clock and random state of one preset out of the next.
    eng::Engine engine;
    engine.log().setSink(eng::Log::silent());
    auto& server = engine.service<svc::AdEngine>();
    auto behaviour = AdsBehaviour::preset(name);
    EXPECT_TRUE(behaviour) << name;
    // EXPECT_TRUE reports an unknown name but carries on, so this return keeps the dereference
    // below from running on an empty optional.
    if (!behaviour) return {};
    server.setBehaviour(*behaviour);
    // The fixed seed repeats the same draws on each run, which lets the tests compare the counts
    // with plain thresholds.
    server.reseed(7);
    Tally t;
    const auto listener = [&t](const AdEvent& e) {
        t.loaded += e.kind == AdEvent::Loaded;
        t.shown += e.kind == AdEvent::Displayed;
        t.rewarded += e.kind == AdEvent::Reward;
        if (e.kind == AdEvent::LoadFailed) {
            ++t.failed;
            t.lastError = e.errorCode;
        }
    };
    // Each round gives the load 10 simulated seconds to answer, then 20 more for a shown video to
    // finish before the next load.
    for (int i = 0; i < 200; ++i) {
        server.load("NetA", "video", AdFormat::Rewarded, listener);
        engine.runFor(10.0);
        if (server.isReady("video")) server.show("video");
        engine.runFor(20.0);
    }
    return t;
}

TEST(AdsPresets, EachPresetBehavesAsNamed) {
    const Tally good = playPreset("good");
    const Tally flaky = playPreset("flaky");
    const Tally nofill = playPreset("nofill");
    const Tally offline = playPreset("offline");

    // 200 loads at 0.8 give about 160 fills, so 140 leaves room for the draws.
    EXPECT_GT(good.loaded, 140);  // fill 0.8
    EXPECT_GT(good.rewarded, 120);
    EXPECT_GT(flaky.failed, good.failed * 2);
    EXPECT_LT(flaky.rewarded, flaky.shown) << "flaky closes some videos early";
    EXPECT_GT(flaky.rewarded, 0);
    // Exactly 200 failures from 200 loads also shows that each load was answered once. The error
    // code is what tells the two presets apart.
    for (const auto& [name, t, code] : {std::tuple{"nofill", nofill, "NoFill"},
                                        std::tuple{"offline", offline, "NoNetwork"}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(t.loaded, 0);
        EXPECT_EQ(t.shown, 0);
        EXPECT_EQ(t.rewarded, 0);
        EXPECT_EQ(t.failed, 200);
        EXPECT_EQ(t.lastError, code);
    }
    EXPECT_FALSE(AdsBehaviour::preset("great"));
}

TEST(AdsBehaviourFile, FieldsOverrideTheirPresetAndTheRestKeepsIt) {
    std::string why;
    const auto b = AdsBehaviour::parse(R"({
        "preset": "nofill",
        "errorMix": {"Timeout": 2, "NoFill": 1},
        "sources": ["OnlyOne"],
        "interstitial": {"fillRate": 0.25, "latencyMin": 1, "latencyMax": 4, "ttlSeconds": 60,
                         "revenue": 0.02, "clickRate": 0.5, "displayFailRate": 0.1,
                         "watchSeconds": 7, "earlyCloseRate": 0}
    })", &why);
    ASSERT_TRUE(b) << why;
    const auto& inter = b->policy(AdFormat::Interstitial);
    EXPECT_DOUBLE_EQ(inter.fillRate, 0.25);
    EXPECT_DOUBLE_EQ(inter.latencyMax, 4.0);
    EXPECT_DOUBLE_EQ(inter.ttlSeconds, 60.0);
    EXPECT_DOUBLE_EQ(inter.watchSeconds, 7.0);
    EXPECT_DOUBLE_EQ(b->policy(AdFormat::Rewarded).fillRate, 0.0) << "the preset's no-fill";
    EXPECT_EQ(b->sources, std::vector<std::string>{"OnlyOne"});
    // The given mix has two entries and they are the whole result: nothing from the preset's own
    // mix is added to them.
    ASSERT_EQ(b->errorMix.size(), 2u);
    EXPECT_FALSE(b->offline);

    const auto off = AdsBehaviour::parse(R"({"offline": true})", &why);
    ASSERT_TRUE(off) << why;
    EXPECT_TRUE(off->offline);
}

TEST(AdsBehaviourFile, BadInputIsRefusedWithAOneLineReason) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "ads_behaviour";
    std::filesystem::create_directories(dir);
    struct Case {
        const char* file;
        const char* text;  // nullptr: no file at all
        // Text the reason must contain, so that the user can find the faulty file, field or value.
        const char* mentions;
    };
    // Misspelt names such as "intersitial" and "fillrate" must be refused, not skipped, or a
    // typing slip would leave the preset's value in force unnoticed. In crossed.json each bound is
    // legal alone, but a minimum of 3 exceeds the maximum of 1.
    const Case cases[] = {
        {"missing.json", nullptr, "missing.json"},
        {"broken.json", "{\"interstitial\": {\"fillRate\": 0.5,\n  oops}}", "broken.json"},
        {"preset.json", R"({"preset": "great"})", "great"},
        {"type.json", R"({"rewarded": {"fillRate": "high"}})", "fillRate"},
        {"format.json", R"({"intersitial": {"fillRate": 0.1}})", "intersitial"},
        {"field.json", R"({"rewarded": {"fillrate": 0.1}})", "fillrate"},
        {"rate.json", R"({"banner": {"fillRate": 1.5}})", "fillRate"},
        {"latency.json", R"({"mrec": {"latencyMin": -1}})", "latencyMin"},
        {"crossed.json", R"({"appOpen": {"latencyMin": 3, "latencyMax": 1}})", "latencyMin"},
        {"revenue.json", R"({"rewarded": {"revenue": -0.01}})", "revenue"},
        {"weight.json", R"({"errorMix": {"NoFill": -1}})", "errorMix"},
        {"array.json", R"([1, 2])", "object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto file = dir / c.file;
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // load() reads it. The other branch removes a file that an earlier run may have left.
        if (c.text) std::ofstream(file) << c.text;
        else std::filesystem::remove(file);
        std::string why;
        EXPECT_FALSE(AdsBehaviour::load(file.string(), &why));
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(why.find('\n'), std::string::npos) << why;
        EXPECT_NE(why.find(c.mentions), std::string::npos) << why;
    }
}

TEST(AdsBehaviourFile, ReadsAPresetNameOrAFile) {
    std::string why;
    EXPECT_TRUE(AdsBehaviour::load("offline", &why)->offline);
    const auto file = std::filesystem::path(::testing::TempDir()) / "ads_good_file.json";
    // The field reverses the preset's value, so a false result shows that the file's own field was
    // applied after its preset.
    std::ofstream(file) << R"({"preset": "offline", "offline": false})";
    const auto b = AdsBehaviour::load(file.string(), &why);
    ASSERT_TRUE(b) << why;
    EXPECT_FALSE(b->offline);
}

}  // namespace
