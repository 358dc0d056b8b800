#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace runner {

// One level or match played (or left) during the session.
struct RunRecord {
    int scene = 0;
    int mode = 0;
    int level = 0;
    std::string result = "unfinished";  // "victory", "defeat" or "unfinished"
    int kills = 0;
    int headShots = 0;
    int deaths = 0;  // times the player went down
    int cashPaid = 0;
    int pickups = 0;
    int shots = 0;                     // the player's, and those that hurt an enemy
    int hits = 0;
    int hitsTaken = 0;
    double seconds = 0.0;  // simulated time from the level's load to its result (or the stop)
    std::vector<std::string> weapons;
    // The soldiers who fell: median first shot to death, median walked / straight length of a
    // move, and the share of their engaged time spent in cover. Absent when nobody fell.
    std::optional<double> engagementSeconds;
    std::optional<double> pathRatio;
    std::optional<double> coverShare;  // fired during the level, in order of first use
    bool match = false;  // matches add the team fields below
    int playerTeamKills = 0;
    int enemyTeamKills = 0;
    bool timed = false;
    std::string mvp;
    double damage = 0.0;  // a match's: what the player took from bots' bullets short of a kill
    bool air = false;  // an air-combat mission adds the fields below; `level` is its number
    std::string objective;
    int score = 0;
    int coins = 0;
    int stars = 0;
};

// What one network did for one format, as its server counted it: loads asked and filled,
// impressions, rewards, failed loads and shows, clicks and revenue in USD.
struct AdNetworkCounts {
    std::string network;
    std::string format;
    int requested = 0;
    int filled = 0;
    int shown = 0;
    int rewarded = 0;
    int failed = 0;
    int clicked = 0;
    double revenue = 0.0;
};

// The game's side: the full-screen ads it put to a network, those that came up, the rewards
// paid and the revenue it reported; then each network and format as its server counted.
struct AdCounts {
    int requested = 0;  // full-screen shows the game put to a network
    int shown = 0;      // of those, the ones that came on screen (app-open ads too)
    int rewarded = 0;   // videos that paid
    double reportedRevenue = 0.0;  // what the game reported to analytics, every format
    std::vector<AdNetworkCounts> networks;

    // What the ad servers counted, every format.
    double networkRevenue() const {
        double sum = 0.0;
        for (const auto& n : networks) sum += n.revenue;
        return sum;
    }
};

struct Summary {
    std::uint64_t seed = 0;
    std::vector<int> scenes;  // build indices visited, in order
    std::vector<RunRecord> runs;
    int days = 1;
    std::string playerName;
    std::vector<std::string> purchases;  // what the armoury sold, in order
    std::vector<std::string> rewards;    // daily claims and video rewards, in order
    std::vector<std::string> notices;    // what the game told the player (an unsupported device)
    int cash = 0;
    int crystals = 0;
    bool air = false;      // the air-combat game: its wallet instead of cash, crystals and ads
    int totalCurrency = 0;
    AdCounts ads;
    std::int64_t frames = 0;
    double simSeconds = 0.0;
    double wallSeconds = 0.0;
    double peakRssMb = 0.0;

    double speedup() const { return wallSeconds > 0.0 ? simSeconds / wallSeconds : 0.0; }
};

std::string toJson(const Summary& s);
std::string toText(const Summary& s);
double peakRssMb();

}  // namespace runner
