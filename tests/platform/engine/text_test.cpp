/*
 * Checks the text and rounding helpers by comparing results with fixed expected values, mostly
 * from tables of cases run in a loop. The number, clock and integer cases stand alone. The date
 * cases share one helper that builds UTC instants to the 100-nanosecond tick, and they run in both
 * directions: instant to text, text to instant, and a round trip. The tests keep no shared state,
 * so their order doesn't matter.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "platform/engine/text.h"

namespace {

using namespace std::chrono;
using Ticks = duration<long long, std::ratio<1, 10'000'000>>;

// The argument's type decides how many digits are needed: a third takes eight as a float,
// 0.33333334, but sixteen as a double, 0.3333333333333333. Widening a float before formatting
// would expose its binary error, so 0.1f would no longer print as 0.1.
TEST(Text, FloatsPrintTheShortestTextThatReadsBack) {
    struct Case {
        float value;
        const char* text;
    } const cases[] = {
        {412.5f, "412.5"}, {3.0f, "3"}, {0.1f, "0.1"}, {-0.75f, "-0.75"},
        {0.0f, "0"},       {100.0f, "100"}, {1.0f / 3.0f, "0.33333334"},
    };
    for (const auto& c : cases) EXPECT_EQ(eng::formatFloat(c.value), c.text);
    EXPECT_EQ(eng::formatFloat(0.1), "0.1");
    EXPECT_EQ(eng::formatFloat(1.0 / 3.0), "0.3333333333333333");
    EXPECT_EQ(eng::formatFloat(2.0), "2");
    // A label's own format: seven significant digits.
    EXPECT_EQ(eng::formatLabel(0.6f * 100.0f), "60");
    EXPECT_EQ(eng::formatLabel(100.0f / 3.0f), "33.33333");
    EXPECT_EQ(eng::formatLabel(12.5f), "12.5");
}

TEST(Text, RoundsHalfToEven) {
    struct Case {
        double in;
        double out;
    } const cases[] = {
        {2.5, 2},   {3.5, 4},   {-2.5, -2}, {-3.5, -4}, {0.5, 0},       {1.5, 2},
        {2.4, 2},   {2.6, 3},   {-2.6, -3}, {-0.4, -0}, {1e300, 1e300}, {4503599627370497.0,
                                                                          4503599627370497.0},
    };
    // The comparison treats both zeros as equal, so the -0.4 case checks the value and not the
    // sign of zero. 4503599627370497 is 2^52 + 1, where neighbouring doubles are 1 apart: adding
    // 0.5 and flooring would give the even neighbour ending in 498, while the right answer is the
    // input itself.
    for (const auto& c : cases) EXPECT_EQ(eng::roundHalfEven(c.in), c.out) << c.in;

    EXPECT_EQ(eng::roundToInt(2.5f), 2);
    EXPECT_EQ(eng::roundToInt(3.5f), 4);
    EXPECT_EQ(eng::roundToInt(-2.5f), -2);
    EXPECT_EQ(eng::roundToInt(7.49f), 7);
    // NaN and values beyond int need their own answers, since a plain cast of them is undefined in
    // C++. NaN gives 0, and the others stop at the nearer int limit.
    EXPECT_EQ(eng::roundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(eng::roundToInt(1e20f), INT_MAX);
    EXPECT_EQ(eng::roundToInt(-1e20f), INT_MIN);
}

TEST(Text, ClockAndPaddingFormats) {
    struct Case {
        int seconds;
        const char* text;
    } const clocks[] = {
        {300, "05:00"}, {59, "00:59"}, {0, "00:00"}, {-5, "00:00"},
        {61, "01:01"},  {6000, "100:00"}, {INT_MIN, "00:00"},
    };
    // Minutes don't roll over into hours, so 6000 seconds is 100 minutes, and negative times show
    // as zero. INT_MIN is included because it has no positive counterpart in int.
    for (const auto& c : clocks) EXPECT_EQ(eng::minutesSeconds(c.seconds), c.text) << c.seconds;

    EXPECT_EQ(eng::pad2(7), "07");
    EXPECT_EQ(eng::pad2(0), "00");
    EXPECT_EQ(eng::pad2(12), "12");
    EXPECT_EQ(eng::pad2(123), "123");
    // Two is a minimum width for the digits alone: the sign is extra, and longer numbers aren't
    // cut. The magnitude of INT_MIN doesn't fit in int, so negating it as an int would overflow.
    EXPECT_EQ(eng::pad2(-7), "-07");
    EXPECT_EQ(eng::pad2(INT_MIN), "-2147483648");

    EXPECT_EQ(eng::toUpper("Wave 3: go!"), "WAVE 3: GO!");
    EXPECT_EQ(eng::toUpper("\xc3\xa9z"), "\xc3\xa9Z");  // non-ASCII bytes untouched
}

TEST(Text, ParsesWholeIntegersAndReportsFailure) {
    struct Case {
        const char* text;
        std::optional<int> value;
    } const cases[] = {
        {"42", 42},
        {"-17", -17},
        {"+8", 8},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"+-3", std::nullopt},
        {"--3", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"12a", std::nullopt},
        {"1.5", std::nullopt},
        {"0x10", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    // An empty optional keeps a refusal apart from a parsed 0. The whole string has to be one
    // decimal number with at most one sign, and the values just past either int limit are refused,
    // not clamped.
    for (const auto& c : cases) EXPECT_EQ(eng::parseInt(c.text), c.value) << '"' << c.text << '"';
}

system_clock::time_point at(year_month_day date, seconds clock, long long ticks = 0) {
    return system_clock::time_point{duration_cast<system_clock::duration>(
        sys_days{date}.time_since_epoch() + clock + Ticks{ticks})};
}

TEST(Text, IsoDateTimeWritesLocalTimeWithSevenDigitsAndOffset) {
    struct Case {
        system_clock::time_point time;
        minutes offset;
        const char* text;
    } const cases[] = {
        {at(2026y / 12 / 22, 20h + 27min + 14s, 1234567), 60min,
         "2026-12-22T21:27:14.1234567+01:00"},
        {at(2026y / 1 / 1, 2h), -330min, "2025-12-31T20:30:00.0000000-05:30"},
        {at(2024y / 2 / 28, 23h + 30min), 45min, "2024-02-29T00:15:00.0000000+00:45"},
        {system_clock::time_point{} - nanoseconds{100}, 0min,
         "1969-12-31T23:59:59.9999999+00:00"},
    };
    // The offset is added before the date is split up, so it can change the day, month or year:
    // 02:00 on 1 January at -330 minutes is 20:30 on 31 December. The instant 100 ns before 1970
    // needs rounding down to the earlier second, giving .9999999 and not a negative fraction.
    for (const auto& c : cases) EXPECT_EQ(eng::isoDateTime(c.time, c.offset), c.text);
}

TEST(Text, IsoDateTimeReadsBackWhatItWrites) {
    // In minutes, covering both signs and a half hour: -570 is written -09:30 and 840 is +14:00.
    const minutes offsets[] = {0min, 60min, -300min, -570min, 840min};
    const auto base = at(2026y / 12 / 22, 21h + 27min + 14s, 1234567);
    for (const auto offset : offsets) {
        for (const auto time : {base, base + 36h, system_clock::time_point{} - 1s}) {
            const auto text = eng::isoDateTime(time, offset);
            const auto parsed = eng::parseIsoDateTime(text);
            // Stops the test here on failure, because reading through an empty optional below
            // would be undefined.
            ASSERT_TRUE(parsed) << text;
            EXPECT_EQ(parsed->time, time) << text;
            EXPECT_EQ(parsed->offset, offset) << text;
        }
    }
}

TEST(Text, IsoDateTimeAcceptsZuluAndShortFractions) {
    const auto utc = eng::parseIsoDateTime("2026-03-01T10:00:00Z");
    ASSERT_TRUE(utc);
    EXPECT_EQ(utc->time, at(2026y / 3 / 1, 10h));
    EXPECT_EQ(utc->offset, 0min);

    const auto east = eng::parseIsoDateTime("2026-03-01T10:00:00.5+02:00");
    ASSERT_TRUE(east);
    // The offset is subtracted to get UTC, so 10:00 at +02:00 is 08:00. The single digit 5 means
    // tenths, hence 5'000'000 ticks and not 5.
    EXPECT_EQ(east->time, at(2026y / 3 / 1, 8h, 5'000'000));
    EXPECT_EQ(east->offset, 120min);
}

TEST(Text, IsoDateTimeRejectsMalformedText) {
    const char* const bad[] = {
        "",
        "2026-12-22",
        "2026-12-22T21:27:14",             // no offset
        "2026-12-22 21:27:14Z",            // space for T
        "2026-13-01T00:00:00Z",            // month
        "2026-02-29T00:00:00Z",            // not a leap year
        "2026-12-22T24:00:00Z",            // hour
        "2026-12-22T21:60:00Z",            // minute
        "2026-12-22T21:27:60Z",            // second
        "2026-12-22T21:27:14.Z",           // empty fraction
        "2026-12-22T21:27:14.1234567891Z", // ten fractional digits
        "2026-12-22T21:27:14+1:00",
        "2026-12-22T21:27:14+01:60",
        "2026-12-22T21:27:14+0100",
        "2026-12-22T21:27:14Zjunk",
        "9999-12-31T23:59:59Z",            // past what the clock can hold
    };
    // The last entry is well formed but out of range: a 64-bit count of nanoseconds from 1970 ends
    // in the year 2262.
    for (const char* text : bad) EXPECT_FALSE(eng::parseIsoDateTime(text)) << text;
}

}  // namespace
