#pragma once
#include <string>
#include <string_view>

namespace eng {
class PrefStore;
}

namespace runner {

// Typed writes as QA types them: TYPE is int, float or text. Throws std::invalid_argument with
// a one-line reason when the value does not fit its type.
void setTyped(eng::PrefStore& prefs, std::string_view key, std::string_view type,
              std::string_view value);

// --set KEY=VALUE: an integer, else a number with a point (float), else text.
void applyAssignment(eng::PrefStore& prefs, std::string_view assignment);

}  // namespace runner
