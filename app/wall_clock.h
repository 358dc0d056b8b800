#pragma once
#include <chrono>
#include <optional>
#include <string_view>

namespace runner {

// "2026-12-24", "2026-12-24T10:00", "2026-12-24T10:00:00Z", "2026-12-24T10:00:00.5+02:00":
// the runner's --now, read as a moment; times without a zone are UTC. Nothing for anything
// else, a day that does not exist included.
std::optional<std::chrono::system_clock::time_point> parseIsoTime(std::string_view text);

}  // namespace runner
