#include "platform/engine/store/pref_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/engine/log.h"
#include "platform/engine/store/set_aside.h"

namespace eng {

namespace {

namespace fs = std::filesystem;

// The value column has no declared type, so it keeps what it is given: a REAL stays a REAL
// even when it holds a whole number.
constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID";

const char* typeName(PrefType t) {
    switch (t) {
        case PrefType::Int: return "int";
        case PrefType::Float: return "float";
        case PrefType::Text: return "text";
    }
    return "";
}

struct Finalize {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, Finalize>;

struct Close {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Db = std::unique_ptr<sqlite3, Close>;

struct Failure {
    std::string reason;
    bool damage = false;  // the file's content is at fault, not the moment or the machine
};

// Only SQLite's own verdict on the bytes is damage. A full disk, an I/O error, a permission or a
// busy lock says nothing about the file, and setting it aside would lose a healthy store.
Failure failure(sqlite3* db, int rc) {
    const int primary = rc & 0xff;
    return {db ? sqlite3_errmsg(db) : sqlite3_errstr(rc),
            primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB};
}

Stmt prepare(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    return Stmt(s);
}

std::string_view columnText(sqlite3_stmt* s, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    return text ? std::string_view(text, sqlite3_column_bytes(s, col)) : std::string_view();
}

std::optional<Failure> quickCheck(sqlite3* db) {
    int rc = 0;
    const Stmt s = prepare(db, "PRAGMA quick_check", rc);
    if (rc != SQLITE_OK) return failure(db, rc);
    rc = sqlite3_step(s.get());
    if (rc != SQLITE_ROW) return failure(db, rc);
    const std::string verdict(columnText(s.get(), 0));
    if (verdict == "ok") return std::nullopt;
    // A page the check could not read is told as "error code=N": that is the disk's fault, not
    // the file's, unless N is SQLite's own word for damage.
    for (std::string::size_type at = 0;
         (at = verdict.find("error code=", at)) != std::string::npos;) {
        at += 11;
        const int code = std::atoi(verdict.c_str() + at);
        if (!failure(nullptr, code).damage) return failure(nullptr, code);
    }
    return Failure{"integrity check: " + verdict, true};
}

// A missing table is created later; a table of another shape cannot be repaired.
std::optional<Failure> checkSchema(sqlite3* db, bool& present) {
    int rc = 0;
    const Stmt s = prepare(db, "SELECT name, pk FROM pragma_table_info('prefs')", rc);
    if (rc != SQLITE_OK) return failure(db, rc);
    int columns = 0;
    bool shaped = true;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        const std::string_view name = columnText(s.get(), 0);
        const int pk = sqlite3_column_int(s.get(), 1);
        ++columns;
        if (name == "key")
            shaped = shaped && pk == 1;
        else
            shaped = shaped && (name == "type" || name == "value") && pk == 0;
    }
    if (rc != SQLITE_DONE) return failure(db, rc);
    present = columns > 0;
    if (present && (columns != 3 || !shaped))
        return Failure{"the prefs table has an unknown layout", true};
    return std::nullopt;
}

// Rows are outside input: anything this build cannot read is skipped and left in the file.
std::optional<PrefValue> readValue(sqlite3_stmt* s) {
    // Types first: reading a column as text converts it.
    if (sqlite3_column_type(s, 1) != SQLITE_TEXT) return std::nullopt;
    const int kind = sqlite3_column_type(s, 2);
    const std::string_view type = columnText(s, 1);
    if (type == "int" && kind == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(s, 2);
        if (v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return PrefValue::ofInt(static_cast<std::int32_t>(v));
    }
    if (type == "float") {
        // SQLite keeps a NaN as NULL; it is the only way a float row holds one.
        if (kind == SQLITE_NULL)
            return PrefValue::ofFloat(std::numeric_limits<float>::quiet_NaN());
        if (kind == SQLITE_FLOAT || kind == SQLITE_INTEGER)
            return PrefValue::ofFloat(static_cast<float>(sqlite3_column_double(s, 2)));
        return std::nullopt;
    }
    if (type == "text" && kind == SQLITE_TEXT)
        return PrefValue::ofText(std::string(columnText(s, 2)));
    return std::nullopt;
}

// A key held as a blob is still that key to whoever wrote it.
std::string_view columnBytes(sqlite3_stmt* s, int col) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, col));
    return bytes ? std::string_view(bytes, sqlite3_column_bytes(s, col)) : std::string_view();
}

std::optional<Failure> loadRows(sqlite3* db, PrefMap& values, PrefKeySet& unreadable) {
    int rc = 0;
    const Stmt s = prepare(db, "SELECT key, type, value FROM prefs", rc);
    if (rc != SQLITE_OK) return failure(db, rc);
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        const bool textKey = sqlite3_column_type(s.get(), 0) == SQLITE_TEXT;
        auto v = textKey ? readValue(s.get()) : std::nullopt;
        if (v)
            values.insert_or_assign(std::string(columnText(s.get(), 0)), std::move(*v));
        else
            unreadable.emplace(textKey ? columnText(s.get(), 0) : columnBytes(s.get(), 0));
    }
    if (rc != SQLITE_DONE) return failure(db, rc);
    return std::nullopt;
}

