#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/store/pref_value.h"

namespace eng {

class Log;
class PrefFile;

// Text keys to int32, float or text. Reads and writes work on memory; the frame's writes reach
// the file at commit, in one transaction. Without a file (unit tests) nothing persists.
class PrefStore {
public:
    static std::unique_ptr<PrefStore> memory();
    // Creates the file if needed. A damaged or unreadable file is kept aside under
    // "<path>.damaged-N", reported once through log, and the store starts fresh; when the file
    // cannot be used at all the store runs in memory, also reported once. ":memory:" is memory().
    static std::unique_ptr<PrefStore> open(const std::string& path, Log& log);

    ~PrefStore();  // commits what is still pending
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    bool hasKey(std::string_view key) const;
    std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getString(std::string_view key, std::string_view fallback = "") const;
    void setInt(std::string_view key, std::int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);
    void deleteAll();
    std::optional<PrefValue> get(std::string_view key) const;
    std::vector<std::pair<std::string, PrefValue>> entries() const;  // sorted by key

    // End of frame: the frame's writes survive a crash of the process. A failed write stays
    // pending and is tried again at the next commit.
    void commit();
    // Commit, then sync so that power loss loses nothing written so far.
    void save();
    std::int64_t commits() const { return commits_; }

private:
    PrefStore(PrefMap values, std::unique_ptr<PrefFile> file);
    const PrefValue* find(std::string_view key, PrefType type) const;
    void put(std::string_view key, PrefValue value);
    void flush(bool durable);

    PrefMap values_;
    PrefChanges pending_;
    std::unique_ptr<PrefFile> file_;  // absent: nothing persists
    std::int64_t commits_ = 0;
};

}  // namespace eng
