#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Shortest text that reads back to the same value: 412.5f -> "412.5", 3.0f -> "3".
std::string formatFloat(float value);
std::string formatFloat(double value);
// As a label shows a float by default: at most seven significant digits, no trailing zeros,
// so 0.6f * 100 reads "60" where the shortest exact text is "60.000004".
std::string formatLabel(float value);

// Halves go to the even neighbour: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
double roundHalfEven(double value);
// Same rounding; NaN reads 0 and values past the int range saturate.
int roundToInt(float value);

// "mm:ss" with minutes growing past two digits; negative totals read "00:00".
std::string minutesSeconds(int totalSeconds);
// At least two digits: 7 -> "07", 123 -> "123", -7 -> "-07".
std::string pad2(int value);
// ASCII letters only; other bytes pass through.
std::string toUpper(std::string_view text);
// Optional sign then digits, the whole text; nothing on junk or overflow. A leading '+' is
// taken, as people write it.
std::optional<int> parseInt(std::string_view text);
std::optional<std::int64_t> parseInt64(std::string_view text);
std::optional<std::uint64_t> parseUint64(std::string_view text);  // no sign but '+'
// The same for a decimal number with a point or an exponent; "nan" and "inf" read as such.
std::optional<double> parseDouble(std::string_view text);

struct DateTime {
    std::chrono::system_clock::time_point time;
    std::chrono::minutes offset{0};
};

// "2026-12-22T21:27:14.1234567+01:00": local time at the offset, seven fractional digits.
std::string isoDateTime(std::chrono::system_clock::time_point time, std::chrono::minutes offset);
// Reads what isoDateTime writes, with 1 to 9 fractional digits (or none) and "Z" for UTC.
std::optional<DateTime> parseIsoDateTime(std::string_view text);

}  // namespace eng
