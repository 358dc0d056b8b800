/*
 * Turns the record of a finished session into two reports, one JSON document and one readable
 * text, and reads the process's peak memory. Both reports walk the same Summary: first its runs,
 * then session-wide lists, balances, ad counts and timing. They hold no state and change nothing
 * in the Summary. The JSON keeps keys for empty values and balances of both kinds of game, while
 * the text leaves out what did not happen and picks the balance by the kind of game.
 */
#include "app/summary.h"

#include <sys/resource.h>

#include <cmath>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

namespace runner {

namespace {
// Scales, rounds half away from zero and scales back: with 3 digits, 1.23456 becomes 1234.56, then
// 1235, then 1.235. This keeps long binary tails out of the JSON numbers.
double rounded(double v, int digits) {
    const double f = std::pow(10.0, digits);
    return std::round(v * f) / f;
}

// Gives the game's own count and the servers' count side by side, so a reader can compare
// reportedRevenue with networkRevenue. The latter is summed before rounding, so it may differ in
// the last digit from the sum of the rounded rows.
nlohmann::json adsJson(const AdCounts& a) {
    nlohmann::json networks = nlohmann::json::array();
    for (const auto& n : a.networks)
        networks.push_back({{"network", n.network},   {"format", n.format},
                            {"requested", n.requested}, {"filled", n.filled},
                            {"shown", n.shown},       {"rewarded", n.rewarded},
                            {"failed", n.failed},     {"clicked", n.clicked},
                            {"revenue", rounded(n.revenue, 6)}});
    // A braced list becomes a JSON object just because each entry is a pair that starts with a
    // string. One entry of another shape would turn the whole value into an array.
    return {{"requested", a.requested},
            {"shown", a.shown},
            {"rewarded", a.rewarded},
            {"reportedRevenue", rounded(a.reportedRevenue, 6)},
            {"networkRevenue", rounded(a.networkRevenue(), 6)},
            {"networks", std::move(networks)}};
}
}  // namespace

double peakRssMb() {
    // Zeroed first, so a failing getrusage, whose result is not checked, leads to 0.0 rather than
    // to an indeterminate value.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Builds the whole document in memory and returns it on a single line. Object keys come out sorted
// by name, as nlohmann::json stores them, so the order of the entries below has no effect on the
// output.
std::string toJson(const Summary& s) {
    nlohmann::json runs = nlohmann::json::array();
    for (const auto& r : s.runs) {
        nlohmann::json run = {{"scene", r.scene},     {"mode", r.mode},
                              {"level", r.level},     {"result", r.result},
                              {"kills", r.kills},     {"headShots", r.headShots},
                              {"deaths", r.deaths},   {"cashPaid", r.cashPaid},
                              {"pickups", r.pickups}, {"shots", r.shots},
                              {"hits", r.hits},       {"weapons", r.weapons},
                              {"hitsTaken", r.hitsTaken}, {"seconds", rounded(r.seconds, 3)}};
        // An empty optional leaves its key out altogether, so a reader can tell "not measured"
        // from a measured 0. The lambda writes into run by reference and has to be used before run
        // is moved away.
        const auto optional = [&run](const char* key, const std::optional<double>& v) {
            if (v) run[key] = rounded(*v, 3);
        };
        optional("engagementSeconds", r.engagementSeconds);
        optional("pathRatio", r.pathRatio);
        optional("coverShare", r.coverShare);
        // The fields of an air mission and of a match depend on their own flags, so a missing key
        // means the run was not of that kind. Keys set above, such as kills and shots, are present
        // for both.
        if (r.air) {
            run["objective"] = r.objective;
            run["score"] = r.score;
            run["coins"] = r.coins;
            run["stars"] = r.stars;
        }
        if (r.match) {
            run["playerTeamKills"] = r.playerTeamKills;
            run["enemyTeamKills"] = r.enemyTeamKills;
            run["timed"] = r.timed;
            run["mvp"] = r.mvp;
            run["damage"] = rounded(r.damage, 1);
        }
        runs.push_back(std::move(run));
    }
    const nlohmann::json j = {
        {"seed", s.seed},
        {"scenes", s.scenes},
        {"runs", std::move(runs)},
        {"days", s.days},
        {"playerName", s.playerName},
        {"purchases", s.purchases},
        {"rewards", s.rewards},
        {"notices", s.notices},
        {"cash", s.cash},
        {"crystals", s.crystals},
        {"ads", adsJson(s.ads)},
        {"totalCurrency", s.totalCurrency},
        {"frames", s.frames},
        {"simSeconds", rounded(s.simSeconds, 3)},
        {"wallSeconds", rounded(s.wallSeconds, 3)},
        {"speedup", rounded(s.speedup(), 1)},
        {"peakRssMb", rounded(s.peakRssMb, 1)},
    };
    // Strings must hold valid UTF-8, as dump throws on anything else by default.
    return j.dump();
}

// Builds the report line by line. Counts that are zero and names that are empty are mostly left
// out, so a missing part means nothing happened there.
std::string toText(const Summary& s) {
    std::string out = "--- session summary (seed " + std::to_string(s.seed) + ")\n";
    if (s.runs.empty()) out += "no level or match played\n";
    for (const auto& r : s.runs) {
        // A mission has its own line format and skips the scene wording, team score, pickups and
        // weapons below. Something added after the continue does not show for missions.
        if (r.air) {
            out += fmt::format("mission {} (\"{}\"): {}, destroyed {}, score {}, coins {}", r.level, r.objective,
                               r.result, r.kills, r.score, r.coins);
            // Only a won mission's score card pays; say so when the wallet got other than the coins.
            if (r.cashPaid != r.coins) out += fmt::format(" (paid {})", r.cashPaid);
            out += fmt::format(", stars {}, {:.1f} s, hits taken {}, shots {}\n", r.stars, r.seconds, r.hitsTaken,
                               r.shots);
            continue;
        }
        out += fmt::format("scene {} (mode {}, level {}): {}, kills {}, head shots {}, cash paid {}",
                           r.scene, r.mode, r.level, r.result, r.kills, r.headShots, r.cashPaid);
        if (r.match) {
            // Reads as player team first, for example "team kills 12-9, timed".
            out += fmt::format(", team kills {}-{}{}", r.playerTeamKills, r.enemyTeamKills,
                               r.timed ? ", timed" : "");
            if (!r.mvp.empty()) out += ", mvp " + r.mvp;
        }
        if (r.deaths > 0) out += fmt::format(", went down {}x", r.deaths);
        out += fmt::format(", {:.1f} s, hits taken {}", r.seconds, r.hitsTaken);
        if (r.pickups > 0) out += fmt::format(", pickups {}", r.pickups);
        if (r.shots > 0) out += fmt::format(", hits {} of {} shots", r.hits, r.shots);
        if (!r.weapons.empty()) out += fmt::format(", weapons {}", fmt::join(r.weapons, " "));
        out += "\n";
    }
    out += fmt::format("scenes visited: {}\n", fmt::join(s.scenes, " "));
    if (s.days > 1) out += fmt::format("days played: {}\n", s.days);
    if (!s.playerName.empty()) out += "player: " + s.playerName + "\n";
    for (const auto& p : s.purchases) out += "bought: " + p + "\n";
    for (const auto& r : s.rewards) out += "reward: " + r + "\n";
    for (const auto& n : s.notices) out += "notice: " + n + "\n";
    // Chooses by the session's flag, not by the runs, so a session without a run still gets the
    // right wallet line.
    if (s.air) {
        out += fmt::format("wallet: {} coins\n", s.totalCurrency);
    } else {
        out += fmt::format("balances: cash {}, crystals {}\n", s.cash, s.crystals);
        out += fmt::format("full-screen ads: put to a network {}, shown {}, videos paid {}; revenue "
                           "reported to analytics {:.4f} USD (every format), counted by the ad "
                           "servers {:.4f} USD\n",
                           s.ads.requested, s.ads.shown, s.ads.rewarded, s.ads.reportedRevenue,
                           s.ads.networkRevenue());
    }
    // Stands outside the branch above, so network rows are printed for either kind of game if
    // there are some.
    for (const auto& n : s.ads.networks)
        out += fmt::format("  {} {}: requested {}, filled {}, shown {}, rewarded {}, failed {}, "
                           "clicked {}, revenue {:.4f}\n",
                           n.network, n.format, n.requested, n.filled, n.shown, n.rewarded,
                           n.failed, n.clicked, n.revenue);
    // With a wall time of zero speedup() yields 0, so this prints "0x" instead of dividing by
    // zero.
    out += fmt::format("frames {}, simulated {:.2f} s, wall {:.3f} s, {:.0f}x real time, peak memory "
                       "{:.1f} MB\n",
                       s.frames, s.simSeconds, s.wallSeconds, s.speedup(), s.peakRssMb);
    return out;
}

}  // namespace runner
