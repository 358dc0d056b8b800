#pragma once
#include <string>
#include <string_view>

namespace eng {
class PrefStore;
struct PrefValue;
enum class PrefType;
}

namespace runner {

// Typed writes as QA types them: TYPE is int, float or text. Throws std::invalid_argument with
// a one-line reason when the value does not fit its type.
void setTyped(eng::PrefStore& prefs, std::string_view key, std::string_view type,
              std::string_view value);

// A stored value as QA reads it: "700", "1.5", or the text itself; and its type's name.
std::string valueText(const eng::PrefValue& value);
std::string typeName(eng::PrefType type);

// --set KEY=VALUE: an integer, else a number with a point (float), else text.
void applyAssignment(eng::PrefStore& prefs, std::string_view assignment);

}  // namespace runner
