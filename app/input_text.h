#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace runner {

// Numbers typed on the command line or in a script: decimal only, the whole text, nothing on
// junk, overflow, NaN or infinities. A leading '+' is allowed, as people write it.
std::optional<std::int64_t> parseDecimal(std::string_view text);
std::optional<std::uint64_t> parseUnsignedDecimal(std::string_view text);
std::optional<double> parseFinite(std::string_view text);

// A word the user typed, fit to be echoed in a one-line reason: control bytes escaped and long
// words cut to their start.
std::string echo(std::string_view text);

// A bound as people read it: 0.0001, 1, 10000000.
std::string boundText(double value);

}  // namespace runner
