#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace eng {

enum class PrefType { Int, Float, Text };

struct PrefValue {
    PrefType type = PrefType::Int;
    std::int32_t i = 0;
    float f = 0;
    std::string s;

    static PrefValue ofInt(std::int32_t v) { return {PrefType::Int, v, 0.0f, {}}; }
    static PrefValue ofFloat(float v) { return {PrefType::Float, 0, v, {}}; }
    static PrefValue ofText(std::string v) { return {PrefType::Text, 0, 0.0f, std::move(v)}; }
};

using PrefMap = std::map<std::string, PrefValue, std::less<>>;

// What a frame changed since the last commit. Replaying it in call order and replaying this
// summary give the same rows: a wipe comes first, then the last word on each key.
struct PrefChanges {
    bool wipe = false;
    std::map<std::string, std::optional<PrefValue>, std::less<>> keys;  // empty: deleted

    bool empty() const { return !wipe && keys.empty(); }
    void clear() {
        wipe = false;
        keys.clear();
    }
};

}  // namespace eng