// Reads and checks the file without writing to it, so a damaged file is set aside unchanged.
std::optional<Failure> openAndRead(const std::string& path, const PrefOptions& options, Db& db,
                                   PrefFile::Opened& out) {
    out.values.clear();
    out.unreadable.clear();
    sqlite3* raw = nullptr;
    const int flags = options.readOnly ? SQLITE_OPEN_READONLY
                                       : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags,
                                   options.vfs.empty() ? nullptr : options.vfs.c_str());
    db.reset(raw);
    if (rc != SQLITE_OK) return failure(raw, rc);
    sqlite3_busy_timeout(raw, options.busyMs);
    if (auto f = quickCheck(raw)) return f;
    bool present = false;
    if (auto f = checkSchema(raw, present)) return f;
    if (present)
        if (auto f = loadRows(raw, out.values, out.unreadable)) return f;
    return std::nullopt;
}

// Keys are outside input: a few of them, short and printable, are enough to find the rows.
std::string someKeys(const PrefKeySet& keys) {
    std::string out;
    int shown = 0;
    for (const std::string& key : keys) {
        if (shown == 3) return out + ", ...";
        std::string printable = key.substr(0, 40);
        for (char& c : printable)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
        out += (shown++ ? ", \"" : "\"") + printable + "\"";
    }
    return out;
}

// The one-writer rule: an exclusive flock on "<path>.lock", held while the store is open. The
// kernel drops it when the process ends, however it ends, so a killed run leaves no stale
// lock; and it is not one of SQLite's own locks on the database, so readers of the WAL in other
// processes (prefs get during a play) read on. SQLite's exclusive locking mode would shut
// those readers out.
struct Lock {
    int fd = -1;
    bool busy = false;
    std::string error;
};

Lock takeLock(const std::string& path) {
    Lock out;
    const std::string name = path + ".lock";
    out.fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (out.fd < 0) {
        out.error = std::strerror(errno);
        return out;
    }
    if (::flock(out.fd, LOCK_EX | LOCK_NB) == 0) {
        // Who holds it, for the message the next writer gets.
        const std::string pid = std::to_string(::getpid()) + "\n";
        const bool noted = ::ftruncate(out.fd, 0) == 0 &&
                           ::pwrite(out.fd, pid.data(), pid.size(), 0) ==
                               static_cast<ssize_t>(pid.size());
        static_cast<void>(noted);  // only a nicer message for the next writer
        return out;
    }
    const int why = errno;
    out.busy = why == EWOULDBLOCK;
    out.error = "is in use by another process";
    if (out.busy) {
        char buf[16] = {};
        const ssize_t n = ::pread(out.fd, buf, sizeof buf - 1, 0);
        std::string holder(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
        while (!holder.empty() && (holder.back() == '\n' || holder.back() == '\0'))
            holder.pop_back();
        if (!holder.empty() && holder.find_first_not_of("0123456789") == std::string::npos)
            out.error += " (pid " + holder + ")";
    } else {
        out.error = std::strerror(why);
    }
    ::close(out.fd);
    out.fd = -1;
    return out;
}

}  // namespace

