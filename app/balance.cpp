/*
 * Turns balance runs into per-level figures and prints them as a text table or an HTML page with
 * SVG charts. Runs read from JSON go to aggregate, which groups them by mode and level and returns
 * rows in that order; balanceTable and balancePage then format those rows and change nothing. A
 * figure that could not be measured stays an empty optional all the way through, so it shows as a
 * dash or a gap and not as zero. The text parser at the top and the link encoder at the end stand
 * apart from that path. No state is kept between calls.
 */
#include "app/balance.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/input_text.h"

namespace runner {

// Reads a list such as "0-3,2" into sorted numbers without repeats, here 0, 1, 2, 3. Both ends of
// a range are included, and min and max are allowed values. Bad input throws std::invalid_argument
// and no partial list is returned.
std::vector<int> parseRanges(std::string_view text, int min, int max) {
    const std::string bounds = fmt::format("from {} to {}", min, max);
    // Builds the exception and leaves the throw to the caller, so each failure names its own
    // reason but repeats the full text and the allowed bounds.
    const auto bad = [&](const std::string& why) {
        return std::invalid_argument(why + " in " + echo(text) + " (numbers " + bounds +
                                     ", as 0-3 or 0,2)");
    };
    // The range check comes before the cast to int, so a parsed value outside the bounds is
    // reported and not narrowed first.
    const auto number = [&](std::string_view part) {
        const auto v = parseDecimal(std::string(part));
        if (!v) throw bad("expected a whole number, got " + echo(part));
        if (*v < min || *v > max) throw bad(fmt::format("{} is out of range", *v));
        return static_cast<int>(*v);
    };
    if (text.empty()) throw bad("nothing named");
    std::vector<int> out;
    std::size_t from = 0;
    // The test is <= so that a trailing comma is caught: "0," leaves from at 2, equal to the size,
    // and the next item is empty and throws. Without a trailing comma, the last item ends at the
    // size and from moves one past it, which ends the loop.
    while (from <= text.size()) {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        const std::string_view item = text.substr(from, comma - from);
        // Starting the search at 1 lets negative bounds through: "-3--1" splits at index 2 into -3
        // and -1, while "-3" finds no dash and is a single number.
        if (item.empty()) throw bad("an empty item");
        // A dash after the first character splits a range; a leading one is a sign.
        const std::size_t dash = item.find('-', 1);
        if (dash == std::string_view::npos) {
            out.push_back(number(item));
        } else {
            const int lo = number(item.substr(0, dash));
            const int hi = number(item.substr(dash + 1));
            if (lo > hi) throw bad(fmt::format("{}-{} runs backwards", lo, hi));
            for (int v = lo; v <= hi; ++v) out.push_back(v);
        }
        from = comma + 1;
    }
    // std::unique only drops neighbours that are equal, so the sort has to come first.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

namespace {

// A key that is absent and a key holding something other than a number, null included, both give
// an empty optional.
std::optional<double> optionalNumber(const nlohmann::json& j, const char* key) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

// An empty value leaves the key out altogether, which optionalNumber reads back as empty.
void putOptional(nlohmann::json& j, const char* key, const std::optional<double>& v) {
    if (v) j[key] = *v;
}

}  // namespace

// Fields read with at() are required: a missing key or a wrong type throws out of here. The
// measured extras may be absent, since not every run has them.
BalanceRun balanceRunFromJson(const nlohmann::json& j) {
    BalanceRun r;
    r.mode = j.at("mode").get<int>();
    r.level = j.at("level").get<int>();
    r.seed = j.at("seed").get<std::uint64_t>();
    r.result = j.at("result").get<std::string>();
    r.downs = j.at("deaths").get<int>();
    // An air mission has no revive: its loss is the one time the aircraft went down.
    if (j.contains("objective") && r.result == "defeat") r.downs = std::max(r.downs, 1);
    r.seconds = j.at("seconds").get<double>();
    r.hitsTaken = j.at("hitsTaken").get<int>();
    r.shots = j.at("shots").get<int>();
    r.kills = j.at("kills").get<int>();
    r.cashPaid = j.at("cashPaid").get<int>();
    r.engagementSeconds = optionalNumber(j, "engagementSeconds");
    r.pathRatio = optionalNumber(j, "pathRatio");
    r.coverShare = optionalNumber(j, "coverShare");
    // The margin is the player's team kills minus the enemy's, so 12 against 15 gives -3. It needs
    // both counts and stays empty if either is missing.
    if (j.contains("playerTeamKills") && j.contains("enemyTeamKills"))
        r.margin = j["playerTeamKills"].get<int>() - j["enemyTeamKills"].get<int>();
    return r;
}

// The downs go out under the key "deaths", the name balanceRunFromJson reads them from.
nlohmann::json toJson(const BalanceRun& r) {
    nlohmann::json j = {{"mode", r.mode},       {"level", r.level},         {"seed", r.seed},
                        {"result", r.result},   {"deaths", r.downs},        {"seconds", r.seconds},
                        {"hitsTaken", r.hitsTaken}, {"shots", r.shots},     {"kills", r.kills},
                        {"cashPaid", r.cashPaid}};
    putOptional(j, "engagementSeconds", r.engagementSeconds);
    putOptional(j, "pathRatio", r.pathRatio);
    putOptional(j, "coverShare", r.coverShare);
    if (r.margin) j["margin"] = *r.margin;
    return j;
}

// Takes its own copy because nth_element reorders the values. Only the middle is put in place,
// with no full sort; an empty list has no median.
std::optional<double> median(std::vector<double> values) {
    if (values.empty()) return std::nullopt;
    const std::size_t mid = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid), values.end());
    const double upper = values[mid];
    if (values.size() % 2 == 1) return upper;
    // With an even count the lower middle is the largest value in the front part, as nth_element
    // leaves nothing there greater than the upper one. For 4, 1, 3, 2 the upper is 3, the lower is
    // 2 and the median 2.5.
    const double lower = *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid));
    return (lower + upper) / 2.0;
}

