#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/input_text.h"
#include "child_run.h"

// What the runner makes of hostile input: every bad number, path and script word is refused
// with one short line, and nothing runs past its limit.
namespace {

namespace fs = std::filesystem;

// Counts newlines, not pieces of text, so a message without its final newline counts as 0 and
// fails a check for 1.
int lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

class Input : public childrun::Fixture {
protected:
    Input() : Fixture("input") {}
    // Makes the namespace's helper callable by its short name inside the tests. It parses the last
    // line of the output, so text printed before the summary does no harm.
    static nlohmann::json summary(const std::string& out) { return childrun::summary(out); }
};

// Shell-quoted, so blanks, quotes and control bytes reach the runner as one argument.
std::string quoted(const std::string& text) {
    std::string q = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    for (const char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

TEST_F(Input, EveryNumberOptionRefusesWhatIsNotANumberInItsRange) {
    const std::vector<std::string> options = {"--mode",      "--level", "--sessions",  "--seed",
                                              "--memory-mb", "--frame-time", "--max-sim-seconds",
                                              "--skill",     "--trace-every"};
    // These cover distinct ways to go wrong: words that C's number parser accepts, overflow, hex,
    // nothing at all, trailing text, a doubled sign, an embedded newline and a value far too long
    // to echo.
    const std::vector<std::string> bad = {"nan", "-nan", "inf", "-inf", "infinity", "-1",
                                          "1e400", "99999999999999999999999", "0x3", "",
                                          "1 2", "3abc", "+-1", "1\n2", std::string(5000, '7')};
    for (const auto& option : options) {
        for (const auto& value : bad) {
            // The bad value stands before the valid limit, so when the option is --max-sim-seconds
            // itself, a good value later on the line must not rescue it.
            const auto r = run("play " + option + " " + quoted(value) + " --store :memory: --max-sim-seconds 1");
            // Dumped as JSON so that a newline or an empty value can be seen in the failure
            // message.
            const std::string what = option + " " + nlohmann::json(value).dump();
            ASSERT_FALSE(r.hung) << what;
            EXPECT_EQ(r.status, 2) << what << ": " << r.err;
            EXPECT_EQ(lines(r.err), 1) << what << ": " << r.err;
            // Holds even for the value of 5000 digits, so the echo must be cut.
            EXPECT_LT(r.err.size(), 200u) << what;
            EXPECT_EQ(r.err.find("17976931348623157"), std::string::npos) << what << ": " << r.err;
        }
    }
}

TEST_F(Input, RangesBeyondEachOptionsBoundsAreRefusedWithTheBounds) {
    struct Case {
        std::string args, reason;
    };
    // Values sit just past a bound where they can: the seed 18446744073709551616 is one more than
    // the largest accepted. The escape byte must come back as the four characters \x1b, and a
    // hundred nines as sixty followed by dots.
    const Case cases[] = {
        {"--mode 8", "--mode: expected a whole number from 0 to 7, got 8"},
        {"--level 20", "--level: expected a whole number from 0 to 19, got 20"},
        {"--level 1.5", "--level: expected a whole number from 0 to 19, got 1.5"},
        {"--sessions 0", "--sessions: expected a whole number from 1 to 1000000, got 0"},
        {"--seed 1e23", "--seed: expected a whole number from 0 to 18446744073709551615, got 1e23"},
        {"--seed 18446744073709551616", "got 18446744073709551616"},
        {"--frame-time 0", "--frame-time: expected a number from 0.0001 to 1, got 0"},
        {"--frame-time 1.5", "got 1.5"},
        {"--max-sim-seconds 0", "--max-sim-seconds: expected a number above 0 and at most 10000000, got 0"},
        {"--max-sim-seconds 1e8", "got 1e8"},
        {"--skill 1.01", "--skill: expected a number from 0 to 1, got 1.01"},
        {"--skill '\x1b[31m'", "got \\x1b[31m"},
        {"--skill " + std::string(100, '9'), "got " + std::string(60, '9') + "...\n"},
        {"--store ''", "--store: an empty path names no file"},
    };
    for (const Case& c : cases) {
        // The case's own arguments come first, so for --store and --max-sim-seconds the bad value
        // must be refused although a valid one follows.
        const auto r = run("play " + c.args + " --max-sim-seconds 1 --store :memory:");
        ASSERT_FALSE(r.hung) << c.args;
        EXPECT_EQ(r.status, 2) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(lines(r.err), 1) << c.args << ": " << r.err;
    }
}

TEST_F(Input, BoundsAndDecimalFormsAreAccepted) {
    struct Case {
        std::string args;
        std::uint64_t seed;
        int mode, frames;
    };
    // The frame counts follow from limit divided by frame time: 0.1 s at the default 60 frames a
    // second is 6, 2 s in steps of 1 s is 2, and 0.001 s in steps of 0.0001 s is 10. The last case
    // names no seed and expects the default, 1.
    const Case cases[] = {
        {"--seed 18446744073709551615 --mode 0 --max-sim-seconds 0.1", 18446744073709551615u, 0, 6},
        {"--seed 0 --mode +3 --level 19 --max-sim-seconds 0.1", 0, 3, 6},
        {"--seed 010 --mode 7 --skill 0 --frame-time 1 --max-sim-seconds 2", 10, 7, 2},
        {"--frame-time 0.0001 --mode 0 --max-sim-seconds 1e-3 --skill 1 --sessions 1000000", 1, 0, 10},
    };
    for (const Case& c : cases) {
        const auto r = run("play " + c.args + " --quiet --summary json --store :memory:");
        ASSERT_FALSE(r.hung) << c.args;
        ASSERT_EQ(r.status, 0) << c.args << ": " << r.err;
        const auto j = summary(r.out);
        // Read as unsigned 64-bit, since the first case's seed does not fit a signed integer.
        EXPECT_EQ(j["seed"].get<std::uint64_t>(), c.seed) << c.args;
        EXPECT_EQ(j["runs"][0]["mode"], c.mode) << c.args;
        EXPECT_EQ(j["frames"], c.frames) << c.args;
    }
}

// An empty path must be refused, not taken as "no path given", which could fall back to the
// default store. The data folder is pointed at an empty one of the test's own, so a file written
// there would show at the end.
TEST_F(Input, AnEmptyStorePathLeavesThePlayersOwnStoreAlone) {
    const fs::path data = dir_ / "data";
    fs::create_directories(data);
    for (const std::string command :
         {"play --store '' --max-sim-seconds 1", "prefs set CASH int 1 --store ''",
          "prefs get CASH --store ''", "prefs list --store ''"}) {
        const auto r = run(command, "SHOOTER_DATA_DIR=" + quoted(data.string()));
        EXPECT_EQ(r.status, 2) << command << ": " << r.err;
        EXPECT_NE(r.err.find("an empty path names no file"), std::string::npos) << command;
    }
    EXPECT_TRUE(fs::is_empty(data));
}

TEST_F(Input, ScriptsThatCannotBeReadAreErrors) {
    fs::create_directories(dir_ / "folder.script");
    // A folder, an empty path and a file that does not exist.
    for (const std::string& path : {(dir_ / "folder.script").string(), std::string(), (dir_ / "none").string()}) {
        const auto r = run("run " + quoted(path) + " --store :memory:");
        EXPECT_EQ(r.status, 2) << path << ": " << r.err;
        EXPECT_EQ(lines(r.err), 1) << path << ": " << r.err;
        EXPECT_EQ(r.out.find("session summary"), std::string::npos) << path << ": nothing was played";
    }
    // The message must pass on the system's reason, so that a folder is not reported as merely
    // unreadable.
    EXPECT_NE(run("run " + quoted((dir_ / "folder.script").string()) + " --store :memory:").err.find("Is a directory"),
              std::string::npos);
}

TEST_F(Input, EveryWaitAndHoldEndsAtTheRunsLimit) {
    // These are the longest forms the parser takes: 2147483647 frames and ten million seconds. One
    // more frame, or 1e8 seconds, is a script error in the next test.
    const char* commands[] = {
        "wait frames 2147483647", "wait real 10000000",   "wait 10000000",
        "hold button Fire 1e7",   "hold axis Horizontal -1 1e7", "autoplay until victory 1e7",
    };
    for (const char* command : commands) {
        const auto script = file("long.script", std::string("load 2\n") + command + "\nexpect scene 2\n");
        const auto r = run("run " + quoted(script.string()) + " --quiet --summary json --max-sim-seconds 1 --store :memory:");
        ASSERT_FALSE(r.hung) << command;
        EXPECT_EQ(r.status, 1) << command << ": " << r.err;
        EXPECT_NE(r.err.find("long.script:2: "), std::string::npos) << command << ": " << r.err;
        EXPECT_NE(r.err.find("--max-sim-seconds 1 first"), std::string::npos) << command << ": " << r.err;
        // One simulated second at 60 frames a second. The count is for the whole run, so frames
        // spent on loading come out of the same limit.
        EXPECT_EQ(summary(r.out)["frames"], 60) << command;
    }
}

TEST_F(Input, WaitsAndHoldsOutOfRangeAreScriptErrors) {
    const char* commands[] = {
        "wait real 1e12", "wait 1e8",  "wait -1", "wait nan", "wait 0x10", "wait frames 2147483648",
        "wait frames -1", "hold button Fire inf", "hold axis Horizontal 2 1", "hold axis Horizontal nan 1",
        "autoplay until victory 1e8", "skill nan",
    };
    for (const char* command : commands) {
        const auto script = file("bad.script", std::string("load 2\n") + command + "\n");
        // No time limit is given, so a wait accepted by mistake may last until the fixture's guard
        // kills the child, which the next check reports.
        const auto r = run("run " + quoted(script.string()) + " --quiet --store :memory:");
        ASSERT_FALSE(r.hung) << command;
        EXPECT_EQ(r.status, 2) << command << ": " << r.err;
        EXPECT_NE(r.err.find("bad.script:2: "), std::string::npos) << command << ": " << r.err;
        EXPECT_EQ(lines(r.err), 1) << command << ": " << r.err;
    }
}

// The air game's stick and tilt take their bounds as the other holds do, and stay its own;
// its automatic pilot has no revive to wait for.
TEST_F(Input, TheAirGamesStickAndTiltAreCheckedAndStayItsOwn) {
    // The reason is matched in part, enough to tell a value out of range from a missing one and
    // from a command used in the wrong game. The last two lines are well formed and fail because
    // of the game alone.
    const struct {
        const char* game;
        const char* line;
        const char* why;
    } cases[] = {
        {"aircombat", "hold stick 1.5 0 1", "X, Y -1..1"},
        {"aircombat", "hold stick 0 nan 1", "X, Y -1..1"},
        {"aircombat", "hold stick 0 0 -1", "SECONDS 0.."},
        {"aircombat", "hold stick 0 0", "or stick X Y SECONDS"},
        {"aircombat", "tilt 0 -1.01", "tilt needs X Y (each -1..1)"},
        {"aircombat", "tilt 0", "tilt needs X Y"},
        {"aircombat", "autoplay until revive", "an air mission has no revive offer"},
        {"shooter", "hold stick 0 0 1", "hold stick is the air game's"},
        {"shooter", "tilt 0 -0.75", "tilt is the air game's"},
    };
    for (const auto& c : cases) {
        const auto script = file("bad.script", std::string("load 1\n") + c.line + "\n");
        const auto r = run("run " + quoted(script.string()) + " --game " + c.game + " --quiet --store :memory:");
        EXPECT_EQ(r.status, 2) << c.line << ": " << r.err;
        EXPECT_NE(r.err.find(std::string("bad.script:2: ")), std::string::npos) << c.line << ": " << r.err;
        EXPECT_NE(r.err.find(c.why), std::string::npos) << c.line << ": " << r.err;
        EXPECT_EQ(lines(r.err), 1) << c.line << ": " << r.err;
    }
    // Well formed but with no stick on screen yet (the calibration is up), and a pilot that
    // meets the run's limit.
    const std::vector<std::pair<std::string, std::string>> late = {
        {"hold stick 0 1 1", "bad.script:2: hold stick: no stick on screen at HudCanvas/Hud/Controls/Stick"},
        {"autoplay until victory 1e7", "bad.script:2: autoplay: no victory yet: the run reached --max-sim-seconds 1"},
    };
    // These pass the parser and fail while being played, hence status 1 instead of 2.
    for (const auto& [line, why] : late) {
        const auto script = file("bad.script", "load 1\n" + line + "\n");
        const auto r = run("run " + quoted(script.string()) + " --game aircombat --quiet --max-sim-seconds 1 --store :memory:");
        ASSERT_FALSE(r.hung) << line;
        EXPECT_EQ(r.status, 1) << line << ": " << r.err;
        EXPECT_NE(r.err.find(why), std::string::npos) << line << ": " << r.err;
    }
}

TEST_F(Input, AnUnknownScriptWordIsEchoedShortAndEscaped) {
    // The word is over ten million bytes long, with control bytes at its end. The message must
    // stay under 200 bytes, so the word may not be echoed whole.
    const auto script = file("word.script", "load 2\n" + std::string(10 << 20, 'x') + "\x1b[2J\x07\n");
    auto r = run("run " + quoted(script.string()) + " --store :memory:");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(lines(r.err), 1) << r.err.substr(0, 200);
    EXPECT_LT(r.err.size(), 200u);
    EXPECT_NE(r.err.find("word.script:2: unknown command xxxx"), std::string::npos) << r.err;

    // Short enough to be echoed uncut, so the escaped control bytes can be seen, which the long
    // word's cut hides.
    const auto control = file("control.script", "fly\x1b[2J\x07\n");
    r = run("run " + quoted(control.string()) + " --store :memory:");
    EXPECT_NE(r.err.find("unknown command fly\\x1b[2J\\x07\n"), std::string::npos) << r.err;
}

TEST_F(Input, ATraceThatCannotBeWrittenFailsTheRun) {
    // The device opens normally and fails on writing with "no space left", so the error can
    // surface only once buffered data is flushed.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    // Past the stream's buffer the line's own write fails; a one-frame trace fails at close.
    for (const char* limit : {"2", "0.02"}) {
        const auto r = run(std::string("play --trace /dev/full --quiet --max-sim-seconds ") + limit + " --store :memory:");
        EXPECT_EQ(r.status, 1) << limit << ": " << r.err;
        EXPECT_NE(r.err.find("cannot write the trace file /dev/full: No space left on device"), std::string::npos)
            << limit << ": " << r.err;
        EXPECT_EQ(lines(r.err), 1) << limit << ": " << r.err;
    }
    // The script itself succeeds, so the status of 1 comes from the trace alone.
    const auto script = file("short.script", "load 2\nwait frames 1\n");
    const auto r = run("run " + quoted(script.string()) + " --trace /dev/full --quiet --store :memory:");
    EXPECT_EQ(r.status, 1) << r.err;
}

TEST(InputText, NumbersAreDecimalWholeAndFinite) {
    using runner::parseDecimal;
    using runner::parseFinite;
    using runner::parseUnsignedDecimal;
    EXPECT_EQ(parseDecimal("+12"), 12);
    // The lowest value has no positive counterpart in 64 bits, so reading the digits first and
    // negating afterwards would overflow.
    EXPECT_EQ(parseDecimal("-9223372036854775808"), INT64_MIN);
    for (const char* junk : {"", "+", "+-1", " 1", "1 ", "0x3", "1e3", "1.0", "9223372036854775808"})
        EXPECT_EQ(parseDecimal(junk), std::nullopt) << '"' << junk << '"';
    EXPECT_EQ(parseUnsignedDecimal("18446744073709551615"), UINT64_MAX);
    // A minus sign is refused even on zero, and one past the maximum is refused instead of
    // wrapping to 0.
    for (const char* junk : {"-1", "-0", "18446744073709551616", "1e23"})
        EXPECT_EQ(parseUnsignedDecimal(junk), std::nullopt) << junk;
    EXPECT_EQ(parseFinite("1e-3"), 1e-3);
    EXPECT_EQ(parseFinite("+.5"), 0.5);
    // A value too large for a double counts as junk rather than infinity, and a comma is not a
    // decimal point.
    for (const char* junk : {"nan", "inf", "-infinity", "1e400", "0x1p-4", "1,5", "", "."})
        EXPECT_EQ(parseFinite(junk), std::nullopt) << junk;
}

TEST(InputText, EchoEscapesControlBytesAndCutsLongWordsWhole) {
    // The backslash is doubled so that a typed \x09 cannot be mistaken for an escaped tab.
    EXPECT_EQ(runner::echo("a\tb\\c\x7f"), "a\\x09b\\\\c\\x7f");
    const std::string eAcute = "\xc3\xa9";
    // 59 bytes, then a two-byte character across the cut: it goes whole.
    EXPECT_EQ(runner::echo(std::string(59, 'a') + eAcute + "tail"), std::string(59, 'a') + "...");
    // Sixty bytes is the limit itself: a word of exactly that length is neither cut nor given
    // dots.
    EXPECT_EQ(runner::echo(std::string(60, 'a')), std::string(60, 'a'));
    // Bounds are written as plain decimals, without an exponent, as the range messages checked
    // above show them.
    EXPECT_EQ(runner::boundText(1e-4), "0.0001");
    EXPECT_EQ(runner::boundText(1e7), "10000000");
}

}  // namespace

namespace {

// The deathmatch picks are refused on a mission with one line; on a match they reach the game.
TEST_F(Input, TimedAndRandomAreForTheDeathmatchModesOnly) {
    for (const char* flag : {"--timed", "--random"}) {
        const auto refused = run(std::string("play --mode 1 ") + flag + " --store :memory:");
        EXPECT_EQ(refused.status, 2) << flag;
        EXPECT_EQ(lines(refused.err), 1) << refused.err;
    }
    const auto timed = run("play --mode 5 --timed --max-sim-seconds 1 --summary json --quiet --store :memory:");
    ASSERT_EQ(timed.status, 0) << timed.err;
    // Using at(0) throws if no run was recorded, which fails the test, whereas indexing could
    // quietly add an empty entry.
    EXPECT_EQ(summary(timed.out)["runs"].at(0)["timed"], true);
}

}  // namespace
