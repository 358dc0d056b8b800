/*
 * Drives the command-line program as a child process and judges it from outside, by exit status,
 * output, error text, store file and trace. Separate runs share nothing but the store file, so a
 * value read by a later command proves that an earlier one saved it; tests that need no such
 * carry-over use the in-memory store. Status 0 means done, 1 an absent key or a failed
 * expectation, and 2 arguments or a script that could not be accepted.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "child_run.h"

namespace {

namespace fs = std::filesystem;
using childrun::lastLine;

class Runner : public childrun::Fixture {
protected:
    Runner() : Fixture("runner") {}
    std::string store() const { return (dir_ / "game.prefs").string(); }
};

TEST_F(Runner, PrefsSetGetListDeleteOnARealStoreFile) {
    const std::string s = " --store '" + store() + "'";
    EXPECT_EQ(run("prefs set CASH int 700" + s).status, 0);
    EXPECT_EQ(run("prefs set SENSITIVITY float 1.5" + s).status, 0);
    EXPECT_EQ(run("prefs set player_name text 'Cpt Price'" + s).status, 0);
    auto get = run("prefs get CASH" + s);
    EXPECT_EQ(get.status, 0);
    EXPECT_EQ(get.out, "700\n");
    EXPECT_EQ(run("prefs list" + s).out,
              "CASH\tint\t700\nSENSITIVITY\tfloat\t1.5\nplayer_name\ttext\tCpt Price\n");
    EXPECT_EQ(run("prefs delete CASH" + s).status, 0);
    auto absent = run("prefs get CASH" + s);
    // Absence has its own status and prints nothing, so a caller can tell it from a stored empty
    // text and from the status 2 of a bad value.
    EXPECT_EQ(absent.status, 1);
    EXPECT_EQ(absent.out, "");
    auto bad = run("prefs set CASH int seven" + s);
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("seven"), std::string::npos);
}

TEST_F(Runner, PlayEndsWithAJsonSummaryAndPaysTheFirstRunBalances) {
    auto r = run("play --mode 0 --max-sim-seconds 5 --summary json --quiet --store '" + store() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(lastLine(r.out));
    // No seed was given, so 1 is the default.
    EXPECT_EQ(j["seed"], 1);
    EXPECT_EQ(j["scenes"], nlohmann::json::array({2}));
    ASSERT_EQ(j["runs"].size(), 1u);
    // The five-second limit stops the mission before it is won or lost.
    EXPECT_EQ(j["runs"][0]["result"], "unfinished");
    EXPECT_EQ(j["cash"], 500);
    EXPECT_EQ(j["crystals"], 5);
    // Five simulated seconds at 60 frames each make 300, however fast the host runs them.
    EXPECT_EQ(j["frames"], 300);
    EXPECT_DOUBLE_EQ(j["simSeconds"].get<double>(), 5.0);
    for (const char* field : {"ads", "wallSeconds", "speedup", "peakRssMb"})
        EXPECT_TRUE(j.contains(field)) << field;
}

TEST_F(Runner, SameSeedSameLogAndSummary) {
    // Cuts the summary off the log and puts it back without its clock fields. For "log\n{...}\n"
    // that is 10 characters less 5 for the summary and 1 for the final newline, which leaves
    // "log\n".
    const auto strip = [](const std::string& out) {
        auto j = nlohmann::json::parse(lastLine(out));
        for (const char* wall : {"wallSeconds", "speedup", "peakRssMb"}) j.erase(wall);
        return out.substr(0, out.size() - lastLine(out).size() - 1) + j.dump();
    };
    // The in-memory store keeps the first run from leaving anything to the second, and without
    // --quiet the game's log is compared as well.
    const std::string args = "play --mode 0 --max-sim-seconds 3 --seed 7 --summary json --store :memory:";
    const auto a = run(args), b = run(args);
    ASSERT_EQ(a.status, 0);
    EXPECT_EQ(strip(a.out), strip(b.out));
    EXPECT_NE(a.out.find("Updating UI..."), std::string::npos) << "game log lines are printed";
}

TEST_F(Runner, BadArgumentsAndBadScriptsExitTwoWithOneLine) {
    const auto bad = file("bad.script", "load 1\nwait frames 1\nfly to the moon\n");
    const std::string cases[] = {
        "play --mode 9", "play --skill 2", "play --summary xml", "play --screen 0x10",
        "play --set NOEQUALS", "play --frobnicate", "run '" + bad.string() + "'",
        "run '" + (dir_ / "missing.script").string() + "'", "prefs get",
    };
    for (const auto& args : cases) {
        const auto r = run(args + " --store :memory:");
        EXPECT_EQ(r.status, 2) << args << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
    }
    EXPECT_NE(run("run '" + bad.string() + "' --store :memory:").err.find("bad.script:3"),
              std::string::npos);
}

TEST_F(Runner, FailedExpectationNamesTheLineAndWhatWasFound) {
    // The first three lines pass, which shows that a run stops at the failing line and reports
    // that one, along with the text it really found.
    const auto script = file("expect.script",
                             "load MainMenu\nwait frames 2\nexpect pref CASH 500\n"
                             "expect text Canvas/Cash 999\n");
    const auto r = run("run '" + script.string() + "' --quiet --store :memory:");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("expect.script:4"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("found \"500\""), std::string::npos) << r.err;
}

TEST_F(Runner, DamagedStoreIsSetAsideAndTheGameStartsFresh) {
    // The filler stands where the program expects its store, so the first run has to deal with it
    // before it can play.
    file("game.prefs", std::string(4096, 'x'));
    auto r = run("play --mode 0 --max-sim-seconds 1 --summary json --store '" + store() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(lastLine(r.out))["cash"], 500);
    int asides = 0;
    for (const auto& entry : fs::directory_iterator(dir_))
        if (entry.path().filename().string().find("damaged") != std::string::npos) ++asides;
    // Exactly one: the damaged file is kept under another name, not deleted and not copied twice.
    EXPECT_EQ(asides, 1);
    EXPECT_EQ(run("prefs get CASH --store '" + store() + "'").out, "500\n");
}

TEST_F(Runner, SetSeedsTheStoreAndTraceWritesOneLinePerFrame) {
    const fs::path trace = dir_ / "trace.jsonl";
    auto r = run("play --mode 0 --max-sim-seconds 1 --quiet --summary json --set CASH=900 --set SENSITIVITY=2.5 "
                 "--trace '" + trace.string() + "' --store '" + store() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    // The given amount survives the start of the game instead of being replaced by the usual 500.
    EXPECT_EQ(nlohmann::json::parse(lastLine(r.out))["cash"], 900);
    std::ifstream in(trace);
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        const auto j = nlohmann::json::parse(line);
        // Counting along with the lines checks that frames start at 1 and leave no gaps or
        // repeats.
        EXPECT_EQ(j["frame"], ++lines);
        EXPECT_EQ(j["scene"], 2);
    }
    EXPECT_EQ(lines, 60);
    EXPECT_EQ(run("prefs get SENSITIVITY --store '" + store() + "'").out, "2.5\n");
}

TEST_F(Runner, TraceShowsTheAdBreakMutedAndTheNextLevelHeard) {
    const fs::path trace = dir_ / "trace.jsonl";
    // A store past its first run, with the music switched off.
    const auto r = run("play --mode 0 --sessions 2 --seed 1 --quiet --set CASH=500 --set MUSIC=1 "
                       "--trace '" + trace.string() + "' --store '" + store() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in(trace);
    std::string line;
    // The counter moves only after a break has been seen, because && skips its right side until
    // then. The first frame after the break makes it 1 and goes unchecked; from 2 on, full volume
    // is required.
    int breakFrames = 0, afterBreak = 0;
    while (std::getline(in, line)) {
        const auto j = nlohmann::json::parse(line);
        const auto& audio = j["audio"];
        // A stored 1 for MUSIC means off. The switch stays the same through the break, which
        // changes only the volume.
        EXPECT_EQ(audio["music"], false);
        EXPECT_EQ(audio["effects"], true);
        EXPECT_EQ(audio["paused"], false);
        const auto& panels = j["panels"];
        if (std::find(panels.begin(), panels.end(), "AdBreak") != panels.end()) {
            ++breakFrames;
            EXPECT_EQ(audio["volume"], 0.0) << "frame " << j["frame"];
        } else if (breakFrames > 0 && ++afterBreak > 1) {
            // The next level is loaded at the end of a frame; its first traced frame ends
            // before its components start.
            EXPECT_EQ(audio["volume"], 1.0) << "frame " << j["frame"];
        }
    }
    // Without these two counts a trace with no break, or one ending in it, would pass without the
    // volume ever being checked.
    EXPECT_GT(breakFrames, 0);
    EXPECT_GT(afterBreak, 60) << "the second level was traced";
}

}  // namespace
