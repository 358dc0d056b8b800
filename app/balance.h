#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace runner {

// "0-3", "0,2", "1-3,7": the numbers named, sorted, each once. Throws std::invalid_argument
// with the reason (the bounds included) on anything else.
std::vector<int> parseRanges(std::string_view text, int min, int max);

// One (mode, level, seed) as a worker played it.
struct BalanceRun {
    int mode = 0;
    int level = 0;
    std::uint64_t seed = 0;
    std::string result = "unfinished";
    int downs = 0;
    double seconds = 0.0;
    int hitsTaken = 0;
    int shots = 0;
    int kills = 0;
    int cashPaid = 0;
    // Filled by the soldier work when the summary carries them.
    std::optional<double> engagementSeconds;
    std::optional<double> pathRatio;
    std::optional<double> coverShare;
    std::optional<int> margin;  // a match's: the player's team's score less the other's
};

// The worker's line: the level's summary record with the seed. Throws on a line of another shape.
BalanceRun balanceRunFromJson(const nlohmann::json& line);
nlohmann::json toJson(const BalanceRun& run);

// One (mode, level) over its seeds.
struct LevelRow {
    int mode = 0;
    int level = 0;
    int runs = 0;
    int wins = 0;
    int downs = 0;                   // over all its seeds
    double medianSeconds = 0.0;
    std::optional<double> hitsPerMinute;  // none when no time was played
    std::optional<double> shotsPerKill;   // none when nothing was killed
    double cashPerRun = 0.0;
    std::optional<double> medianEngagement;
    std::optional<double> medianPathRatio;
    std::optional<double> medianCoverShare;
    std::optional<double> medianMargin;  // matches only

    double winRate() const { return runs > 0 ? static_cast<double>(wins) / runs : 0.0; }
};

// The middle value; the mean of the middle two for an even count; none for no values.
std::optional<double> median(std::vector<double> values);

// Rows sorted by mode, then level.
std::vector<LevelRow> aggregate(const std::vector<BalanceRun>& runs);

struct ReportInfo {
    double skill = 1.0;
    std::string revive;
    std::string ads = "good";
    int seeds = 0;
    double wallSeconds = 0.0;
    // A row's replay page, as a link relative to the report: (mode, level) to the address.
    std::map<std::pair<int, int>, std::string> replays;
};

// A file path as a relative link: each part percent-encoded but for the plain characters.
std::string linkTo(std::string_view relativePath);

std::string balanceTable(const std::vector<LevelRow>& rows);
// A page that needs nothing but itself: the charts are inline SVG.
std::string balancePage(const std::vector<LevelRow>& rows, const ReportInfo& info);

}  // namespace runner
