/*
 * Turns the command line into one of the program's jobs and that job's result into an exit status.
 * main() registers the subcommands, parses, settles the defaults that hang on what was typed, and
 * then hands over to play(), runScript(), prefs(), the replay writer, the balance run or its
 * worker. Numbers are checked as text by validators before a callback stores them, so the jobs
 * receive values already in range. Playing and scripts share one Options and end alike: finish the
 * session, print the summary, save the store. Reasons go to standard error through fail(), which
 * keeps standard output for results.
 */
#include "app/cli.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <regex>

#include <CLI/CLI.hpp>

#include "app/air_pilot.h"
#include "app/air_shell.h"
#include "app/autoplayer.h"
#include "app/balance.h"
#include "app/balance_run.h"
#include "app/input_text.h"
#include "app/options.h"
#include "app/replay.h"
#include "app/script.h"
#include "app/session.h"
#include "app/shell_player.h"
#include "app/store_values.h"
#include "app/wall_clock.h"
#include "platform/engine/store/pref_store.h"
#include "platform/services/ad_engine.h"

namespace runner {

namespace {

// Status 1 is for work that went wrong: a script that failed, a save that did not reach the store,
// a key that `prefs get` did not find. Status 2 is for input that could not be used, including a
// script with a syntax error, an unreadable trace or a preference store that does not exist.
constexpr int kOk = 0;
constexpr int kFault = 1;
constexpr int kBadArguments = 2;

// Returns the status it was given, so a caller can print the reason and leave in a single return
// statement.
int fail(int status, const std::string& reason) {
    std::cerr << "shooter: " << reason << "\n";
    return status;
}

// Every number is read here rather than by CLI11, which takes "0x3" as 3, "010" as 8, "-1" as
// a huge seed and "nan" as a number that passes every range.
CLI::Validator wholeIn(std::int64_t min, std::int64_t max) {
    // CLI11 takes an empty string from a validator as acceptance and anything else as the reason
    // for refusal. The empty second argument gives the validator no description of its own; the
    // help text shows the range through type_name instead.
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            // The comparison is made in 64 bits, before intOption narrows the value. For --mode,
            // 4294967296 is therefore refused as greater than 7 rather than wrapped round to 0.
            const auto v = parseDecimal(text);
            if (v && *v >= min && *v <= max) return "";
            return "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                   ", got " + echo(text);
        },
        "");
}

// above: the lower bound itself is refused (a frame or a run of no time at all).
std::string numberRange(double min, double max, bool above) {
    // Gives "above 0 and at most 10000000" for (0, 1e7, true) and "from 0 to 1" for (0, 1, false).
    // The upper bound is included in both forms, as it is in numberIn's test.
    return (above ? "above " + boundText(min) + " and at most " : "from " + boundText(min) + " to ") + boundText(max);
}

// With `above` set the lower bound is left out: --max-sim-seconds 0 is refused, while --skill 0 is
// accepted. The range text is built once and copied into the lambda, which outlives this call.
CLI::Validator numberIn(double min, double max, bool above) {
    const std::string range = numberRange(min, max, above);
    return CLI::Validator(
        [min, max, above, range](std::string& text) -> std::string {
            const auto v = parseFinite(text);
            if (v && (above ? *v > min : *v >= min) && *v <= max) return "";
            return "expected a number " + range + ", got " + echo(text);
        },
        "");
}

// The option is registered as text so that CLI11 does no number conversion. CLI11 runs the check
// before the callback, so the callback may dereference parseDecimal's result, and the cast fits
// because both bounds are ints. `target` is held by reference and must live until parsing is over.
void intOption(CLI::App& cmd, const char* name, int& target, int min, int max, const char* help) {
    cmd.add_option_function<std::string>(
           name, [&target](const std::string& text) { target = static_cast<int>(*parseDecimal(text)); }, help)
        ->check(wholeIn(min, max))
        ->type_name("INT " + std::to_string(min) + ".." + std::to_string(max));
}

// Works like intOption: the check must stay attached, since the callback dereferences
// parseFinite's result without looking at it.
void numberOption(CLI::App& cmd, const char* name, double& target, double min, double max, bool above,
                  const char* help) {
    cmd.add_option_function<std::string>(
           name, [&target](const std::string& text) { target = *parseFinite(text); }, help)
        ->check(numberIn(min, max, above))
        ->type_name("NUMBER " + numberRange(min, max, above));
}


