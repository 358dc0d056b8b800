/*
 * Turns ISO-style text into a UTC moment in two stages: a regex fixes the shape, then range checks
 * reject values the shape lets through, such as month 13.
 */
#include "app/wall_clock.h"

#include <regex>
#include <string>

namespace runner {

std::optional<std::chrono::system_clock::time_point> parseIsoTime(std::string_view text) {
    using namespace std::chrono;
    static const std::regex shape(
        R"((\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:\.(\d{1,9}))?)?)?(Z|[+-]\d{2}:\d{2})?)");
    std::cmatch m;
    if (!std::regex_match(text.begin(), text.end(), m, shape)) return std::nullopt;
    // Groups left out of the text count as 0, so a bare date means midnight.
    const auto number = [&m](int i) { return m[i].matched ? std::stoi(m[i].str()) : 0; };
    const year_month_day date{year{number(1)}, month{static_cast<unsigned>(number(2))},
                              day{static_cast<unsigned>(number(3))}};
    if (!date.ok()) return std::nullopt;
    const int h = number(4), min = number(5), s = number(6);
    if (h > 23 || min > 59 || s > 60) return std::nullopt;
    system_clock::duration fraction{};
    if (m[7].matched) {
        std::string digits = m[7].str();
        // Right-padding makes the digits nanoseconds: "5" becomes 500000000, half a second.
        digits.resize(9, '0');
        fraction = duration_cast<system_clock::duration>(nanoseconds{std::stoll(digits)});
    }
    minutes offset{0};
    if (m[8].matched && m[8].str() != "Z") {
        const std::string zone = m[8].str();
        const int zh = std::stoi(zone.substr(1, 2)), zm = std::stoi(zone.substr(4, 2));
        if (zh > 23 || zm > 59) return std::nullopt;
        offset = minutes{(zone[0] == '-' ? -1 : 1) * (zh * 60 + zm)};
    }
    // The offset is taken away to reach UTC: 10:00+02:00 gives 08:00. A second of 60 rolls into
    // the next minute.
    return sys_days{date} + hours{h} + minutes{min} + seconds{s} + fraction - offset;
}

}  // namespace runner