// Makes one row for each mode and level that was played. The map's key order sorts the rows by
// mode and then level, and chart relies on that to join its points from left to right.
std::vector<LevelRow> aggregate(const std::vector<BalanceRun>& runs) {
    // Holds pointers into runs, which is valid because runs is not changed while the map lives.
    std::map<std::pair<int, int>, std::vector<const BalanceRun*>> byLevel;
    for (const auto& r : runs) byLevel[{r.mode, r.level}].push_back(&r);
    std::vector<LevelRow> rows;
    for (const auto& [key, group] : byLevel) {
        LevelRow row;
        row.mode = key.first;
        row.level = key.second;
        row.runs = static_cast<int>(group.size());
        std::vector<double> seconds, engagement, path, cover, margins;
        double playedSeconds = 0.0;
        long long hits = 0, shots = 0, kills = 0, cash = 0;
        // Totals are kept for the rates and lists for the medians. An optional figure joins its
        // list only where the run has it, so its median covers fewer runs and is not pulled
        // towards zero.
        for (const BalanceRun* r : group) {
            if (r->result == "victory") ++row.wins;
            row.downs += r->downs;
            seconds.push_back(r->seconds);
            playedSeconds += r->seconds;
            hits += r->hitsTaken;
            shots += r->shots;
            kills += r->kills;
            cash += r->cashPaid;
            if (r->engagementSeconds) engagement.push_back(*r->engagementSeconds);
            if (r->pathRatio) path.push_back(*r->pathRatio);
            if (r->coverShare) cover.push_back(*r->coverShare);
            if (r->margin) margins.push_back(*r->margin);
        }
        row.medianSeconds = median(seconds).value_or(0.0);
        // Over all the time its seeds played, so a short run does not weigh like a long one.
        if (playedSeconds > 0.0) row.hitsPerMinute = static_cast<double>(hits) / (playedSeconds / 60.0);
        // Nothing counted as a shot (the air-combat missions count none): no figure.
        if (kills > 0 && shots > 0) row.shotsPerKill = static_cast<double>(shots) / static_cast<double>(kills);
        // A group exists only because some run was put in it, so runs is at least 1 here.
        row.cashPerRun = static_cast<double>(cash) / row.runs;
        row.medianEngagement = median(engagement);
        row.medianPathRatio = median(path);
        row.medianCoverShare = median(cover);
        row.medianMargin = median(margins);
        rows.push_back(row);
    }
    return rows;
}

