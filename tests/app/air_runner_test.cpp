// The air-combat game through the runner: a mission flown by the automatic pilot, a session
// from its menu, its own store, and the balance report over its missions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "aircombat/ZorvEvents.h"
#include "aircombat/hud/Zorv_InGameUiController.h"
#include "app/script.h"
#include "app/session.h"
#include "app/summary.h"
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

// At a fine frame time the pilot's taps come faster than a mission loads: one mission, once.
TEST_F(AirRunner, AMissionTappedWhileItLoadsIsLoadedOnce) {
    const auto j = play("--seed 2 --frame-time 0.005");
    ASSERT_EQ(j["runs"].size(), 1u) << j.dump();
    const auto& scenes = j["scenes"];
    EXPECT_EQ(std::count(scenes.begin(), scenes.end(), 1), 1) << j.dump();
}

TEST_F(AirRunner, TheTwoGamesKeepToTheirOwnStores) {
    const std::string env = "SHOOTER_DATA_DIR='" + dir_.string() + "'";
    ASSERT_EQ(run("play --game aircombat --level 1 --seed 2 --quiet --set Infocount=6", env).status, 0);
    ASSERT_EQ(run("play --mode 0 --max-sim-seconds 20 --quiet", env).status, 0);
    // prefs finds each game's store in the data folder by itself.
    const std::string air = run("prefs list --game aircombat", env).out, shooter = run("prefs list", env).out;
    EXPECT_NE(air.find("TotalCurrency"), std::string::npos) << air;
    EXPECT_NE(air.find("Infocount\tint\t6"), std::string::npos) << air;
    EXPECT_EQ(air.find("CASH"), std::string::npos) << "a seeded value brings none of the shooter's keys: " << air;
    EXPECT_NE(shooter.find("CASH"), std::string::npos) << shooter;
    EXPECT_EQ(shooter.find("TotalCurrency"), std::string::npos) << shooter;
    EXPECT_EQ(run("prefs set BestScore int 42 --game aircombat", env).status, 0);
    EXPECT_EQ(run("prefs get BestScore --game aircombat", env).out, "42\n");
    EXPECT_EQ(run("prefs get BestScore", env).status, 1) << "not in the shooter's store";
    EXPECT_EQ(run("prefs delete BestScore --game aircombat", env).status, 0);
    EXPECT_EQ(run("prefs get BestScore --game aircombat", env).status, 1);
    EXPECT_EQ(run("prefs list --game tetris", env).status, 2);
}

// Four days from the menu, a day apart: the bonus pays days 1 to 3 (10, 20, 30 coins), one
// claim a calendar day, and on the fourth the screen has no slot left to open.
TEST_F(AirRunner, DaysApartTheDailyBonusPaysAcrossThem) {
    const auto j = play("--days 4 --now 2026-03-01T10:00:00Z --seed 2 --set Infocount=6");
    EXPECT_EQ(j["days"], 4);
    EXPECT_EQ(j["rewards"], nlohmann::json::parse(R"(["day 1: 10 coins", "day 2: 20 coins", "day 3: 30 coins"])"));
    ASSERT_EQ(j["runs"].size(), 4u) << "a mission a day: " << j.dump();
    EXPECT_EQ(std::count(j["scenes"].begin(), j["scenes"].end(), 0), 8) << "each day opens the menu and comes home";
    EXPECT_EQ(stored("AlreadyGivenDayCount"), 3);
    // Days of the year 60 to 62 were paid; the fourth day's is not.
    for (const char* day : {"60", "61", "62"})
        EXPECT_EQ(run("prefs get " + std::string(day) + " --store '" + store() + "'").out, "Awarded\n") << day;
    EXPECT_EQ(run("prefs get 63 --store '" + store() + "'").status, 1);
    // The wallet: the bonuses and what the missions paid, less what the shop sold.
    int wallet = 60;
    for (const auto& r : j["runs"]) wallet += r["cashPaid"].get<int>();
    for (const auto& p : j["purchases"]) {
        const std::string what = p;
        wallet -= std::stoi(what.substr(what.find(" for ") + 5));
    }
    EXPECT_EQ(j["totalCurrency"], wallet) << j.dump();
    EXPECT_EQ(stored("TotalCurrency"), wallet);
}

// A script runs on the calendar --now gives it: the bonus of a day already paid is skipped.
TEST_F(AirRunner, AScriptRunsOnTheCalendarOfNow) {
    const auto script = file("bonus.script",
                             "set 359 text Awarded\nload MainMenu\nwait 1\nexpect active Canvas/MainMenu\n");
    const auto on = [&](const char* now) {
        return run("run '" + script.string() + "' --game aircombat --quiet --store :memory: --now " + now);
    };
    EXPECT_EQ(on("2026-12-25").status, 0) << "day 359 was paid";
    const auto next = on("2026-12-26");
    EXPECT_EQ(next.status, 1);
    EXPECT_NE(next.err.find("expected Canvas/MainMenu active, found inactive"), std::string::npos) << next.err;
}

