#include "platform/engine/store/pref_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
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

// Long enough to outwait a tool reading the file, short enough not to stall the game for long.
constexpr int kBusyMs = 2000;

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

bool transient(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM ||
           primary == SQLITE_INTERRUPT;
}

Failure failure(sqlite3* db, int rc, const std::string& path) {
    std::error_code ec;
    const bool damage = !transient(rc) && fs::is_regular_file(path, ec);
    return {db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), damage};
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

std::optional<Failure> quickCheck(sqlite3* db, const std::string& path) {
    int rc = 0;
    const Stmt s = prepare(db, "PRAGMA quick_check", rc);
    if (rc != SQLITE_OK) return failure(db, rc, path);
    rc = sqlite3_step(s.get());
    if (rc != SQLITE_ROW) return failure(db, rc, path);
    const std::string_view verdict = columnText(s.get(), 0);
    if (verdict != "ok") return Failure{"integrity check: " + std::string(verdict), true};
    return std::nullopt;
}

// A missing table is created later; a table of another shape cannot be repaired.
std::optional<Failure> checkSchema(sqlite3* db, const std::string& path, bool& present) {
    int rc = 0;
    const Stmt s = prepare(db, "SELECT name, pk FROM pragma_table_info('prefs')", rc);
    if (rc != SQLITE_OK) return failure(db, rc, path);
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
    if (rc != SQLITE_DONE) return failure(db, rc, path);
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

std::optional<Failure> loadRows(sqlite3* db, const std::string& path, PrefMap& values) {
    int rc = 0;
    const Stmt s = prepare(db, "SELECT key, type, value FROM prefs", rc);
    if (rc != SQLITE_OK) return failure(db, rc, path);
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        if (sqlite3_column_type(s.get(), 0) != SQLITE_TEXT) continue;
        if (auto v = readValue(s.get()))
            values.insert_or_assign(std::string(columnText(s.get(), 0)), std::move(*v));
    }
    if (rc != SQLITE_DONE) return failure(db, rc, path);
    return std::nullopt;
}

// Reads and checks the file without writing to it, so a damaged file is set aside unchanged.
std::optional<Failure> openAndRead(const std::string& path, Db& db, PrefMap& values) {
    values.clear();
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db.reset(raw);
    if (rc != SQLITE_OK) return failure(raw, rc, path);
    sqlite3_busy_timeout(raw, kBusyMs);
    if (auto f = quickCheck(raw, path)) return f;
    bool present = false;
    if (auto f = checkSchema(raw, path, present)) return f;
    if (present)
        if (auto f = loadRows(raw, path, values)) return f;
    return std::nullopt;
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

PrefFile::Opened PrefFile::open(const std::string& path, Log& log) {
    Opened out;
    const std::string what = "preference store " + path;
    Db db;
    std::string note;  // reported with whatever else goes wrong, in one line
    if (auto f = openAndRead(path, db, out.values)) {
        db.reset();
        out.values.clear();
        if (!f->damage) {
            log.error(what + " cannot be opened (" + f->reason + "); nothing is kept this run");
            return out;
        }
        const SetAside aside = setAside(path);
        if (!aside.ok) {
            log.error(what + " is damaged (" + f->reason + ") and cannot be set aside (" +
                      aside.error + "); nothing is kept this run");
            return out;
        }
        note = what + " is damaged (" + f->reason + "); kept it as " + aside.name +
               " and started fresh";
        if (auto again = openAndRead(path, db, out.values)) {
            log.error(note + ", but the new file cannot be opened (" + again->reason +
                      "); nothing is kept this run");
            return out;
        }
    }
    auto st = std::make_unique<Statements>();
    if (const std::string error = prepareWrites(db.get(), *st); !error.empty()) {
        log.error((note.empty() ? what : note) + ": cannot be written (" + error +
                  "); nothing is kept this run");
        return out;
    }
    if (!note.empty()) log.error(note);
    out.file.reset(new PrefFile(path, db.release(), std::move(st)));
    return out;
}

PrefFile::PrefFile(std::string path, sqlite3* db, std::unique_ptr<Statements> statements)
    : path_(std::move(path)), db_(db), st_(std::move(statements)) {}

PrefFile::~PrefFile() {
    st_.reset();
    sqlite3_close(db_);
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

bool PrefFile::write(const PrefChanges& changes, bool durable) {
    if (durable) run(st_->syncFull.get());
    bool ok = run(st_->begin.get());
    if (ok) {
        ok = apply(changes) && run(st_->commit.get());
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