namespace {

// The format is chosen by the caller at run time, hence fmt::runtime, which gives up the
// compile-time check: form must suit a double. The result is text, so callers can pad a dash and a
// number to the same width.
std::string shown(const std::optional<double>& v, const char* form) {
    return v ? fmt::format(fmt::runtime(form), *v) : std::string("-");
}

// The share is a fraction: 0.25 prints as 25%.
std::string percent(const std::optional<double>& share) {
    return share ? fmt::format("{:.0f}%", *share * 100.0) : std::string("-");
}

// Which optional columns and charts to show. One flag covers the whole report, so the header and
// every row agree on the columns.
struct Extras {
    bool engagement = false, path = false, cover = false, margin = false;
};

// One row with a figure is enough to turn its column on; rows without it then print a dash.
Extras extrasOf(const std::vector<LevelRow>& rows) {
    Extras e;
    for (const auto& r : rows) {
        e.engagement |= r.medianEngagement.has_value();
        e.path |= r.medianPathRatio.has_value();
        e.cover |= r.medianCoverShare.has_value();
        e.margin |= r.medianMargin.has_value();
    }
    return e;
}

}  // namespace

// The widths in the header and in the row format must match, column for column, or the table falls
// out of line. The optional columns are added in the same order in both places.
std::string balanceTable(const std::vector<LevelRow>& rows) {
    const Extras extra = extrasOf(rows);
    std::string out = fmt::format("{:>4} {:>5} {:>6} {:>5} {:>8} {:>8} {:>10} {:>8}", "mode", "level",
                                  "wins", "downs", "time s", "hits/min", "shots/kill", "cash/run");
    if (extra.engagement) out += fmt::format(" {:>8}", "engage s");
    if (extra.path) out += fmt::format(" {:>5}", "path");
    if (extra.cover) out += fmt::format(" {:>6}", "cover");
    if (extra.margin) out += fmt::format(" {:>6}", "margin");
    out += "\n";
    for (const auto& r : rows) {
        // Wins and runs are joined into one string first, so that "3/5" is padded as a single
        // column.
        out += fmt::format("{:>4} {:>5} {:>6} {:>5} {:>8.1f} {:>8} {:>10} {:>8.0f}", r.mode, r.level,
                           fmt::format("{}/{}", r.wins, r.runs), r.downs, r.medianSeconds,
                           shown(r.hitsPerMinute, "{:.1f}"), shown(r.shotsPerKill, "{:.2f}"),
                           r.cashPerRun);
        if (extra.engagement) out += fmt::format(" {:>8}", shown(r.medianEngagement, "{:.1f}"));
        if (extra.path) out += fmt::format(" {:>5}", shown(r.medianPathRatio, "{:.2f}"));
        if (extra.cover) out += fmt::format(" {:>6}", percent(r.medianCoverShare));
        // The plus in the format shows the sign on a lead as well as on a deficit.
        if (extra.margin) out += fmt::format(" {:>6}", shown(r.medianMargin, "{:+.0f}"));
        out += "\n";
    }
    return out;
}

