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
    // Creates the file if needed. A file SQLite calls damaged is kept aside under
    // "<path>.damaged-N", reported once through log, and the store starts fresh; when the file
    // cannot be used at all (a full disk, an I/O error, a permission, another writer) it is left
    // alone and the store runs in memory, also reported once. ":memory:" is memory(). Later
    // notices (a commit that failed, and that it went through again) go to log too, so log
    // must outlive the store.
    static std::unique_ptr<PrefStore> open(const std::string& path, Log& log,
                                           const PrefOptions& options = {});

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
    // The file holds a row under key that this build cannot read; it reads as the default.
    bool unreadable(std::string_view key) const;

    PrefOpen opened() const { return opened_; }
    // Empty while everything written so far reached the file (or no file was asked for);
    // else why it did not: the file could not be used, or the last commit failed.
    const std::string& problem() const { return problem_; }

    // End of frame: the frame's writes survive a crash of the process. A failed write stays
    // pending, is reported once, and is tried again at the next commit.
    void commit();
    // Commit, then sync so that power loss loses nothing written so far.
    void save();
    std::int64_t commits() const { return commits_; }

private:
    PrefStore(PrefMap values, std::unique_ptr<PrefFile> file);
    void forget(std::string_view key);
    const PrefValue* find(std::string_view key, PrefType type) const;
    void put(std::string_view key, PrefValue value);
    void flush(bool durable);

    PrefMap values_;
    PrefChanges pending_;
    std::unique_ptr<PrefFile> file_;  // absent: nothing persists
    std::int64_t commits_ = 0;
    PrefKeySet unreadable_;
    PrefOpen opened_ = PrefOpen::Memory;
    std::string problem_;
    std::string path_;
    Log* log_ = nullptr;
    bool failing_ = false;  // the last commit did not reach the file
};

}  // namespace eng
