/*
 * Reads typed numbers strictly and turns text and bounds into short, printable pieces for
 * messages. The parsers return nothing on bad input; callers then put echo and boundText into the
 * reason they show.
 */
#include "app/input_text.h"

#include <charconv>
#include <cmath>

#include "platform/engine/text.h"

namespace runner {

namespace {

// Counts bytes of input; escaping happens after the cut, so the result can be longer.
constexpr std::size_t kEchoLimit = 60;

}  // namespace

std::optional<std::int64_t> parseDecimal(std::string_view text) { return eng::parseInt64(text); }

std::optional<std::uint64_t> parseUnsignedDecimal(std::string_view text) {
    return eng::parseUint64(text);
}

std::optional<double> parseFinite(std::string_view text) {
    // The general format reads neither hexadecimal nor leading blanks; it does read "nan".
    const auto value = eng::parseDouble(text);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

std::string echo(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    const bool cut = text.size() > kEchoLimit;
    if (cut) {
        std::size_t size = kEchoLimit;
        // Never split a UTF-8 character: back off its continuation bytes.
        while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xc0) == 0x80) --size;
        // The loop tests the first byte to be dropped. If a two-byte character sits at 59 and 60,
        // byte 60 is a continuation, so the size falls to 59 and the whole character goes.
        text = text.substr(0, size);
    }
    std::string out;
    out.reserve(text.size() + 8);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (byte < 0x20 || byte == 0x7f) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        } else {
            out += c;
        }
    }
    if (cut) out += "...";
    return out;
}

std::string boundText(double value) {
    char buffer[64];
    const double magnitude = std::abs(value);
    // Without a forced format, 1e7 would print as "1e+07". The limits on fixed notation also keep
    // the digits well within the buffer.
    const auto format = magnitude == 0.0 || (magnitude >= 1e-6 && magnitude < 1e12)
                            ? std::chars_format::fixed
                            : std::chars_format::scientific;
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, format).ptr;
    return std::string(buffer, end);
}

}  // namespace runner