struct PrefFile::Statements {
    Stmt begin, commit, rollback, upsert, erase, wipe, syncFull, syncNormal;
};

namespace {

bool run(sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    while (rc == SQLITE_ROW) rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc == SQLITE_DONE;
}

bool bindText(sqlite3_stmt* s, int index, const std::string& text) {
    return sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8) ==
           SQLITE_OK;
}

// Empty on success, else why the file cannot take writes.
std::string prepareWrites(sqlite3* db, PrefFile::Statements& st) {
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", kCreate})
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            return sqlite3_errmsg(db);
    if (sqlite3_db_readonly(db, "main") == 1) return "the file is read-only";
    const std::pair<Stmt*, const char*> all[] = {
        {&st.begin, "BEGIN IMMEDIATE"},
        {&st.commit, "COMMIT"},
        {&st.rollback, "ROLLBACK"},
        {&st.upsert, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"},
        {&st.erase, "DELETE FROM prefs WHERE key = ?1"},
        {&st.wipe, "DELETE FROM prefs"},
        {&st.syncFull, "PRAGMA synchronous=FULL"},
        {&st.syncNormal, "PRAGMA synchronous=NORMAL"},
    };
    for (const auto& [stmt, sql] : all) {
        int rc = 0;
        *stmt = prepare(db, sql, rc);
        if (rc != SQLITE_OK) return sqlite3_errmsg(db);
    }
    return {};
}

}  // namespace

PrefFile::Opened PrefFile::open(const std::string& path, Log& log,
                                const PrefOptions& options) {
    Opened out;
    const std::string what = "preference store " + path;
    const auto unusable = [&](const std::string& reason, const std::string& said) {
        out.values.clear();
        out.unreadable.clear();
        out.status = PrefOpen::Unusable;
        out.problem = reason;
        log.error(said);
        return std::move(out);
    };
    std::error_code ec;
    const fs::file_status kind = fs::status(path, ec);
    if (options.readOnly && !fs::exists(kind)) {
        out.status = PrefOpen::NoFile;
        out.problem = "there is no such file";
        return out;
    }
    if (fs::exists(kind) && !fs::is_regular_file(kind))
        return unusable("not a file", what + " cannot be opened (not a file); nothing is kept this run");

    Db db;
    if (options.readOnly) {
        if (auto f = openAndRead(path, options, db, out)) {
            const std::string said = f->damage ? " is damaged (" : " cannot be read (";
            return unusable(f->reason, what + said + f->reason + "); left as it is");
        }
        if (!out.unreadable.empty())
            log.error(what + " has rows this build cannot read (" + someKeys(out.unreadable) +
                      "); they read as their defaults");
        out.status = PrefOpen::ReadOnly;
        return out;
    }

    Lock lock = takeLock(path);
    if (lock.busy) {
        out.status = PrefOpen::InUse;
        out.problem = lock.error;
        return out;
    }
    if (lock.fd < 0)
        return unusable(lock.error, what + " cannot be locked for writing (" + lock.error +
                                        "); nothing is kept this run");
    const auto unlock = [&lock] { ::close(lock.fd); };

    std::string note;  // reported with whatever else goes wrong, in one line
    if (auto f = openAndRead(path, options, db, out)) {
        db.reset();
        if (!f->damage) {
            unlock();
            return unusable(f->reason, what + " cannot be opened (" + f->reason +
                                           "); nothing is kept this run");
        }
        const SetAside aside = setAside(path);
        if (!aside.ok) {
            unlock();
            return unusable(f->reason, what + " is damaged (" + f->reason +
                                           ") and cannot be set aside (" + aside.error +
                                           "); nothing is kept this run");
        }
        note = what + " is damaged (" + f->reason + "); kept it as " + aside.name +
               " and started fresh";
        if (auto again = openAndRead(path, options, db, out)) {
            unlock();
            return unusable(again->reason, note + ", but the new file cannot be opened (" +
                                               again->reason + "); nothing is kept this run");
        }
    }
    auto st = std::make_unique<Statements>();
    if (const std::string error = prepareWrites(db.get(), *st); !error.empty()) {
        st.reset();
        db.reset();
        unlock();
        return unusable(error, (note.empty() ? what : note) + ": cannot be written (" + error +
                                   "); nothing is kept this run");
    }
    if (!note.empty()) log.error(note);
    if (!out.unreadable.empty())
        log.error(what + " has rows this build cannot read (" + someKeys(out.unreadable) +
                  "); they read as their defaults and stay in the file until written");
    out.status = PrefOpen::File;
    out.file.reset(new PrefFile(path, db.release(), std::move(st), lock.fd));
    return out;
}

