#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "child_run.h"

namespace {

namespace fs = std::filesystem;

// Plays whole mission levels through the runner, as a newcomer would from the command line.
class MissionRunner : public childrun::Fixture {
protected:
    MissionRunner() : Fixture("mission") {}

    struct Out {
        int status;
        std::string text;  // standard error, then standard output with the summary last
    };
    Out run(const std::string& args) const {
        const auto r = Fixture::run(args);
        return {r.status, r.err + r.out};
    }
    static nlohmann::json summary(const std::string& text) { return childrun::summary(text); }
    std::string store() const { return "--store '" + (dir_ / "game.prefs").string() + "'"; }
};

TEST_F(MissionRunner, FreshStoreWinsTheFirstLevelAndKeepsWhatItPaid) {
    const auto r = run("play --mode 0 --level 0 --seed 1 --summary json --quiet " + store());
    ASSERT_EQ(r.status, 0) << r.text;
    const auto j = summary(r.text);
    ASSERT_EQ(j["runs"].size(), 1u);
    const auto& level = j["runs"][0];
    EXPECT_EQ(level["result"], "victory");
    EXPECT_GE(level["kills"].get<int>(), 3);
    const int paid = level["cashPaid"];
    // On top: 100 for each cash bundle walked over, at most the three of the first map.
    const int earned = 1000 + 150 * level["headShots"].get<int>() + 100 * level["kills"].get<int>();
    EXPECT_EQ((paid - earned) % 100, 0) << paid;
    EXPECT_GE(paid - earned, 0);
    EXPECT_LE(paid - earned, 300);
    EXPECT_EQ(j["cash"], 500 + paid);
    EXPECT_EQ(run("prefs get CASH " + store()).text, std::to_string(500 + paid) + "\n");
    EXPECT_EQ(run("prefs get Map1LevelUnlock " + store()).text, "1\n");
}

TEST_F(MissionRunner, SessionsPlayLevelsInARowAndAStandingPlayerLoses) {
    const auto five = summary(run("play --mode 2 --sessions 5 --summary json --quiet " + store()).text);
    ASSERT_EQ(five["runs"].size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(five["runs"][i]["level"], i);
        EXPECT_EQ(five["runs"][i]["result"], "victory") << "level " << i;
    }
    EXPECT_EQ(five["scenes"], nlohmann::json::array({4, 4, 4, 4, 4}));

    // Automatic fire off: with it on, the gun fires by itself at a soldier crossing the sights.
    const auto idle = summary(
        run("play --mode 1 --skill 0 --set AUTO_SHOOT=0 --summary json --quiet --store :memory:").text);
    ASSERT_EQ(idle["runs"].size(), 1u);
    EXPECT_EQ(idle["runs"][0]["result"], "defeat");
    EXPECT_EQ(idle["runs"][0]["kills"], 0);
    EXPECT_EQ(idle["runs"][0]["cashPaid"], 0) << "a defeat pays pickups, head shots and kills only";
    EXPECT_EQ(idle["cash"], 500);
}

// The automatic player at its default skill wins at least 9 of the first 10 levels of each map.
class FirstTenLevels : public MissionRunner, public ::testing::WithParamInterface<int> {};

TEST_P(FirstTenLevels, AreWonByTheAutomaticPlayer) {
    const int mode = GetParam();
    const auto j = summary(run("play --mode " + std::to_string(mode) +
                               " --sessions 10 --max-sim-seconds 5000 --summary json --quiet --store :memory:")
                               .text);
    ASSERT_EQ(j["runs"].size(), 10u);
    int wins = 0;
    for (const auto& level : j["runs"]) wins += level["result"] == "victory";
    EXPECT_GE(wins, 9);
}
INSTANTIATE_TEST_SUITE_P(EveryMap, FirstTenLevels, ::testing::Values(0, 1, 2, 3));

TEST_F(MissionRunner, SameSeedPlaysTheSameLevelIdentically) {
    const std::string args = "play --mode 3 --level 2 --seed 11 --summary json --store :memory:";
    const auto strip = [](const std::string& text) {
        auto j = summary(text);
        for (const char* wall : {"wallSeconds", "speedup", "peakRssMb"}) j.erase(wall);
        const auto last = text.rfind('\n', text.find_last_not_of('\n'));
        return text.substr(0, last == std::string::npos ? 0 : last) + j.dump();
    };
    const auto a = run(args), b = run(args);
    ASSERT_EQ(a.status, 0);
    EXPECT_EQ(strip(a.text), strip(b.text));
    const auto other = run("play --mode 3 --level 2 --seed 12 --summary json --store :memory:");
    EXPECT_NE(summary(a.text)["frames"], summary(other.text)["frames"])
        << "another seed plays another fight";
}

}  // namespace

// Aim assist helps the thumb: with it off the same ten fights land fewer of their shots. The
// fire button (not automatic fire, which only fires on target) and a less steady hand show it.
TEST_F(MissionRunner, AimAssistOffLandsFewerShotsOverTenSeeds) {
    const auto hitsPerShot = [this](int aimAssist) {
        int hits = 0, shots = 0;
        for (int seed = 1; seed <= 10; ++seed) {
            const auto j = summary(run("play --mode 1 --level 3 --skill 0.7 --seed " +
                                       std::to_string(seed) + " --set AUTO_SHOOT=0 --set AIM_ASSIST=" +
                                       std::to_string(aimAssist) + " --summary json --quiet --store :memory:")
                                       .text);
            const auto& level = j["runs"].at(0);
            hits += level["hits"].get<int>();
            shots += level["shots"].get<int>();
        }
        EXPECT_GT(shots, 0);
        return static_cast<double>(hits) / std::max(shots, 1);
    };
    const double on = hitsPerShot(1), off = hitsPerShot(0);
    EXPECT_GT(on, off * 1.05) << "on " << on << ", off " << off;
}
