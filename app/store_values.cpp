/*
 * Converts stored preference values to text and back, for values typed on a command line.
 * setTyped() obeys a type named by the caller and throws before writing anything when the value
 * does not fit, while applyAssignment() infers the type from the value's own form.
 */
#include "app/store_values.h"

#include <charconv>
#include <stdexcept>
#include <string>

#include "platform/engine/store/pref_store.h"
#include "platform/engine/text.h"

namespace runner {

namespace {
// The whole text must be consumed, so "1.5x" fails, and so does "1.2.3", where reading stops at
// the second point. from_chars also refuses leading blanks and a plus sign.
bool parseFloat(std::string_view text, float& out) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

std::string valueText(const eng::PrefValue& v) {
    switch (v.type) {
        case eng::PrefType::Int: return std::to_string(v.i);
        case eng::PrefType::Float: return eng::formatFloat(v.f);
        case eng::PrefType::Text: return v.s;
    }
    return "";
}

std::string typeName(eng::PrefType t) {
    switch (t) {
        case eng::PrefType::Int: return "int";
        case eng::PrefType::Float: return "float";
        case eng::PrefType::Text: return "text";
    }
    return "?";
}

void setTyped(eng::PrefStore& prefs, std::string_view key, std::string_view type,
              std::string_view value) {
    if (type == "int") {
        const auto parsed = eng::parseInt(value);
        if (!parsed) throw std::invalid_argument("not a 32-bit integer: " + std::string(value));
        prefs.setInt(key, *parsed);
    } else if (type == "float") {
        float f = 0.0f;
        if (!parseFloat(value, f)) throw std::invalid_argument("not a number: " + std::string(value));
        prefs.setFloat(key, f);
    } else if (type == "text") {
        prefs.setString(key, value);
    } else {
        throw std::invalid_argument("type must be int, float or text, not " + std::string(type));
    }
}

void applyAssignment(eng::PrefStore& prefs, std::string_view assignment) {
    // The first '=' splits, so the value may hold more of them: "a=b=c" sets a to "b=c".
    const auto eq = assignment.find('=');
    if (eq == std::string_view::npos || eq == 0)
        throw std::invalid_argument("--set needs KEY=VALUE, got " + std::string(assignment));
    const std::string_view key = assignment.substr(0, eq);
    const std::string_view value = assignment.substr(eq + 1);
    // The tests run from narrowest to widest: "7" is an integer, "7.5" a float, and "1e5", having
    // no point, stays text, as does "1.2.3".
    float f = 0.0f;
    if (eng::parseInt(value))
        setTyped(prefs, key, "int", value);
    else if (value.find('.') != std::string_view::npos && parseFloat(value, f))
        prefs.setFloat(key, f);
    else
        prefs.setString(key, value);
}

}  // namespace runner