// The band the aircraft flies in, read off the trace of a climb flat out and a way back down
// over the sea: the ceiling and the floor are met exactly, and the ground is never touched.
TEST_F(AirRunner, TheAircraftKeepsToItsAltitudeBand) {
    const auto script = file("band.script",
                             "set Infocount int 6\nload Level01\nwait 0.5\ntilt 0 -0.75\n"
                             "tap CalibrationCanvas/Panel/70\ntap CalibrationCanvas/Panel/Start\nwait 7\n"
                             "tilt 0 -0.6\nhold stick 0 1 20\nhold stick 0 -1 20\n");
    const auto trace = dir_ / "band.jsonl";
    const auto r = run("run '" + script.string() + "' --game aircombat --quiet --summary json --store :memory: --trace '" +
                       trace.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(childrun::summary(r.out)["runs"][0]["hitsTaken"], 0);
    double low = 1e9, high = -1e9;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const double y = nlohmann::json::parse(line)["air"]["aircraft"]["position"][1];
        low = std::min(low, y);
        high = std::max(high, y);
    }
    EXPECT_EQ(high, 350.0);
    EXPECT_EQ(low, 15.0);
}


TEST_F(AirRunner, BadMissionsAreRefused) {
    for (const char* args : {"play --game aircombat --level 0", "play --game aircombat --level 16",
                             "play --game aircombat --level 3 --timed", "play --game aircombat --level 3 --days 2",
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

namespace {

// A mission played in this process by script, with the HUD's counters reached from the test.
class AirRecords : public ::testing::Test {
protected:
    AirRecords() {
        runner::Options o;
        o.game = "aircombat";
        o.store = ":memory:";
        o.quiet = true;
        o.frameTime = 1.0 / 30.0;
        session = std::make_unique<runner::Session>(o);
    }
    void play(const std::string& script) {
        ASSERT_EQ(runner::Script::parse(script, "test", "aircombat").run(*session), "");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) session->frame();
    }
    // What the HUD counts once the result is up: a round still in flight that lands late.
    static void countOnTheHud(int coins, int score) {
        Zorv_InGameUiController* hud = Zorv_InGameUiController::Static.get();
        ASSERT_NE(hud, nullptr);
        hud->Coins += coins;
        hud->IngameScoreCount += score;
    }
    int stored(std::string_view key) { return session->engine().prefs().getInt(key, -1); }

    // A mission from its load to the HUD, past the tutorial card, flying level.
    static std::string start(const char* mission) {
        return std::string("set Infocount int 6\nload ") + mission +
               "\ntilt 0 -0.75\nwait 0.5\ntap CalibrationCanvas/Panel/70\n"
               "tap CalibrationCanvas/Panel/Start\nwait 7\nexpect active HudCanvas/Hud\n";
    }
    std::unique_ptr<runner::Session> session;
};

// Won: the record has what the score card saved and the wallet got, not what the HUD counts
// after the tap.
TEST_F(AirRecords, AWonMissionsCoinsAreTheScoreCardsAndTheWalletsGain) {
    play(start("Level06") + "hold stick 0 1 14.5\n");
    // Three coin hits and two score hits before the result: 300 coins, 200 points.
    for (int i = 0; i < 3; ++i) ZorvEvents::AddCoins.emit(std::int32_t{1});
    for (int i = 0; i < 2; ++i) ZorvEvents::AddScore.emit(std::int32_t{1});
    play("tilt 0.5 -0.75\nwait 2\ntilt 0 -0.75\nhold stick 0 1 12\nwait 1\ntap HudCanvas/MissionComplete/TapToContinue\n"
         "expect active HudCanvas/LevelFinish\n");
    countOnTheHud(700, 2100);
    frames(150);  // the card counts up and pays
    ASSERT_EQ(stored("Level06"), 1) << "the card paid";
    const runner::RunRecord& run = session->runs().back();
    EXPECT_EQ(run.result, "victory");
    EXPECT_EQ(run.coins, 300);
    EXPECT_EQ(run.score, 200);
    EXPECT_EQ(run.cashPaid, 300);
    EXPECT_EQ(stored("TotalCurrency"), 300);
    const std::string text = runner::toText(session->summary());
    EXPECT_NE(text.find("victory, destroyed 0, score 200, coins 300, stars"), std::string::npos) << text;
    EXPECT_EQ(text.find("paid"), std::string::npos) << "the wallet got the coins: " << text;
}

// Lost: the game-over panel saved the coins, and nothing reached the wallet.
TEST_F(AirRecords, ALostMissionSavedItsCoinsAndPaidNothing) {
    play(start("Level01"));
    ZorvEvents::AddCoins.emit(std::int32_t{2});
    play("hold stick 0 -1 7\nwait 3\nexpect active HudCanvas/GameOver\n");
    countOnTheHud(500, 500);
    frames(60);
    const runner::RunRecord& run = session->runs().back();
    EXPECT_EQ(run.result, "defeat");
    EXPECT_EQ(run.coins, 200);
    EXPECT_EQ(run.score, 0);
    EXPECT_EQ(run.cashPaid, 0);
    const std::string text = runner::toText(session->summary());
    EXPECT_NE(text.find("defeat, destroyed 0, score 0, coins 200 (paid 0), stars 0"), std::string::npos) << text;
}

}  // namespace