// An empty path would quietly mean the player's own store.
void storeOption(CLI::App& cmd, std::string& path, const char* help) {
    // The check runs only on a value that was given. Leaving --store out still leaves the path
    // empty, which prefs() takes as a request for the default store of the chosen game.
    cmd.add_option("--store", path, help)
        ->check(CLI::Validator(
            [](const std::string& text) -> std::string {
                return text.empty() ? "an empty path names no file (:memory: keeps nothing)" : "";
            },
            ""))
        ->type_name("FILE");
}

// A list of numbers as 0-3 or 0,2, read by the one parser the tests pin down.
void rangesOption(CLI::App& cmd, const char* name, std::vector<int>& target, int min, int max,
                  const char* help) {
    // The list is parsed twice: once in the check, to turn the exception into a refusal with its
    // reason, and once in the callback, to keep the numbers. Both calls must use the same bounds,
    // or the callback could throw where the check passed.
    cmd.add_option_function<std::string>(
           name, [&target, min, max](const std::string& text) { target = parseRanges(text, min, max); },
           help)
        ->check(CLI::Validator(
            [min, max](std::string& text) -> std::string {
                try {
                    parseRanges(text, min, max);
                    return "";
                } catch (const std::invalid_argument& e) {
                    return e.what();
                }
            },
            ""))
        ->type_name("LIST " + std::to_string(min) + ".." + std::to_string(max));
}

void adsOption(CLI::App& cmd, Options& o) {
    cmd.add_option("--ads", o.ads, "ad networks' behaviour: good, nofill, flaky, offline or a JSON file")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                // The behaviour is loaded only to learn whether it can be, and the result is
                // dropped. o.ads keeps the preset's name or the file's path, not what was read.
                std::string why;
                if (svc::AdsBehaviour::load(text, &why)) return "";
                return why;
            },
            ""))
        ->type_name("PRESET|FILE");
}

void reviveOption(CLI::App& cmd, Options& o) {
    cmd.add_option("--revive", o.revive,
                   "revive offers: skill (taken at skill 0.5 and up), never or always")
        ->check(CLI::IsMember({"skill", "never", "always"}));
}

// What every balance run shares, given once to the command and again to each worker.
void addRunOptions(CLI::App& cmd, Options& o) {
    cmd.add_option("--game", o.game, "shooter or aircombat")->check(CLI::IsMember({"shooter", "aircombat"}));
    numberOption(cmd, "--skill", o.skill, 0.0, 1.0, false, "automatic player's skill 0..1");
    reviveOption(cmd, o);
    adsOption(cmd, o);
    numberOption(cmd, "--frame-time", o.frameTime, kShortestFrame, kLongestFrame, false, "seconds per frame");
    numberOption(cmd, "--max-sim-seconds", o.maxSimSeconds, 0.0, kLongestRun, true,
                 "stop a level after this much simulated time");
}

