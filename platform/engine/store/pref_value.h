#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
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
using PrefKeySet = std::set<std::string, std::less<>>;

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

namespace eng {

// How a store file is opened. The defaults are the game's.
struct PrefOptions {
    // Look, never touch: no file is created, locked, set aside or written.
    bool readOnly = false;
    // A SQLite VFS by name, empty for the default one; tests inject faults through it.
    std::string vfs;
    // Long enough to outwait a tool reading the file, short enough not to stall the game for long.
    int busyMs = 2000;
};

// What open found.
enum class PrefOpen {
    Memory,    // no file asked for
    File,      // the file is in use; writes reach it at commit
    ReadOnly,  // read from the file, which is closed again; writes stay in memory
    NoFile,    // read-only and there is no file
    InUse,     // another writer holds the file; nothing was read
    Unusable,  // the file cannot be used; the store runs in memory
};

}  // namespace eng