PrefFile::PrefFile(std::string path, sqlite3* db, std::unique_ptr<Statements> statements,
                   int lockFd)
    : path_(std::move(path)), db_(db), st_(std::move(statements)), lockFd_(lockFd) {}

PrefFile::~PrefFile() {
    st_.reset();
    sqlite3_close(db_);
    // Last, so no other writer starts before this one's final checkpoint is done.
    ::close(lockFd_);
}

bool PrefFile::apply(const PrefChanges& changes) {
    if (changes.wipe && !run(st_->wipe.get())) return false;
    for (const auto& [key, value] : changes.keys) {
        if (!value) {
            // After a wipe the row is gone already.
            if (changes.wipe) continue;
            if (!bindText(st_->erase.get(), 1, key) || !run(st_->erase.get())) return false;
            continue;
        }
        sqlite3_stmt* s = st_->upsert.get();
        const char* type = typeName(value->type);
        bool bound = bindText(s, 1, key) &&
                     sqlite3_bind_text(s, 2, type, -1, SQLITE_STATIC) == SQLITE_OK;
        switch (value->type) {
            case PrefType::Int:
                bound = bound && sqlite3_bind_int(s, 3, value->i) == SQLITE_OK;
                break;
            case PrefType::Float:
                bound = bound && sqlite3_bind_double(s, 3, value->f) == SQLITE_OK;
                break;
            case PrefType::Text:
                bound = bound && bindText(s, 3, value->s);
                break;
        }
        if (!bound || !run(s)) {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
            return false;
        }
    }
    return true;
}

bool PrefFile::write(const PrefChanges& changes, bool durable, std::string& error) {
    if (durable) run(st_->syncFull.get());
    bool ok = run(st_->begin.get());
    if (!ok) error = sqlite3_errmsg(db_);
    if (ok) {
        ok = apply(changes) && run(st_->commit.get());
        if (!ok) error = sqlite3_errmsg(db_);
        if (!ok && !sqlite3_get_autocommit(db_)) run(st_->rollback.get());
    }
    if (durable) run(st_->syncNormal.get());
    if (ok) unsynced_ = !durable;
    return ok;
}

void PrefFile::sync() {
    // A full checkpoint syncs the WAL and then the database file.
    if (unsynced_ &&
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr) ==
            SQLITE_OK)
        unsynced_ = false;
    // The file's and the WAL's names must survive too, once per run.
    if (!dirSynced_) {
        const fs::path dir = fs::path(path_).parent_path();
        const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            dirSynced_ = ::fsync(fd) == 0;
            ::close(fd);
        }
    }
}

}  // namespace eng