void addGameOptions(CLI::App& cmd, Options& o, std::string& screen) {
    cmd.add_option("--game", o.game, "shooter or aircombat")->check(CLI::IsMember({"shooter", "aircombat"}));
    intOption(cmd, "--mode", o.mode, 0, 7, "gameplay mode 0..7 (scene = mode + 2)");
    intOption(cmd, "--level", o.level, 0, 19, "mission level 0..19");
    cmd.add_flag("--timed", o.timed, "deathmatch (modes 4..7): the timed variant");
    cmd.add_flag("--random", o.random, "deathmatch (modes 4..7): the random map pick");
    intOption(cmd, "--sessions", o.sessions, 1, kMostSessions,
              "levels or matches in a row (from the splash: first levels, then matches)");
    intOption(cmd, "--days", o.days, 1, kMostDays, "daily sessions in a row, a day apart");
    // The check only proves that the text parses; o.now keeps the text itself.
    cmd.add_option("--now", o.now, "the wall clock at the start, ISO 8601 (default: the machine's)")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                if (parseIsoTime(text)) return "";
                return "expected a date and time such as 2026-12-24T10:00:00Z, got " + echo(text);
            },
            ""))
        ->type_name("TIME");
    // The seed takes the whole unsigned 64-bit range, which does not fit the int that intOption
    // stores, so it has its own callback and check.
    cmd.add_option_function<std::string>(
           "--seed", [&o](const std::string& text) { o.seed = *parseUnsignedDecimal(text); },
           "seed of the run's random generator")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                if (parseUnsignedDecimal(text)) return "";
                return "expected a whole number from 0 to 18446744073709551615, got " + echo(text);
            },
            ""))
        ->type_name("UINT64");
    storeOption(cmd, o.store, "preference store file (:memory: for none)");
    intOption(cmd, "--memory-mb", o.memoryMb, 1, kMostMemoryMb, "device memory in MB");
    cmd.add_option("--screen", screen, "screen size WxH");
    cmd.add_flag("--offline", o.offline, "no network");
    cmd.add_option("--remote-config", o.remoteConfig,
                   "remote configuration URL or file (default: the one shipped with the game)")
        ->type_name("URL");
    adsOption(cmd, o);
    numberOption(cmd, "--frame-time", o.frameTime, kShortestFrame, kLongestFrame, false, "seconds per frame");
    numberOption(cmd, "--max-sim-seconds", o.maxSimSeconds, 0.0, kLongestRun, true,
                 "stop after this much simulated time");
    numberOption(cmd, "--skill", o.skill, 0.0, 1.0, false, "automatic player's skill 0..1");
    reviveOption(cmd, o);
    cmd.add_option("--set", o.sets, "seed a store value KEY=VALUE (repeatable)");
    cmd.add_option("--trace", o.trace, "write one JSON line per frame to FILE");
    intOption(cmd, "--trace-every", o.traceEvery, 1, kWidestTraceStep, "trace every N frames");
    cmd.add_option("--summary", o.summary, "text or json")->check(CLI::IsMember({"text", "json"}));
    cmd.add_flag("--quiet", o.quiet, "no game log lines");
}

void parseScreen(const std::string& screen, Options& o) {
    // Empty is the value when --screen was not given, and it keeps the default size in Options.
    if (screen.empty()) return;
    static const std::regex shape(R"((\d{1,5})x(\d{1,5}))");
    std::smatch m;
    // At most five digits a side keeps std::stoi within an int: the largest value is 99999. The
    // pattern lets zeros through, so "0x1080" is turned away by the comparisons. The exception is
    // a CLI::ParseError, which main() reports with status 2 as long as the call stays inside its
    // first try block.
    if (!std::regex_match(screen, m, shape) || std::stoi(m[1]) == 0 || std::stoi(m[2]) == 0)
        throw CLI::ValidationError("--screen", "must be WxH, e.g. 1920x1080");
    o.screenWidth = std::stoi(m[1]);
    o.screenHeight = std::stoi(m[2]);
}

// A run whose progress did not reach the store is not a run that went well.
int saved(Session& session) {
    // saveStore() answers with the reason for a failure, or an empty string when there was none.
    // The result becomes the exit status of a run that otherwise succeeded.
    const std::string problem = session.saveStore();
    if (problem.empty()) return kOk;
    return fail(kFault, "the last save of the store failed (" + problem +
                            "); progress since the last good save is lost");
}

void printSummary(const Session& session) {
    const Summary s = session.summary();
    if (session.options().summary == "json")
        std::cout << toJson(s) << std::endl;
    else
        std::cout << toText(s) << std::flush;
}

// A template because the four players are used only through think() and finished(). The player
// decides before each frame, and both stop conditions are tested first, so a player that is
// already finished gets no further frame. timeUp() ends a run whose player never finishes.
template <class Player>
void playUntilDone(Session& session, Player& player) {
    while (!session.timeUp() && !player.finished()) {
        player.think();
        session.frame();
    }
}

int play(const Options& o) {
    // main() clears `shell` when an option jumps straight into play, so `play --level 3 --days 2`
    // ends here. The throw comes before the Session is built, and main() turns UsageError into
    // status 2.
    if (!o.shell && o.days > 1)
        throw UsageError("--days plays whole sessions from the " +
                         std::string(o.game == "aircombat" ? "menu; it does not go with --level"
                                                           : "splash; it does not go with --mode, --level, "
                                                             "--timed or --random"));
    Session session(o);
    // The game and the starting point choose among four pairs of boot call and player. In each
    // branch the session is booted before its player is constructed. Only the two players that
    // start from the shell are given the number of days.
    if (session.air() && o.shell) {
        session.bootShell();
        AirShellPlayer player(session, o.skill, o.sessions, o.days);
        playUntilDone(session, player);
    } else if (session.air()) {
        session.bootGameplay();
        AirPilot pilot(session, o.skill, o.sessions);
        playUntilDone(session, pilot);
    } else if (o.shell) {
        session.bootShell();
        ShellPlayer player(session, o.skill, o.sessions, o.days);
        playUntilDone(session, player);
    } else {
        session.bootGameplay();
        AutoPlayer player(session, o.skill, o.sessions);
        playUntilDone(session, player);
    }
    // The summary is printed before the save, so a failed save still leaves the results on
    // standard output and shows only in the reason and the status.
    session.finish();
    printSummary(session);
    return saved(session);
}

