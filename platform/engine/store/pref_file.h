#pragma once
#include <memory>
#include <string>

#include "platform/engine/store/pref_value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class Log;

// The store's file: one SQLite database in WAL mode, one row per key. Frame commits are safe
// against a crash of the process; sync() makes them safe against power loss. A writer holds
// "<path>.lock" for its life, so one process writes a store at a time.
class PrefFile {
public:
    struct Opened {
        std::unique_ptr<PrefFile> file;  // absent unless status is File
        PrefMap values;
        PrefKeySet unreadable;  // keys of rows this build cannot read, left in the file
        PrefOpen status = PrefOpen::Unusable;
        std::string problem;  // why the file is not in use, when it is not
    };
    // Problems are reported once through log, except InUse and NoFile, which the caller
    // reports as it sees fit; the file's content never makes this throw.
    static Opened open(const std::string& path, Log& log, const PrefOptions& options);

    ~PrefFile();
    PrefFile(const PrefFile&) = delete;
    PrefFile& operator=(const PrefFile&) = delete;

    // One transaction; on failure the file is left as it was and error says why.
    bool write(const PrefChanges& changes, bool durable, std::string& error);
    void sync();

    struct Statements;

private:
    PrefFile(std::string path, sqlite3* db, std::unique_ptr<Statements> statements, int lockFd);
    bool apply(const PrefChanges& changes);

    std::string path_;
    sqlite3* db_;
    std::unique_ptr<Statements> st_;
    int lockFd_;
    bool unsynced_ = false;  // a frame commit since the last sync
    bool dirSynced_ = false;
};

}  // namespace eng