namespace {

// One colour a map, the same in every chart; the page test looks for the first.
constexpr const char* kCurveColours[] = {"#d6336c", "#2b8a3e", "#1c5fd4", "#e8590c",
                                         "#7048e8", "#0c8599", "#a61e4d", "#5c940d"};
constexpr const char* kPlotFill = "#f6f6ee";

// Makes text fit for element content and double-quoted attributes. Each character is looked at
// once, so the ampersands it writes are not escaped again.
std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// A round step for the axis: 1, 2 or 5 times a power of ten, some five to a chart.
double niceStep(double top) {
    // The top must be above zero, or the logarithm has no finite value. For a top of 66, raw is
    // 13.2 and power is 10; 10 is too small, so the step is 20. For a top of 40, raw is 8, past 5
    // times 1, and the last return gives 10.
    const double raw = top / 5.0;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0})
        if (raw <= m * power) return m * power;
    return 10.0 * power;
}

using Metric = std::function<std::optional<double>(const LevelRow&)>;

// Draws one metric against level with a curve for each mode. The rows must not be empty, since the
// level range starts from the first one. fixedTop sets the axis for shares; without it the axis
// follows the data.
std::string chart(const std::vector<LevelRow>& rows, const std::string& title, const Metric& metric,
                  std::optional<double> fixedTop) {
    constexpr double W = 560, H = 300, left = 52, right = 14, top = 30, bottom = 40;
    constexpr double plotW = W - left - right, plotH = H - top - bottom;
    int minLevel = rows.front().level, maxLevel = rows.front().level;
    double highest = 0.0;
    for (const auto& r : rows) {
        minLevel = std::min(minLevel, r.level);
        maxLevel = std::max(maxLevel, r.level);
        if (const auto v = metric(r)) highest = std::max(highest, *v);
    }
    // Leaves a tenth of headroom above the highest point. When nothing is above zero the top is 1,
    // which keeps niceStep's input positive.
    double yTop = fixedTop.value_or(highest > 0.0 ? highest * 1.1 : 1.0);
    const double step = niceStep(yTop);
    // Rounds the top up to a whole number of steps so that the last grid line is the upper edge:
    // 66 with a step of 20 becomes 80. The small subtraction stops a rounding error from adding an
    // extra step when the top is already a multiple.
    yTop = std::ceil(yTop / step - 1e-9) * step;
    // A single level goes in the middle of the plot; the general formula would divide zero by
    // zero.
    const auto x = [&](int level) {
        return maxLevel == minLevel ? left + plotW / 2
                                    : left + plotW * (level - minLevel) / (maxLevel - minLevel);
    };
    // SVG counts y downwards, so the value is flipped: 0 lands on the bottom edge of the plot and
    // yTop on the top edge.
    const auto y = [&](double v) { return top + plotH * (1.0 - v / yTop); };

    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\">"
        "<text x=\"{2}\" y=\"18\" class=\"title\">{3}</text>"
        "<rect class=\"plot\" x=\"{2}\" y=\"{4}\" width=\"{5}\" height=\"{6}\" fill=\"{7}\"/>",
        W, H, left, escaped(title), top, plotW, plotH, kPlotFill);
    // The margin in the test keeps the top grid line when repeated adding drifts slightly past
    // yTop.
    for (double v = 0.0; v <= yTop + 1e-9; v += step) {
        svg += fmt::format("<line x1=\"{0}\" x2=\"{1}\" y1=\"{2:.1f}\" y2=\"{2:.1f}\" stroke=\"#d0d0c8\"/>"
                           "<text x=\"{3}\" y=\"{4:.1f}\" text-anchor=\"end\">{5}</text>",
                           left, left + plotW, y(v), left - 6, y(v) + 4, fmt::format("{:g}", v));
    }
    // Thins out the labels on long axes: 25 levels give a step of 2. Under ten levels the division
    // gives 0, and the max keeps the loop moving.
    const int labelStep = std::max(1, (maxLevel - minLevel + 1) / 10);
    for (int level = minLevel; level <= maxLevel; level += labelStep)
        svg += fmt::format("<text x=\"{:.1f}\" y=\"{}\" text-anchor=\"middle\">{}</text>", x(level),
                           top + plotH + 16, level);
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{}\" text-anchor=\"middle\">level</text>",
                       left + plotW / 2, H - 4);

    std::map<int, std::vector<const LevelRow*>> byMode;
    for (const auto& r : rows) byMode[r.mode].push_back(&r);
    for (const auto& [mode, levels] : byMode) {
        // The colours repeat after eight modes, so mode 8 shares one with mode 0. The key in
        // balancePage uses the same index, which keeps it matched to the curves.
        const char* colour = kCurveColours[static_cast<std::size_t>(mode) % std::size(kCurveColours)];
        std::string points, dots;
        for (const LevelRow* r : levels) {
            const auto v = metric(*r);
            // A level without this figure is left out, and the line runs straight from the level
            // before it to the one after.
            if (!v) continue;
            points += fmt::format("{:.1f},{:.1f} ", x(r->level), y(*v));
            dots += fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"3.5\" fill=\"{}\"/>", x(r->level),
                                y(*v), colour);
        }
        // The dots are written after the line so they lie on top of it. They also make a mode with
        // a single level visible, as one point draws no line.
        svg += fmt::format("<polyline class=\"curve\" fill=\"none\" stroke=\"{}\" stroke-width=\"2.5\" "
                           "points=\"{}\"/>{}",
                           colour, points, dots);
    }
    svg += "</svg>";
    return "<figure>" + svg + "</figure>\n";
}

}  // namespace