// The script is loaded before the session is built, so a syntax error leaves through main() with
// status 2 and nothing has been played. A script that loads but fails while running gives status
// 1.
int runScript(const Options& o, const std::string& path) {
    const Script script = Script::load(path, o.game);
    Session session(o);
    session.startAds();
    const std::string failure = script.run(session);
    session.finish();
    printSummary(session);
    // The store is saved before the script's failure is looked at. A failed script thus still
    // keeps its progress, and if the save fails too, both reasons are printed.
    const int status = saved(session);
    if (!failure.empty()) return fail(kFault, failure);
    return status;
}

// Filled by whichever prefs subcommand was given: `list` sets neither key, type nor value, `get`
// and `delete` set the key, and `set` needs all three.
struct PrefsArgs {
    std::string store;
    std::string game = "shooter";  // whose store, when --store names none
    std::string key;
    std::string type;
    std::string value;
};

// One line per key whatever the bytes: tabs, newlines and backslashes are written as \t, \n
// and \\, so a line splits back into its three fields.
std::string listed(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // The backslash must be escaped along with the others. Otherwise a real tab and the two
        // characters \t would be listed alike; as it is, the first becomes \t and the second \\t.
        switch (c) {
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\\': out += "\\\\"; break;
            default: out += c;
        }
    }
    return out;
}

// The log goes to standard error, so `list` and `get` put nothing but data on standard output.
// Opening is judged before any verb runs. Reading verbs return early, and only `set` and `delete`
// go on to the save at the end.
int prefs(const std::string& verb, const PrefsArgs& a) {
    eng::Log log;
    log.setSink(eng::Log::fileSink(stderr));
    const std::string path = a.store.empty() ? defaultStorePath(a.game) : a.store;
    const bool reading = verb == "list" || verb == "get";
    eng::PrefOptions options;
    options.readOnly = reading;  // a look changes nothing on disk
    auto store = eng::PrefStore::open(path, log, options);
    switch (store->opened()) {
        case eng::PrefOpen::NoFile:
            return fail(kBadArguments, "no preference store at " + path);
        case eng::PrefOpen::InUse:
            return fail(kBadArguments, "preference store " + path + " " + store->problem() +
                                           "; nothing was written");
        case eng::PrefOpen::Unusable:
            // The store said why, once.
            return reading ? kFault : fail(kFault, "nothing was written to " + path);
        default: break;
    }
    if (verb == "list") {
        for (const auto& [key, value] : store->entries())
            std::cout << listed(key) << '\t' << typeName(value.type) << '\t'
                      << listed(valueText(value)) << '\n';
        return kOk;
    }
    if (verb == "get") {
        const auto v = store->get(a.key);
        // An absent key prints nothing, so a shell script tells it from an empty value by the
        // status.
        if (!v) return kFault;
        // The value is printed raw, without the escapes that `list` uses, so a text holding
        // newlines spans several lines.
        std::cout << valueText(*v) << '\n';
        return kOk;
    }
    if (verb == "set") {
        try {
            // A value that does not fit its type throws here, before save(), so the stored file is
            // not rewritten.
            setTyped(*store, a.key, a.type, a.value);
        } catch (const std::invalid_argument& e) {
            return fail(kBadArguments, e.what());
        }
    } else if (verb == "delete") {
        store->deleteKey(a.key);
    }
    // The outcome of the save is read from problem(), which is empty when there is nothing to
    // report.
    store->save();
    if (!store->problem().empty())
        return fail(kFault, "nothing was written to " + path + " (" + store->problem() + ")");
    return kOk;
}

}  // namespace

