#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace runner {

// Simulated seconds a level or match may take before a run gives up on it.
inline constexpr double kDefaultRunSeconds = 600.0;

// Everything the command line can set; every field has a default so the bare command plays.
struct Options {
    std::string game = "shooter";
    // The bare command plays a whole session from the splash, through the menus; --mode,
    // --level, --timed and --random jump straight into play.
    bool shell = true;
    int mode = 0;
    bool timed = false;   // a deathmatch against the clock
    bool random = false;  // a deathmatch on a map picked at random
    int level = 0;
    int sessions = 1;  // levels and matches; a session from the splash plays one of each
    int days = 1;      // daily sessions in a row, the clock a day on for each
    std::string now;   // the wall clock at the start (ISO 8601); empty: the machine's
    std::uint64_t seed = 1;
    std::string store;  // empty: the user's data folder
    int memoryMb = 4096;
    int screenWidth = 1920;
    int screenHeight = 1080;
    bool offline = false;
    std::string remoteConfig;  // URL or file; empty: the configuration shipped with the game
    std::string ads = "good";  // the ad networks' behaviour: a preset or a JSON file
    double frameTime = 1.0 / 60.0;
    double maxSimSeconds = kDefaultRunSeconds;
    double skill = 1.0;
    // How the automatic player answers a revive offer: "skill" takes it at skill 0.5 and up and
    // lets it run out below; "never" refuses every offer; "always" takes every one.
    std::string revive = "skill";
    std::vector<std::string> sets;  // KEY=VALUE
    std::string trace;
    int traceEvery = 1;
    std::string summary = "text";
    bool quiet = false;
};

// The bounds of the numbers a run takes. A frame longer than a second is no longer a frame; the
// longest run is some four months of simulated time, and its frames still fit the counters.
inline constexpr double kShortestFrame = 1e-4;
inline constexpr double kLongestFrame = 1.0;
inline constexpr double kLongestRun = 1e7;
inline constexpr int kMostSessions = 1'000'000;
inline constexpr int kWidestTraceStep = 1'000'000;
inline constexpr int kMostMemoryMb = 1 << 20;  // a terabyte
inline constexpr int kMostDays = 3650;
// The air-combat game's missions, build indices 1..15.
inline constexpr int kAirMissions = 15;
// A session from the splash: a mission level, then a deathmatch match.
inline constexpr int kShellSessions = 2;

// Bad arguments: exit status 2 with a one-line reason.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Where the store lives when --store is not given: one file per game in the user's data folder.
std::string defaultStorePath(const std::string& game);

}  // namespace runner
