/*
 * Turns numbers, durations and timestamps into text and parses numbers and timestamps back.
 * formatFloat and the number parsers rest on to_chars and from_chars, which ignore the locale. The
 * timestamp reader walks its text with one position that digits and expect advance only on
 * success, so a chain of them stops at the first mismatch. Parsers accept the whole text or return
 * nothing, never a partial value.
 */
#include "platform/engine/text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace eng {
namespace {

template <class T>
std::string shortest(T value) {
    // The longest shortest-form double, such as -1.7976931348623157e+308, takes 24 characters, so
    // the buffer can't run out and the error code needs no test. to_chars writes no terminator,
    // hence the string built from two pointers.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Reads exactly `count` digits at `pos`, moving past them.
bool digits(std::string_view text, std::size_t& pos, std::size_t count, int& out) {
    // The first test keeps the unsigned subtraction from wrapping. On failure pos and out are left
    // untouched. Callers ask for at most four digits, so v stays within 9999.
    if (pos > text.size() || text.size() - pos < count) return false;
    int v = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    pos += count;
    out = v;
    return true;
}

bool expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

// Past this many seconds from the epoch a nanosecond clock overflows.
constexpr std::int64_t kMaxEpochSeconds = 9'200'000'000;

}  // namespace

std::string formatFloat(float value) { return shortest(value); }
std::string formatFloat(double value) { return shortest(value); }

std::string formatLabel(float value) {
    char buffer[32];
    // With g, large values switch to an exponent: 12345678 prints as 1.234568e+07.
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    return buffer;
}

double roundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    const double below = std::floor(value);
    const double fraction = value - below;  // exact for doubles
    if (fraction < 0.5) return below;
    if (fraction > 0.5) return below + 1.0;
    // A tie goes to whichever neighbour is even. For -2.5, below is -3 and fmod gives -1, so the
    // result is -2; comparing with zero works for both signs, where comparing with 1 would miss
    // negative odd numbers.
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

int roundToInt(float value) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    const double r = roundHalfEven(static_cast<double>(value));
    // The limits are compared as doubles, which hold them exactly; as a float the upper one would
    // round up to 2147483648.
    if (r >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (r <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

std::string pad2(int value) {
    // Widened first, because negating the lowest int would overflow an int.
    const long long v = value;
    const unsigned long long magnitude = v < 0 ? static_cast<unsigned long long>(-v)
                                               : static_cast<unsigned long long>(v);
    std::string out = std::to_string(magnitude);
    // Padding comes before the sign, so -7 goes through "7" and "07" to "-07".
    if (out.size() < 2) out.insert(0, 1, '0');
    if (v < 0) out.insert(0, 1, '-');
    return out;
}

std::string minutesSeconds(int totalSeconds) {
    const int total = totalSeconds < 0 ? 0 : totalSeconds;
    // There is no hours field: 3725 seconds read "62:05".
    return pad2(total / 60) + ":" + pad2(total % 60);
}

std::string toUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

namespace {
template <class T>
std::optional<T> parseWhole(std::string_view text) {
    // from_chars takes a leading '-' but not '+'; "+-1" must still fail.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() == '-') return std::nullopt;
    }
    T value{};
    const char* const end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it can't use, so "12abc" yields 12 without an error
    // and only the end test rejects it. Overflow shows up in ec.
    if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return value;
}
}  // namespace

std::optional<int> parseInt(std::string_view text) { return parseWhole<int>(text); }
std::optional<std::int64_t> parseInt64(std::string_view text) {
    return parseWhole<std::int64_t>(text);
}
std::optional<std::uint64_t> parseUint64(std::string_view text) {
    return parseWhole<std::uint64_t>(text);
}
std::optional<double> parseDouble(std::string_view text) { return parseWhole<double>(text); }

std::string isoDateTime(std::chrono::system_clock::time_point time, std::chrono::minutes offset) {
    using namespace std::chrono;
    using Ticks = duration<std::int64_t, std::ratio<1, 10'000'000>>;
    // Whole seconds first so adding the offset cannot overflow the fine-grained clock.
    const auto whole = floor<seconds>(time);
    // floor goes towards the past, so the remainder is never negative, even before 1970: a quarter
    // second before the epoch gives whole -1 and 7500000 ticks.
    const auto ticks = duration_cast<Ticks>(time - whole).count();
    const sys_seconds local{whole.time_since_epoch() + duration_cast<seconds>(offset)};
    const auto day = floor<days>(local);
    const year_month_day date{day};
    const hh_mm_ss<seconds> clock{local - day};

    const auto offsetMinutes = offset.count();
    // The sign is printed on its own because the hours alone can lose it: -30 minutes has zero
    // hours and must read "-00:30".
    const char sign = offsetMinutes < 0 ? '-' : '+';
    const long long absOffset = offsetMinutes < 0 ? -static_cast<long long>(offsetMinutes)
                                                  : static_cast<long long>(offsetMinutes);
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d.%07lld%c%02lld:%02lld",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()), static_cast<long long>(ticks), sign,
                  absOffset / 60, absOffset % 60);
    return buffer;
}

std::optional<DateTime> parseIsoDateTime(std::string_view text) {
    using namespace std::chrono;
    std::size_t pos = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!digits(text, pos, 4, y) || !expect(text, pos, '-') || !digits(text, pos, 2, mo) ||
        !expect(text, pos, '-') || !digits(text, pos, 2, d) || !expect(text, pos, 'T') ||
        !digits(text, pos, 2, h) || !expect(text, pos, ':') || !digits(text, pos, 2, mi) ||
        !expect(text, pos, ':') || !digits(text, pos, 2, s))
        return std::nullopt;