// Builds the whole page as one string, with the styles and charts inline. The key, the charts and
// the table all come from the same rows.
std::string balancePage(const std::vector<LevelRow>& rows, const ReportInfo& info) {
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<title>Balance report</title><style>"
        "body{font:14px sans-serif;margin:16px;background:#fff;color:#222}"
        "figure{display:inline-block;margin:0 12px 12px 0}"
        "svg text{font:12px sans-serif;fill:#444}svg .title{font:bold 14px sans-serif;fill:#222}"
        "table{border-collapse:collapse;margin-top:8px}td,th{padding:2px 8px;text-align:right;"
        "border-bottom:1px solid #e4e4e4}.key span{display:inline-block;width:14px;height:4px;"
        "margin:0 4px 3px 12px}"
        "</style></head><body>\n";
    page += fmt::format("<h1>Balance report</h1><p>skill {:g}, revive {}, ads {}, {} seed{} a level, "
                        "{} runs, {:.1f} s wall.</p>\n",
                        info.skill, escaped(info.revive), escaped(info.ads), info.seeds, info.seeds == 1 ? "" : "s",
                        [&] {
                            int n = 0;
                            for (const auto& r : rows) n += r.runs;
                            return n;
                        }(),
                        info.wallSeconds);
    // Returns before any chart is drawn, because chart needs at least one row.
    if (rows.empty()) return page + "<p>No level was played.</p></body></html>\n";

    page += "<p class=\"key\">";
    // Lists each mode once, in the order it first appears in the rows.
    std::vector<int> modes;
    for (const auto& r : rows)
        if (std::find(modes.begin(), modes.end(), r.mode) == modes.end()) modes.push_back(r.mode);
    for (const int mode : modes)
        page += fmt::format("<span style=\"background:{}\"></span>map {}",
                            kCurveColours[static_cast<std::size_t>(mode) % std::size(kCurveColours)], mode);
    page += "</p>\n";

    // The win rate has its axis fixed at 1, so a full win rate touches the top edge and reports
    // can be compared by eye.
    page += chart(rows, "Win rate", [](const LevelRow& r) { return std::optional(r.winRate()); }, 1.0);
    page += chart(rows, "Times down a run",
                  [](const LevelRow& r) { return std::optional(static_cast<double>(r.downs) / r.runs); },
                  std::nullopt);
    page += chart(rows, "Median level time (s)",
                  [](const LevelRow& r) { return std::optional(r.medianSeconds); }, std::nullopt);
    page += chart(rows, "Hits taken a minute", [](const LevelRow& r) { return r.hitsPerMinute; },
                  std::nullopt);
    page += chart(rows, "Shots a kill", [](const LevelRow& r) { return r.shotsPerKill; }, std::nullopt);
    page += chart(rows, "Cash paid a run", [](const LevelRow& r) { return std::optional(r.cashPerRun); },
                  std::nullopt);
    // A chart for an optional figure is drawn only when some row has it, by the same flags that
    // choose the table's columns below.
    const Extras extra = extrasOf(rows);
    if (extra.engagement)
        page += chart(rows, "Median soldier engagement (s)",
                      [](const LevelRow& r) { return r.medianEngagement; }, std::nullopt);
    if (extra.path)
        page += chart(rows, "Median path / straight distance",
                      [](const LevelRow& r) { return r.medianPathRatio; }, std::nullopt);
    if (extra.cover)
        page += chart(rows, "Time in cover", [](const LevelRow& r) { return r.medianCoverShare; }, 1.0);
    if (extra.margin)
        page += chart(rows, "Match score margin", [](const LevelRow& r) { return r.medianMargin; },
                      std::nullopt);

    page += "<table><tr><th>map</th><th>level</th><th>wins</th><th>downs</th><th>time s</th>"
            "<th>hits/min</th><th>shots/kill</th><th>cash/run</th>";
    if (extra.engagement) page += "<th>engage s</th>";
    if (extra.path) page += "<th>path</th>";
    if (extra.cover) page += "<th>cover</th>";
    if (extra.margin) page += "<th>margin</th>";
    if (!info.replays.empty()) page += "<th>replay</th>";
    page += "</tr>\n";
    for (const auto& r : rows) {
        page += fmt::format("<tr><td>{}</td><td>{}</td><td>{}/{}</td><td>{}</td><td>{:.1f}</td><td>{}</td>"
                            "<td>{}</td><td>{:.0f}</td>",
                            r.mode, r.level, r.wins, r.runs, r.downs, r.medianSeconds,
                            shown(r.hitsPerMinute, "{:.1f}"), shown(r.shotsPerKill, "{:.2f}"), r.cashPerRun);
        if (extra.engagement) page += "<td>" + shown(r.medianEngagement, "{:.1f}") + "</td>";
        if (extra.path) page += "<td>" + shown(r.medianPathRatio, "{:.2f}") + "</td>";
        if (extra.cover) page += "<td>" + percent(r.medianCoverShare) + "</td>";
        if (extra.margin) page += "<td>" + shown(r.medianMargin, "{:+.0f}") + "</td>";
        // The replay column appears when at least one replay is known, and a level without one
        // gets a dash so the row keeps its cell count.
        if (!info.replays.empty()) {
            const auto it = info.replays.find({r.mode, r.level});
            page += it == info.replays.end() ? "<td>-</td>" : "<td><a href=\"" + it->second + "\">watch</a></td>";
        }
        page += "</tr>\n";
    }
    page += "</table></body></html>\n";
    return page;
}

// Percent-encodes a path byte by byte: a space becomes %20, and each byte of a multi-byte
// character gets its own code. Slashes stay as they are, so folders still separate. A percent sign
// is encoded too, so pass a plain path and not one already encoded.
std::string linkTo(std::string_view relativePath) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : relativePath) {
        // A plain char may be negative, which isalnum does not accept and which would make the
        // shift below give a wrong index into kHex.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            // The high four bits come first, then the low four: byte 0x2C is written as %2C.
            out += kHex[u >> 4];
            out += kHex[u & 0xf];
        }
    }
    return out;
}

}  // namespace runner