// The first variable that is set and not empty wins. SHOOTER_DATA_DIR is used as it stands, while
// the other two get a "shooter" folder below them; with none of them, the current directory
// serves. With only HOME=/home/u, the game "shooter" gives
// /home/u/.local/share/shooter/shooter.prefs.
std::string defaultStorePath(const std::string& game) {
    namespace fs = std::filesystem;
    fs::path dir;
    if (const char* own = std::getenv("SHOOTER_DATA_DIR"); own && *own)
        dir = own;
    else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        dir = fs::path(xdg) / "shooter";
    else if (const char* home = std::getenv("HOME"); home && *home)
        dir = fs::path(home) / ".local" / "share" / "shooter";
    else
        dir = ".";
    // Asking for the path also creates its folder. The error_code form reports failure without
    // throwing, so the path is returned either way.
    std::error_code ec;
    fs::create_directories(dir, ec);
    return (dir / (game + ".prefs")).string();
}

int main(int argc, char** argv) {
    CLI::App app{"shooter: plays, scripts and inspects the game headless"};
    // No subcommand at all is allowed: the dispatch below then matches nothing and falls through
    // to play().
    app.require_subcommand(0, 1);
    Options options;
    std::string screen;
    std::string scriptPath;

    // `play` and `run` write into the same Options and screen text. That works because at most one
    // subcommand is accepted. Later code asks count() on the command to tell a typed value from a
    // default.
    auto* playCmd = app.add_subcommand("play", "play as a person would (the default)");
    addGameOptions(*playCmd, options, screen);
    auto* runCmd = app.add_subcommand("run", "play a script of taps, holds, waits and expectations");
    runCmd->add_option("SCRIPT", scriptPath, "script file")->required();
    addGameOptions(*runCmd, options, screen);

    BalanceOptions balanceOptions;
    auto* balanceCmd = app.add_subcommand("balance", "play many levels by itself and report the difficulty");
    rangesOption(*balanceCmd, "--modes", balanceOptions.modes, 0, 7,
                 "mission maps 0..3 and deathmatch maps 4..7, as 0-3, 0,2 or 4-7");
    rangesOption(*balanceCmd, "--levels", balanceOptions.levels, 0, 19, "levels, as 0-19 or 0,5,10");
    rangesOption(*balanceCmd, "--seeds", balanceOptions.seeds, 0, kMostSeed, "seeds, as 1-10");
    // The range starts at 1, so 0, which stands for one worker a core, comes only from leaving the
    // option out.
    intOption(*balanceCmd, "--jobs", balanceOptions.jobs, 1, kMostJobs, "worker processes (default: one a core)");
    balanceCmd->add_option("--html", balanceOptions.html, "also write the report as a page")->type_name("FILE");
    balanceCmd->add_option("--replays", balanceOptions.replays, "write a replay page a row (its first seed) into DIR")
        ->type_name("DIR");
    addRunOptions(*balanceCmd, balanceOptions.game);
    Options workerOptions;
    auto* workerCmd = app.add_subcommand("balance-worker", "");
    workerCmd->group("");  // the balance command's own children
    addRunOptions(*workerCmd, workerOptions);
    std::string workerReplays;
    workerCmd->add_option("--replays", workerReplays, "");

    std::string replayTrace, replayOut;
    auto* replayCmd = app.add_subcommand("replay", "write a page that replays a --trace file in a browser");
    replayCmd->add_option("TRACE", replayTrace, "trace file")->required();
    replayCmd->add_option("--out", replayOut, "the page (default: TRACE with .html)")->type_name("FILE");

    auto* prefsCmd = app.add_subcommand("prefs", "inspect and edit a preference store");
    // Exactly one verb is required, so `verb` has been set by a callback before prefs() reads it.
    prefsCmd->require_subcommand(1);
    PrefsArgs pa;
    std::string verb;
    auto leaf = [&](const char* name, const char* help) {
        auto* cmd = prefsCmd->add_subcommand(name, help);
        storeOption(*cmd, pa.store, "preference store file");
        cmd->add_option("--game", pa.game, "whose store when --store is not given: shooter or aircombat")
            ->check(CLI::IsMember({"shooter", "aircombat"}));
        // `name` is captured by value because it is a parameter of `leaf`, gone by the time
        // parsing runs the callback. `verb` belongs to main() and can be held by reference.
        cmd->callback([&verb, name] { verb = name; });
        return cmd;
    };
    leaf("list", "KEY<TAB>TYPE<TAB>VALUE lines sorted by key");
    leaf("get", "print the value alone; exit 1 when absent")->add_option("KEY", pa.key)->required();
    auto* setCmd = leaf("set", "write KEY as int, float or text");
    setCmd->add_option("KEY", pa.key)->required();
    setCmd->add_option("TYPE", pa.type)->required()->check(CLI::IsMember({"int", "float", "text"}));
    setCmd->add_option("VALUE", pa.value)->required();
    leaf("delete", "remove KEY")->add_option("KEY", pa.key)->required();

    try {
        app.parse(argc, argv);
        parseScreen(screen, options);
        // What counts is that the option was typed, not its value: `--level 0` also skips the
        // splash although 0 is the default. This must come before the code below that reads
        // options.shell.
        for (const char* jump : {"--mode", "--level", "--timed", "--random"})
            if (playCmd->count(jump) > 0 || runCmd->count(jump) > 0) options.shell = false;
        if (options.shell && playCmd->count("--sessions") == 0)
            options.sessions = options.game == "aircombat" ? 1 : kShellSessions;
        // The air-combat game runs at the 30 frames a second it asks for.
        if (options.game == "aircombat" && playCmd->count("--frame-time") == 0 &&
            runCmd->count("--frame-time") == 0)
            options.frameTime = 1.0 / 30.0;
    } catch (const CLI::CallForHelp& e) {
        // In CLI11 a call for help is also a ParseError, so the help handlers must stand before
        // the general one, which would report it as bad arguments. app.exit() prints the help and
        // returns 0.
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return fail(kBadArguments, e.what());
    }

    // UsageError is a std::runtime_error, so its handler has to precede the one for
    // std::exception, or bad arguments would end with status 1.
    try {
        if (*prefsCmd) return prefs(verb, pa);
        if (*replayCmd) {
            if (replayTrace.empty()) return fail(kBadArguments, "an empty path names no trace");
            const std::string out = replayOut.empty() ? replayPathFor(replayTrace) : replayOut;
            // The trace is the input here, so an output with the same path is refused before
            // writeReplay is called.
            if (out == replayTrace) return fail(kBadArguments, "--out would write over the trace " + replayTrace);
            try {
                writeReplay(replayTrace, out);
            } catch (const ReplayError& e) {
                return fail(kBadArguments, e.what());
            }
            return kOk;
        }
        if (*balanceCmd) {
            // --levels accepts 0 to 19 for both games and defaults to level 0, which is no
            // air-combat mission. The default is therefore replaced by 1 to 15, and typed levels
            // are checked again: `--levels 0-3` is refused because of its 0.
            if (balanceOptions.game.game == "aircombat") {
                // Missions 1..15, at the 30 frames a second the game asks for.
                if (balanceCmd->count("--levels") == 0) balanceOptions.levels = parseRanges("1-15", 1, 15);
                for (const int level : balanceOptions.levels)
                    if (level < 1 || level > kAirMissions)
                        return fail(kBadArguments, "--levels of the air-combat game are missions 1..15");
                if (balanceCmd->count("--frame-time") == 0) balanceOptions.game.frameTime = 1.0 / 30.0;
            }
            // An empty folder name means no replays in BalanceOptions, so one that was typed is
            // refused here instead of silently writing none.
            if (balanceCmd->count("--replays") > 0 && balanceOptions.replays.empty())
                return fail(kBadArguments, "--replays: an empty path names no folder");
            return runBalance(balanceOptions, argv[0]);
        }
        // The worker takes its options as given. The air-combat frame time set above for the other
        // commands is not applied to it, so it has to arrive through --frame-time.
        if (*workerCmd) return balanceWorker(workerOptions, workerReplays);
        // A script returns before the time limit is scaled below, so without --max-sim-seconds it
        // keeps the plain 600 seconds.
        if (*runCmd) return runScript(options, scriptPath);
        // Unbounded by the user: the default time is a level's or a match's, each one asked for.
        if (playCmd->count("--max-sim-seconds") == 0)
            options.maxSimSeconds =
                std::min(kLongestRun, kDefaultRunSeconds * options.sessions * options.days);
        // Two sessions on one day get 600 * 2 * 1 = 1200 simulated seconds by default. The product
        // starts from a double, so large counts cannot overflow an int before the cap at
        // kLongestRun applies.
        return play(options);
    } catch (const ScriptSyntaxError& e) {
        return fail(kBadArguments, e.what());
    } catch (const UsageError& e) {
        return fail(kBadArguments, e.what());
    } catch (const std::exception& e) {
        return fail(kFault, std::string("fault: ") + e.what());
    }
}

}  // namespace runner
