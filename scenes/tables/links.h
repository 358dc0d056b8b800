#pragma once
#include <string_view>

namespace scenes {

// Addresses the game opens in the browser.
inline constexpr std::string_view kPrivacyPolicyUrl = "https://example.com/shooter/privacy";

}  // namespace scenes
