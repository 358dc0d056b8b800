#pragma once
#include <memory>
#include <string>

#include "platform/engine/store/pref_value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class Log;

// The store's file: one SQLite database in WAL mode, one row per key. Frame commits are safe
// against a crash of the process; sync() makes them safe against power loss.
class PrefFile {
public:
    struct Opened {
        std::unique_ptr<PrefFile> file;  // absent when the file cannot be used at all
        PrefMap values;
    };
    // Problems are reported once through log; the file's content never makes this throw.
    static Opened open(const std::string& path, Log& log);

    ~PrefFile();
    PrefFile(const PrefFile&) = delete;
    PrefFile& operator=(const PrefFile&) = delete;

    // One transaction; on failure the file is left as it was.
    bool write(const PrefChanges& changes, bool durable);
    void sync();

    struct Statements;

private:
    PrefFile(std::string path, sqlite3* db, std::unique_ptr<Statements> statements);
    bool apply(const PrefChanges& changes);

    std::string path_;
    sqlite3* db_;
    std::unique_ptr<Statements> st_;
    bool unsynced_ = false;  // a frame commit since the last sync
    bool dirSynced_ = false;
};

}  // namespace eng
