// The air-combat game through the runner: a mission flown by the automatic pilot, a session
// from its menu, its own store, and the balance report over its missions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "child_run.h"

namespace {

// Each test runs the program as a child process with a store inside the fixture's own folder, so
// coins and completed missions never come from the player's real store.
class AirRunner : public childrun::Fixture {
protected:
    AirRunner() : Fixture("air") {}
    std::string store() const { return (dir_ / "air.prefs").string(); }
    // Returns the parsed summary of one run. EXPECT does not stop a run that failed, but its error
    // text is in the message; an ASSERT could not be used in a function that returns a value.
    nlohmann::json play(const std::string& args) const {
        const auto r = run("play --game aircombat " + args + " --summary json --quiet --store '" + store() + "'");
        EXPECT_EQ(r.status, 0) << r.err;
        return childrun::summary(r.out);
    }
    // A key that cannot be read gives -1, which no check here expects, so a missing value fails
    // the comparison.
    int stored(const std::string& key) const {
        const auto r = run("prefs get " + key + " --store '" + store() + "'");
        return r.status == 0 ? std::stoi(r.out) : -1;
    }
};

TEST_F(AirRunner, MissionOneIsFlownToItsScoreCardAndItsCoinsReachTheWallet) {
    const auto j = play("--level 1 --seed 2");
    ASSERT_EQ(j["runs"].size(), 1u) << j.dump();
    const auto& m = j["runs"][0];
    EXPECT_EQ(m["level"], 1);
    EXPECT_EQ(m["objective"], "kill 6 Enemies");
    EXPECT_EQ(m["result"], "victory") << m.dump();
    EXPECT_GE(m["kills"].get<int>(), 6);
    EXPECT_GE(m["shots"].get<int>(), m["kills"].get<int>()) << "every kill took a shot at least";
    EXPECT_GT(m["score"].get<int>(), 0);
    EXPECT_GE(m["stars"].get<int>(), 1);
    const int coins = m["coins"];
    EXPECT_GT(coins, 0);
    // The store started empty and a run with --level pays no daily bonus, so the wallet holds the
    // mission's coins and nothing more.
    EXPECT_EQ(j["totalCurrency"], coins);
    EXPECT_EQ(stored("TotalCurrency"), coins);
    EXPECT_EQ(stored("Level01"), 1) << "the mission is marked completed";
    // The same seed flies the same mission.
    std::filesystem::remove(store());
    // The store was removed first, so the second flight starts without the coins and the completed
    // mission of the first.
    const auto again = play("--level 1 --seed 2");
    EXPECT_EQ(again["runs"][0]["score"], m["score"]);
    EXPECT_EQ(again["runs"][0]["seconds"], m["seconds"]);
}

TEST_F(AirRunner, TheTraceFollowsTheAircraftAndWhatItDestroyed) {
    const auto trace = dir_ / "air.jsonl";
    play("--level 1 --seed 2 --trace '" + trace.string() + "' --trace-every 30");
    std::ifstream in(trace);
    std::string line;
    int lines = 0, alive = 0, destroyed = 0;
    while (std::getline(in, line)) {
        const auto j = nlohmann::json::parse(line);
        ++lines;
        ASSERT_TRUE(j.contains("air")) << line;
        const auto& air = j["air"];
        // Mission 0 until it is over, Ended (15) after.
        EXPECT_TRUE(air["mission"] == 0 || air["mission"] == 15) << line;
        // The aircraft may be null in a line, so that is tested before its state is read.
        if (!air["aircraft"].is_null() && air["aircraft"]["state"] == 1) ++alive;
        // Keeps the highest count seen, which must come to the six kills the mission asks for.
        destroyed = std::max(destroyed, air["destroyed"].get<int>());
    }
    EXPECT_GT(lines, 30);
    EXPECT_GT(alive, 20) << "flown for most of the mission";
    EXPECT_EQ(destroyed, 6);
}

TEST_F(AirRunner, FromTheMenuTheBonusAMissionAndHome) {
    // With no --level the run starts at the menu, on an empty store, so the first mission is the
    // one not yet completed.
    const auto j = play("--seed 2");
    const auto& scenes = j["scenes"];
    ASSERT_GE(scenes.size(), 3u) << j.dump();
    EXPECT_EQ(scenes[0], 0) << "the menu first";
    EXPECT_EQ(scenes[1], 1) << "then the first mission not completed";
    EXPECT_EQ(scenes.back(), 0) << "and home";
    ASSERT_EQ(j["runs"].size(), 1u);
    EXPECT_EQ(j["runs"][0]["result"], "victory") << j.dump();
    // The first day's bonus (10) and the mission's coins.
    EXPECT_EQ(j["totalCurrency"], 10 + j["runs"][0]["coins"].get<int>());
}

TEST_F(AirRunner, TheTwoGamesKeepToTheirOwnStores) {
    // Both games get the same folder and no --store, so only their default file names keep them
    // apart.
    const std::string env = "SHOOTER_DATA_DIR='" + dir_.string() + "'";
    ASSERT_EQ(run("play --game aircombat --level 1 --seed 2 --quiet", env).status, 0);
    ASSERT_EQ(run("play --mode 0 --max-sim-seconds 20 --quiet", env).status, 0);
    const auto keys = [&](const std::string& file) {
        return run("prefs list --store '" + (dir_ / file).string() + "'").out;
    };
    const std::string air = keys("aircombat.prefs"), shooter = keys("shooter.prefs");
    EXPECT_NE(air.find("TotalCurrency"), std::string::npos) << air;
    EXPECT_EQ(air.find("CASH"), std::string::npos) << air;
    EXPECT_NE(shooter.find("CASH"), std::string::npos) << shooter;
    EXPECT_EQ(shooter.find("TotalCurrency"), std::string::npos) << shooter;
}

TEST_F(AirRunner, BadMissionsAreRefused) {
    // Missions are numbered 1 to 15: 0 and 16 lie just outside, and the range 0-2 starts below the
    // first. The store is kept in memory, so a refused run leaves no file.
    for (const char* args : {"play --game aircombat --level 0", "play --game aircombat --level 16",
                             "play --game aircombat --level 3 --timed",
                             "balance --game aircombat --levels 0-2"}) {
        const auto r = run(std::string(args) + " --store :memory:");
        EXPECT_EQ(r.status, 2) << args << r.err;
        EXPECT_FALSE(r.err.empty()) << args;
    }
}

TEST_F(AirRunner, TheBalanceReportPlaysTheMissionsAsked) {
    // Two missions by two seeds make the four runs of the last line.
    const auto r = run("balance --game aircombat --levels 1,2 --seeds 1-2 --jobs 2");
    ASSERT_EQ(r.status, 0) << r.err;
    // The columns are mode, mission and wins of runs. Mission 1 must be won on both seeds, while
    // mission 2 only needs its row.
    EXPECT_NE(r.out.find("   0     1    2/2"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("   0     2"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("4 runs"), std::string::npos) << r.out;
}

}  // namespace

// The pilot at full skill wins every mission on most seeds: the maps leave each a way through
// (the guns far enough apart to be fought one by one, missiles enough for a miss a target).
TEST_F(AirRunner, ThePilotWinsEveryMissionOnMostSeeds) {
    const auto r = run("balance --game aircombat --levels 1-15 --seeds 1-3");
    ASSERT_EQ(r.status, 0) << r.err;
    int rows = 0;
    std::istringstream table(r.out);
    for (std::string line; std::getline(table, line);) {
        int mode = -1, level = 0, wins = 0, runs = 0;
        // Only a mission's row starts with two numbers and a pair such as 3/3; the header and the
        // closing line match fewer than four fields and are passed over.
        if (std::sscanf(line.c_str(), "%d %d %d/%d", &mode, &level, &wins, &runs) != 4) continue;
        ++rows;
        // Two of the three seeds.
        EXPECT_GE(wins, 2) << "mission " << level << " won " << wins << " of " << runs << "\n" << r.out;
    }
    // Needed because a row that no longer parsed would be skipped without a word and its wins
    // never checked.
    EXPECT_EQ(rows, 15) << r.out;
}
