#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/options.h"

namespace runner {

struct BalanceOptions {
    std::vector<int> modes{0};
    std::vector<int> levels{0};
    std::vector<int> seeds{1};
    int jobs = 0;  // 0: one a core
    std::string html;
    std::string replays;  // a folder for one replay page a row; empty: none
    Options game;  // skill, revive and the rest every run shares
};

inline constexpr int kMostSeed = 1'000'000;
inline constexpr int kMostJobs = 1024;

// Plays every (mode, level, seed) in worker processes, prints the table, writes the page.
// Returns the exit status.
int runBalance(const BalanceOptions& options, const char* self);

// The worker: reads "MODE LEVEL SEED" lines on standard input until it closes, plays each from
// a clean start on an in-memory store, and answers each with one JSON line on standard output.
// A job line may end in a trace file's name: the run is traced there, in `replays`.
int balanceWorker(const Options& shared, const std::string& replays);

// The file names of a row's replay, trace and page, inside the replays folder.
std::string replayName(int mode, int level, std::uint64_t seed);

}  // namespace runner