    std::int64_t nanos = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        int count = 0;
        for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++count) {
            // A tenth digit is refused rather than dropped, which also keeps nanos below one
            // second.
            if (count == 9) return std::nullopt;
            nanos = nanos * 10 + (text[pos] - '0');
        }
        if (count == 0) return std::nullopt;
        // Scales a short fraction up to nanoseconds: ".5" has one digit, so 5 is multiplied by ten
        // eight times to 500000000.
        for (; count < 9; ++count) nanos *= 10;
    }

    int offsetMinutes = 0;
    if (pos < text.size() && text[pos] == 'Z') {
        ++pos;
    } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        const bool negative = text[pos] == '-';
        ++pos;
        int oh = 0, om = 0;
        if (!digits(text, pos, 2, oh) || !expect(text, pos, ':') || !digits(text, pos, 2, om))
            return std::nullopt;
        if (oh > 23 || om > 59) return std::nullopt;
        offsetMinutes = (negative ? -1 : 1) * (oh * 60 + om);
    } else {
        // The zone is mandatory; a time without one names no definite instant.
        return std::nullopt;
    }
    if (pos != text.size()) return std::nullopt;

    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)},
                              day{static_cast<unsigned>(d)}};
    // digits checks only width, so ranges are tested here. ok() knows month lengths and leap years
    // and turns down 30 February; a leap second written as 60 is turned down too.
    if (!date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;

    // Local time is ahead of UTC by the offset, so the offset is subtracted:
    // 1970-01-01T00:30:00+01:00 gives 1800 - 3600 = -1800.
    const std::int64_t epochSeconds =
        static_cast<std::int64_t>(sys_days{date}.time_since_epoch().count()) * 86'400 +
        h * 3'600 + mi * 60 + s - static_cast<std::int64_t>(offsetMinutes) * 60;
    // Must come before the conversion below. Four digits allow the year 9999, about 253 billion
    // seconds, so dates beyond roughly 2261 return nothing.
    if (epochSeconds > kMaxEpochSeconds || epochSeconds < -kMaxEpochSeconds) return std::nullopt;

    DateTime out;
    out.time = system_clock::time_point{duration_cast<system_clock::duration>(
        seconds{epochSeconds} + nanoseconds{nanos})};
    out.offset = minutes{offsetMinutes};
    return out;
}

}  // namespace eng
