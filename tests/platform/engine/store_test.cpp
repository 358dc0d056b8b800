/*
 * Exercises the preference store against real files: typed reads, exact round trips, counted
 * commits, damaged or unusable files, a killed process, failing file operations, and several
 * stores on one path. Each test works in its own temporary folder and collects the error lines
 * that the store logs. A store holds its file until it is destroyed, and destroying it commits
 * what is pending, so the tests close one store before opening the next writer. An in-memory store
 * given the same calls often serves as the model for what the file should hold. Raw SQLite
 * connections shape or inspect files outside the store.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/store/pref_store.h"

namespace {

namespace fs = std::filesystem;
using eng::PrefStore;
using eng::PrefType;
using eng::PrefValue;

// Entries as one line, floats in hex, so a mismatch shows exactly what differs.
std::string show(const std::vector<std::pair<std::string, PrefValue>>& entries) {
    // Each entry ends in a space, so the expected strings in the tests do too, and no entries give
    // an empty string.
    std::string out;
    for (const auto& [key, v] : entries) {
        out += "[" + key + "]=";
        char buf[64];
        switch (v.type) {
            case PrefType::Int: out += "int:" + std::to_string(v.i); break;
            case PrefType::Float:
                std::snprintf(buf, sizeof buf, "float:%a", static_cast<double>(v.f));
                out += buf;
                break;
            case PrefType::Text: out += "text:" + v.s; break;
        }
        out += " ";
    }
    return out;
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string, not as an error.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // for whoever opens it next.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Straight SQL on a store file, for shaping what the store will find there.
void rawSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    // SQLite allocates the message, so it has to be freed with SQLite's own function, which
    // accepts null.
    sqlite3_free(error);
    sqlite3_close(db);
}

int rawInt(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* s = nullptr;
    // Stays -1 if the query fails or gives no row, which keeps a failure apart from a count of 0.
    int n = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        n = sqlite3_column_int(s, 0);
    // The statement has to be finalised before the connection closes, as sqlite3_close refuses
    // while one is outstanding.
    sqlite3_finalize(s);
    sqlite3_close(db);
    return n;
}

class Store : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = ::testing::TempDir() + "store-XXXXXX";
        // mkdtemp replaces the trailing Xs in place, so it needs a writable string, and the
        // folder's real name is known only afterwards.
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        // Only error lines are kept, so a test can demand exactly one report, or none, while
        // ordinary log lines pass unseen.
        log_.setSink([this](std::string_view line, bool isError) {
            if (isError) errors_.emplace_back(line);
        });
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code form reports failure without throwing, so a failed cleanup does not
        // become a test error.
        fs::remove_all(dir_, ec);
    }

    std::string path(const std::string& name = "game.prefs") const {
        return (dir_ / name).string();
    }
    // The caller owns the store. Used as a temporary it lives to the end of the statement, then
    // commits and lets go of the file, which many tests below use to write in one line.
    std::unique_ptr<PrefStore> open(const std::string& p) { return PrefStore::open(p, log_); }
    std::unique_ptr<PrefStore> open() { return open(path()); }

    fs::path dir_;
    eng::Log log_;
    std::vector<std::string> errors_;
};

// The same reads must hold in memory, on a file, and after the file is reopened.
TEST_F(Store, TypedReadsGiveTheFallbackForMissingKeysAndOtherTypes) {
    const auto fill = [](PrefStore& s) {
        s.setInt("i", 7);
        s.setFloat("f", 2.5f);
        s.setString("s", "seven");
        s.setInt("", 11);  // the empty key is a key like any other
    };
    struct Backend {
        const char* name;
        std::function<std::unique_ptr<PrefStore>()> make;
    };
    // The order counts: the reopened backend reads the file left by the file backend, whose store
    // has been destroyed by then at the end of its loop pass.
    const std::vector<Backend> backends = {
        {"memory", [&] {
             auto s = open(":memory:");
             fill(*s);
             return s;
         }},
        {"file", [&] {
             auto s = open();
             fill(*s);
             s->commit();
             return s;
         }},
        {"reopened", [&] {
             // The first store is gone at the end of this statement. If it were still alive, the
             // next open would find the file in use.
             open()->commit();  // the "file" backend wrote it already
             return open();
         }},
    };
    struct Row {
        const char* key;
        bool has;
        std::int32_t i;
        float f;
        const char* s;
    };
    // The fallbacks -1, -1.5 and fb differ from every stored value, so each column shows whether a
    // value was read or the fallback given. The rows also show that types are not converted, 7
    // under i gives -1.5 as a float, and that keys are case-sensitive.
    const Row rows[] = {
        {"i", true, 7, -1.5f, "fb"},
        {"f", true, -1, 2.5f, "fb"},
        {"s", true, -1, -1.5f, "seven"},
        {"", true, 11, -1.5f, "fb"},
        {"missing", false, -1, -1.5f, "fb"},
        {"I", false, -1, -1.5f, "fb"},
    };
    for (const Backend& b : backends) {
        const auto store = b.make();
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(b.name) + " key [" + r.key + "]");
            EXPECT_EQ(store->hasKey(r.key), r.has);
            EXPECT_EQ(store->get(r.key).has_value(), r.has);
            EXPECT_EQ(store->getInt(r.key, -1), r.i);
            EXPECT_EQ(store->getFloat(r.key, -1.5f), r.f);
            EXPECT_EQ(store->getString(r.key, "fb"), r.s);
        }
        EXPECT_EQ(store->getInt("missing"), 0);
        EXPECT_EQ(store->getFloat("missing"), 0.0f);
        EXPECT_EQ(store->getString("missing"), "");
    }
    // The name :memory: is taken as a request for a store in memory, so no file of that name may
    // appear.
    EXPECT_FALSE(fs::exists(":memory:"));
    EXPECT_TRUE(errors_.empty());
}

TEST_F(Store, DeletesApplyInCallOrderAndEntriesSortByBytes) {
    // The first commit puts a, b and gone in place, so the later deletes meet both committed rows
    // and the pending c. Only what is set after deleteAll can remain, which is why b ends as 4 and
    // a is absent.
    const auto play = [](PrefStore& s) {
        s.setInt("b", 1);
        s.setInt("a", 2);
        s.setString("gone", "x");
        s.commit();
        s.deleteKey("gone");
        s.setInt("c", 3);
        s.deleteAll();
        s.setInt("b", 4);
        s.setString("\xc3\xa9", "after ascii");
        s.setFloat("C", 0.25f);
        s.setInt("", 5);
        s.setInt("d", 6);
        s.deleteKey("d");
        s.deleteKey("never there");
        s.commit();
    };
    // Keys sort by their bytes: the empty key, then C (0x43), b (0x62) and last the two-byte
    // character starting with 0xc3.
    const std::string expected =
        "[]=int:5 [C]=float:0x1p-2 [b]=int:4 [\xc3\xa9]=text:after ascii ";
    auto memory = PrefStore::memory();
    play(*memory);
    EXPECT_EQ(show(memory->entries()), expected);
    play(*open());
    EXPECT_EQ(show(open()->entries()), expected);
    // Counts the rows in the table itself, so a deleted key left in the file would show even if
    // the store hid it.
    EXPECT_EQ(rawInt(path(), "SELECT count(*) FROM prefs"), 4);
}

TEST_F(Store, ValuesRoundTripExactlyThroughTheFile) {
    // Strings with a zero byte inside are built with an explicit length, since the constructor
    // from a plain literal would stop at that byte. One key contains SQL text, which has to be
    // stored as a key and not run.
    const std::vector<std::pair<std::string, PrefValue>> values = {
        {"int min", PrefValue::ofInt(std::numeric_limits<std::int32_t>::min())},
        {"int max", PrefValue::ofInt(std::numeric_limits<std::int32_t>::max())},
        {"int zero", PrefValue::ofInt(0)},
        {"float tenth", PrefValue::ofFloat(0.1f)},
        {"float whole", PrefValue::ofFloat(3.0f)},
        {"float minus zero", PrefValue::ofFloat(-0.0f)},
        {"float denormal", PrefValue::ofFloat(std::numeric_limits<float>::denorm_min())},
        {"float max", PrefValue::ofFloat(std::numeric_limits<float>::max())},
        {"float -inf", PrefValue::ofFloat(-std::numeric_limits<float>::infinity())},
        {"text empty", PrefValue::ofText("")},
        {"text utf8", PrefValue::ofText("caf\xc3\xa9 \xe2\x9c\x93")},
        {"text nul", PrefValue::ofText(std::string("a\0b", 3))},
        {"text long", PrefValue::ofText(std::string(100000, 'x'))},
        {"text quote", PrefValue::ofText("it's \"quoted\"")},
        {"'); DROP TABLE prefs; --", PrefValue::ofInt(1)},
        {std::string("key\0nul", 7), PrefValue::ofInt(2)},
    };
    {
        auto store = open();
        for (const auto& [key, v] : values) {
            switch (v.type) {
                case PrefType::Int: store->setInt(key, v.i); break;
                case PrefType::Float: store->setFloat(key, v.f); break;
                case PrefType::Text: store->setString(key, v.s); break;
            }
        }
        // NaN is kept out of the list because the list is compared bit by bit; it only has to come
        // back as some NaN.
        store->setFloat("float nan", std::numeric_limits<float>::quiet_NaN());
        store->save();
    }
    const auto store = open();
    for (const auto& [key, v] : values) {
        SCOPED_TRACE(key);
        const auto got = store->get(key);
        ASSERT_TRUE(got.has_value());
        ASSERT_EQ(got->type, v.type);
        EXPECT_EQ(got->i, v.i);
        // Comparing bits tells -0.0 from 0.0, which == takes as equal.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got->f), std::bit_cast<std::uint32_t>(v.f));
        EXPECT_EQ(got->s, v.s);
    }
    EXPECT_TRUE(std::isnan(store->getFloat("float nan")));
    EXPECT_EQ(store->entries().size(), values.size() + 1);
}

TEST_F(Store, CommitsOnlyWhenSomethingChangedAndClosingCommitsTheRest) {
    {
        auto store = open();
        store->commit();
        EXPECT_EQ(store->commits(), 0);
        store->setInt("a", 1);
        // Two writes to one key before a commit make one commit, and the commit after it finds
        // nothing left to write.
        store->setInt("a", 2);
        store->commit();
        store->commit();
        EXPECT_EQ(store->commits(), 1);
        store->save();
        EXPECT_EQ(store->commits(), 1);
        store->deleteKey("a");
        store->save();
        EXPECT_EQ(store->commits(), 2);
        // Nothing commits this write explicitly; the end of the block destroys the store, and that
        // has to write it.
        store->setString("late", "written after the last frame");
    }
    const auto store = open();
    EXPECT_FALSE(store->hasKey("a"));
    EXPECT_EQ(store->getString("late"), "written after the last frame");
}

TEST_F(Store, SkipsRowsItCannotReadWithoutCallingTheFileDamaged) {
    // The temporary store makes the table and closes, so the raw SQL below finds a finished file.
    open()->setInt("good", 3);
    rawSql(path(),
           "INSERT INTO prefs VALUES ('unknown type', 'bool', 1), ('int as text', 'int', '7'),"
           " ('int too big', 'int', 4294967296), ('float as text', 'float', 'x'),"
           " ('text as int', 'text', 5), ('text as blob', 'text', x'00'),"
           " ('type as int', 3, 1), (x'41', 'int', 1), ('float whole', 'float', 2)");
    auto store = open();
    // Of the nine rows added by hand only one can be read: a whole number stored under float gives
    // 2.0. The others have an unknown type, a value that does not match its type, a number beyond
    // 32 bits (4294967296 is 2 to the 32nd), or a type or key that is not text.
    EXPECT_EQ(show(store->entries()), "[float whole]=float:0x1p+1 [good]=int:3 ");
    ASSERT_EQ(errors_.size(), 1u) << "reported, once";
    EXPECT_NE(errors_[0].find("cannot read"), std::string::npos) << errors_[0];
    EXPECT_FALSE(fs::exists(path() + ".damaged-1"));
    // Rows that exist are told apart from keys that are absent, until a write replaces them.
    for (const char* key : {"unknown type", "int too big", "type as int", "A"})
        EXPECT_TRUE(store->unreadable(key)) << key;
    // The row asked for as A just above was stored under a blob key of the single byte 0x41, which
    // is that letter, so it counts as present but unreadable.
    EXPECT_FALSE(store->unreadable("good"));
    EXPECT_FALSE(store->unreadable("absent"));
    // Both a set and a delete end the unreadable state of their key at once, before any commit,
    // and leave the other unreadable rows as they were.
    store->setInt("int too big", 1);
    store->deleteKey("unknown type");
    EXPECT_FALSE(store->unreadable("int too big"));
    EXPECT_FALSE(store->unreadable("unknown type"));
    EXPECT_TRUE(store->unreadable("type as int"));

    // Delete all means every row, also those this build cannot read.
    store->deleteAll();
    store->commit();
    EXPECT_EQ(rawInt(path(), "SELECT count(*) FROM prefs"), 0);
}

TEST_F(Store, DamagedFileIsKeptAsideReportedOnceAndTheStoreStartsFresh) {
    const auto realDb = [this] {
        auto store = open(path("real.prefs"));
        for (int k = 0; k < 300; ++k)
            store->setString("key" + std::to_string(k), std::string(200, 'v'));
        // The store is closed before its bytes are read, so the copy is that of a finished file
        // and not of one in use.
        store.reset();
        std::string bytes = readBytes(path("real.prefs"));
        fs::remove(path("real.prefs"));
        return bytes;
    };
    // The store's rows intact, another table's page overwritten: only the integrity check sees it.
    const auto damageElsewhere = [this](const std::string& p) {
        open(p)->setInt("intact", 1);
        rawSql(p, "CREATE TABLE other (x); INSERT INTO other VALUES (1), (2)");
        const int page = rawInt(p, "SELECT rootpage FROM sqlite_schema WHERE name = 'other'");
        const int size = rawInt(p, "PRAGMA page_size");
        // Page 1 holds the file header, and damage there would make a different case from the one
        // wanted.
        ASSERT_GT(page, 1);
        std::string bytes = readBytes(p);
        // SQLite numbers pages from 1, so page 3 with a page size of 4096 starts at byte 8192. The
        // 16 bytes overwritten there include the header of that table's page.
        bytes.replace(static_cast<std::size_t>((page - 1) * size), 16, 16, '\xff');
        writeBytes(p, bytes);
    };
    std::string garbage;
    // The bytes come from a formula, so the garbage is the same on each run; it starts with 7,
    // 138, 13, which is not how a SQLite file begins.
    for (int k = 0; k < 4096; ++k) garbage += static_cast<char>((k * 131 + 7) % 256);
    const std::string real = realDb();
    // With more than 8192 bytes, half of the file still holds the full header and more, so the
    // truncated case is a database cut short and not just a stub.
    ASSERT_GT(real.size(), 8192u);

    struct Case {
        const char* name;
        std::function<void(const std::string&)> shape;
        bool damaged;
        // The suffix that the set-aside copy must get, or null where the file is not damaged and
        // nothing is set aside.
        const char* aside;
    };
    const std::vector<Case> cases = {
        {"garbage", [&](const std::string& p) { writeBytes(p, garbage); }, true, ".damaged-1"},
        {"truncated",
         [&](const std::string& p) { writeBytes(p, real.substr(0, real.size() / 2)); }, true,
         ".damaged-1"},
        {"header only", [&](const std::string& p) { writeBytes(p, real.substr(0, 100)); }, true,
         ".damaged-1"},
        {"other layout", [](const std::string& p) { rawSql(p, "CREATE TABLE prefs (a, b)"); },
         true, ".damaged-1"},
        {"keys not unique",
         [](const std::string& p) { rawSql(p, "CREATE TABLE prefs (key, type, value)"); }, true,
         ".damaged-1"},
        {"damage outside the rows", damageElsewhere, true, ".damaged-1"},
        {"next free name",
         [&](const std::string& p) {
             writeBytes(p + ".damaged-1", "an older one");
             writeBytes(p, garbage);
         },
         true, ".damaged-2"},
        {"empty file", [](const std::string& p) { writeBytes(p, ""); }, false, nullptr},
        {"database without the table",
         [](const std::string& p) {
             rawSql(p, "CREATE TABLE other (x); INSERT INTO other VALUES (1)");
         },
         false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own file name, so the copies set aside by one case do not shift the
        // numbering in another.
        const std::string p = path(std::string(c.name) + ".prefs");
        c.shape(p);
        // Taken after shaping and before the store opens the file; the copy set aside must equal
        // it byte for byte.
        const std::string before = readBytes(p);
        errors_.clear();
        {
            auto store = open(p);
            EXPECT_TRUE(store->entries().empty());
            // Written when the block ends, which shows that the store can be used right after a
            // damaged file was moved away.
            store->setInt("fresh", 1);
        }
        if (c.damaged) {
            ASSERT_EQ(errors_.size(), 1u);
            EXPECT_NE(errors_[0].find("damaged"), std::string::npos) << errors_[0];
            EXPECT_NE(errors_[0].find(p + c.aside), std::string::npos) << errors_[0];
            EXPECT_EQ(readBytes(p + c.aside), before);
        } else {
            EXPECT_TRUE(errors_.empty());
            EXPECT_FALSE(fs::exists(p + ".damaged-1"));
        }
        // Reopening must find a good file with the fresh value, and the error count below must not
        // have grown.
        EXPECT_EQ(open(p)->getInt("fresh"), 1);
        EXPECT_EQ(errors_.size(), c.damaged ? 1u : 0u);
    }
}

TEST_F(Store, UnusablePathRunsInMemoryAndSaysSoOnce) {
    fs::create_directory(path("a folder"));
    // Two ways for a path to be unusable: its folder does not exist, or the path is itself a
    // folder.
    for (const std::string& p : {path("no/such/folder/game.prefs"), path("a folder")}) {
        SCOPED_TRACE(p);
        errors_.clear();
        auto store = open(p);
        EXPECT_EQ(errors_.size(), 1u);
        EXPECT_EQ(store->opened(), eng::PrefOpen::Unusable);
        EXPECT_FALSE(store->problem().empty()) << "a run on it knows nothing was kept";
        store->setInt("k", 4);
        store->commit();
        store->save();
        EXPECT_EQ(store->getInt("k"), 4);
        // The commit counts though it went to memory only; the save after it had nothing left to
        // write. It is problem(), not the count, that tells that nothing was kept.
        EXPECT_EQ(store->commits(), 1);
        EXPECT_EQ(errors_.size(), 1u);
    }
    // The failed opens must leave no trace: no folders made along the path, nothing inside the
    // existing folder and no lock file beside it.
    EXPECT_FALSE(fs::exists(path("no")));
    EXPECT_TRUE(fs::is_directory(path("a folder")));
    EXPECT_TRUE(fs::is_empty(path("a folder")));
    EXPECT_FALSE(fs::exists(path("a folder.lock")));
}

// Several frames of writes, deletes and a delete-all, committed frame by frame.
void playFrames(PrefStore& s) {
    // The delete-all in frame 4 comes after that frame's writes and so removes them too. At the
    // end frame is 11, name0 holds frame 9, name1 frame 10 and name2 frame 11: name1 was last
    // deleted in frame 9 and then written again.
    for (int frame = 0; frame < 12; ++frame) {
        s.setInt("frame", frame);
        s.setFloat("speed", static_cast<float>(frame) * 0.3f);
        s.setString("name" + std::to_string(frame % 3), "frame " + std::to_string(frame));
        if (frame == 4) s.deleteAll();
        if (frame % 4 == 1) s.deleteKey("name1");
        if (frame == 9) s.setInt("frame nine", 9);
        s.commit();
    }
}

TEST_F(Store, EveryCommittedFrameSurvivesSigkill) {
    // Two pipes keep the processes in step: on ready the child says that its commits are done, and
    // hold keeps it waiting until it is killed.
    int ready[2];
    int hold[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(hold), 0);
    const std::string p = path();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        close(hold[1]);
        // The child logs to its own Log, as the fixture's sink would fill the child's copy of
        // errors_, which the parent cannot see.
        eng::Log quiet;
        auto store = PrefStore::open(p, quiet);
        playFrames(*store);
        // _exit ends the child without running destructors, so even on this failure the store does
        // not get its closing commit.
        if (write(ready[1], "committed", 9) != 9) _exit(3);
        // Killed here, with the store still open and its destructor never run.
        char c;
        // Blocks because the parent keeps its end open and writes nothing. Should the parent die,
        // the read returns 0 and the child ends instead of lingering.
        while (read(hold[0], &c, 1) > 0) {
        }
        _exit(4);
    }
    // The parent has to close its copy of the write end, or the read below would wait forever if
    // the child died before writing.
    close(ready[1]);
    close(hold[0]);
    char said[16] = {};
    // Waits for the child's message, so the kill cannot come before the last commit. One byte of
    // the buffer is left as the terminating zero.
    const ssize_t n = read(ready[0], said, sizeof said - 1);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(ready[0]);
    close(hold[1]);
    ASSERT_EQ(std::string(said, n > 0 ? n : 0), "committed");
    // Shows that the signal ended the child; an exit code of 3 or 4 would mean that it left by
    // itself.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    // The same calls on a memory store give the expected entries, so changes to playFrames need no
    // second list.
    auto expected = PrefStore::memory();
    playFrames(*expected);
    const auto reopened = open(p);
    EXPECT_EQ(show(reopened->entries()), show(expected->entries()));
    EXPECT_TRUE(reopened->hasKey("frame nine"));
    EXPECT_TRUE(errors_.empty());
}


// A shim over the default VFS that fails operations on demand: from the Nth call of one kind on,
// every call of that kind fails with the chosen code, until healed. Its sleeps return at once.
enum class Op { Open, Read, Write, Sync, Lock, None };
constexpr const char* kFaultVfs = "store-test-faults";

struct Faults {
    Op op = Op::None;
    int from = 0;
    int code = SQLITE_OK;
    // One counter for each kind of operation, indexed by the enum's value, so None has to stay
    // last and is not to be passed to hit.
    int seen[5] = {};
    int fired = 0;

    void arm(Op o, int n, int c) {
        op = o;
        from = n;
        code = c;
        // Counting starts again at arming, so n means the nth call from here on and not from the
        // start of the process.
        for (int& k : seen) k = 0;
        fired = 0;
    }
    // The counters are kept, since the test reads fired after healing to learn whether the fault
    // was reached.
    void heal() { op = Op::None; }
    // The code to fail with, or SQLITE_OK.
    int hit(Op o) {
        // Calls are counted for every kind, but only the armed kind fails. With arm(Op::Write, 3,
        // SQLITE_FULL) the first two writes pass and the third and all later ones fail, while
        // reads go on as before.
        const int n = ++seen[static_cast<int>(o)];
        if (o != op || n < from) return SQLITE_OK;
        ++fired;
        // SQLite's file methods report I/O errors with a code for the operation, so the plain code
        // is refined here; full and busy are passed on as they are.
        if (code != SQLITE_IOERR) return code;
        switch (o) {
            case Op::Read: return SQLITE_IOERR_READ;
            case Op::Write: return SQLITE_IOERR_WRITE;
            case Op::Sync: return SQLITE_IOERR_FSYNC;
            case Op::Lock: return SQLITE_IOERR_LOCK;
            default: return SQLITE_IOERR;
        }
    }
};
// Global because the file methods get only the file and no other context; every connection on the
// shim shares these counters.
Faults faults;
sqlite3_vfs* realVfs = nullptr;

// SQLite allocates the number of bytes that the VFS asks for: this struct comes first and the real
// VFS's file directly after it. base has to be the first member, so that the pointer SQLite holds
// also points to this struct.
struct ShimFile {
    sqlite3_file base;
};
sqlite3_file* inner(sqlite3_file* f) {
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + sizeof(ShimFile));
}
const sqlite3_io_methods* io(sqlite3_file* f) { return inner(f)->pMethods; }

int shimClose(sqlite3_file* f) { return io(f)->xClose(inner(f)); }
int shimRead(sqlite3_file* f, void* buf, int amt, sqlite3_int64 off) {
    if (const int rc = faults.hit(Op::Read)) return rc;
    return io(f)->xRead(inner(f), buf, amt, off);
}
int shimWrite(sqlite3_file* f, const void* buf, int amt, sqlite3_int64 off) {
    if (const int rc = faults.hit(Op::Write)) return rc;
    return io(f)->xWrite(inner(f), buf, amt, off);
}
int shimTruncate(sqlite3_file* f, sqlite3_int64 size) { return io(f)->xTruncate(inner(f), size); }
int shimSync(sqlite3_file* f, int flags) {
    if (const int rc = faults.hit(Op::Sync)) return rc;
    return io(f)->xSync(inner(f), flags);
}
int shimFileSize(sqlite3_file* f, sqlite3_int64* size) { return io(f)->xFileSize(inner(f), size); }
int shimLock(sqlite3_file* f, int level) {
    if (const int rc = faults.hit(Op::Lock)) return rc;
    return io(f)->xLock(inner(f), level);
}
int shimUnlock(sqlite3_file* f, int level) { return io(f)->xUnlock(inner(f), level); }
int shimReserved(sqlite3_file* f, int* out) { return io(f)->xCheckReservedLock(inner(f), out); }
int shimControl(sqlite3_file* f, int op, void* arg) {
    return io(f)->xFileControl(inner(f), op, arg);
}
int shimSector(sqlite3_file* f) { return io(f)->xSectorSize(inner(f)); }
int shimDevice(sqlite3_file* f) { return io(f)->xDeviceCharacteristics(inner(f)); }
int shimShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return io(f)->xShmMap(inner(f), page, size, extend, out);
}
// Only taking a lock fails: a real unlock does not, and SQLite trusts it not to.
int shimShmLock(sqlite3_file* f, int offset, int n, int flags) {
    // The flags say whether the call takes or releases. Locks on shared memory count together with
    // file locks, so one walk over n reaches both.
    if (flags & SQLITE_SHM_LOCK)
        if (const int rc = faults.hit(Op::Lock)) return rc;
    return io(f)->xShmLock(inner(f), offset, n, flags);
}
void shimShmBarrier(sqlite3_file* f) { io(f)->xShmBarrier(inner(f)); }
int shimShmUnmap(sqlite3_file* f, int remove) { return io(f)->xShmUnmap(inner(f), remove); }

// Version 2 covers the shared-memory methods that write-ahead logging needs. The last two entries
// are for memory-mapped pages and belong to version 3, so SQLite does not call them and they may
// be null.
const sqlite3_io_methods shimMethods = {
    2,           shimClose,     shimRead,   shimWrite,    shimTruncate,   shimSync,
    shimFileSize, shimLock,     shimUnlock, shimReserved, shimControl,    shimSector,
    shimDevice,  shimShmMap,    shimShmLock, shimShmBarrier, shimShmUnmap, nullptr,
    nullptr};

int shimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    // Cleared before anything can fail: SQLite calls xClose after a failed open if this pointer is
    // set, and there would be no inner file to close.
    f->pMethods = nullptr;
    if (const int rc = faults.hit(Op::Open)) return rc;
    // The real VFS gets its own pointer and the inner file, so it works as if SQLite had called it
    // directly.
    const int rc = realVfs->xOpen(realVfs, name, inner(f), flags, outFlags);
    if (rc == SQLITE_OK) f->pMethods = &shimMethods;
    return rc;
}
// SQLite waits between busy retries through this call, so returning at once keeps the busy trials
// from taking real time.
int shimSleep(sqlite3_vfs*, int) { return 0; }

void registerFaultVfs() {
    // SQLite keeps the pointer to a registered VFS, so the struct has to live as long as the
    // process. The initialiser runs once, however often this function is called.
    static sqlite3_vfs vfs = [] {
        realVfs = sqlite3_vfs_find(nullptr);
        // The copy keeps the real functions for everything that is not replaced below, such as
        // deleting files and checking that they exist.
        sqlite3_vfs v = *realVfs;
        v.iVersion = std::min(v.iVersion, 2);
        // Room for both the shim's struct and the real file behind it; inner relies on this
        // layout.
        v.szOsFile = static_cast<int>(sizeof(ShimFile)) + realVfs->szOsFile;
        v.pNext = nullptr;
        v.zName = kFaultVfs;
        v.xOpen = shimOpen;
        v.xSleep = shimSleep;
        return v;
    }();
    // The 0 registers it without making it the default, so stores opened without naming it keep
    // the ordinary VFS.
    if (!sqlite3_vfs_find(kFaultVfs)) sqlite3_vfs_register(&vfs, 0);
}

std::vector<std::string> setAsideFiles(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".damaged") != std::string::npos)
            out.push_back(e.path().filename().string());
    return out;
}

// Every open, read, write, sync and lock of a first run, a frame commit and a save fails in
// turn, and keeps failing (a full disk stays full) until healed: the store reports it, sets
// nothing aside, claims nothing it did not write, and after healing the retried commit writes
// everything.
TEST_F(Store, EveryFaultOfTheFileIsReportedRetriedAndNeverTakenForDamage) {
    registerFaultVfs();
    eng::PrefOptions faulty;
    faulty.vfs = kFaultVfs;
    // A busy file fails at once instead of being retried for a time.
    faulty.busyMs = 0;
    // Reads through the ordinary VFS and without becoming a writer, so it can look at the file
    // while the store under test still has it open.
    eng::PrefOptions reader;
    reader.readOnly = true;

    struct Scenario {
        const char* name;
        bool existing;  // a store with progress already in it
        // Run twice in each trial, on the memory model and on the store under test, so it must not
        // depend on anything but the store it is given.
        std::function<void(PrefStore&)> work;
    };
    const std::vector<Scenario> scenarios = {
        {"first run", false,
         [](PrefStore& s) {
             for (int k = 0; k < 12; ++k) s.setInt("first" + std::to_string(k), k);
             s.setFloat("SENSITIVITY", 1.5f);
             s.save();
         }},
        {"frame commits", true,
         [](PrefStore& s) {
             for (int frame = 1; frame <= 3; ++frame) {
                 s.setInt("CASH", 500 + frame);
                 s.setString("frame", std::to_string(frame));
                 s.commit();
             }
         }},
        {"save", true,
         [](PrefStore& s) {
             s.setInt("CASH", 9000);
             s.deleteKey("old");
             s.save();
         }},
    };
    const std::pair<Op, const char*> ops[] = {{Op::Open, "open"},   {Op::Read, "read"},
                                              {Op::Write, "write"}, {Op::Sync, "sync"},
                                              {Op::Lock, "lock"}};
    const std::pair<int, const char*> codes[] = {
        {SQLITE_IOERR, "I/O error"}, {SQLITE_FULL, "full"}, {SQLITE_BUSY, "busy"}};

    int trials = 0;
    for (const Scenario& sc : scenarios) {
        const std::string p = path(std::string(sc.name) + ".prefs");
        for (const auto& [op, opName] : ops) {
            for (const auto& [code, codeName] : codes) {
                // Moves the fault one call further each time, until a trial ends without the fault
                // firing: then n has passed the last call of that kind. The limit of 400 only
                // guards against an endless walk.
                for (int n = 1; n < 400; ++n) {
                    SCOPED_TRACE(std::string(sc.name) + ", " + opName + " " +
                                 std::to_string(n) + " on: " + codeName);
                    // Each trial starts from an empty folder, without the file, lock or logs of
                    // the trial before.
                    for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
                    std::string before;  // what the file held, as the store reads it
                    if (sc.existing) {
                        auto s = open(p);
                        s->setInt("CASH", 500);
                        s->setInt("old", 1);
                        s->save();
                        before = show(s->entries());
                    }
                    auto expected = PrefStore::memory();
                    if (sc.existing) {
                        expected->setInt("CASH", 500);
                        expected->setInt("old", 1);
                    }
                    sc.work(*expected);

                    errors_.clear();
                    // Armed before the open, so the calls made while opening are walked through as
                    // well as those of the work.
                    faults.arm(op, n, code);
                    auto store = PrefStore::open(p, log_, faulty);
                    // A store that could not open its file works in memory, and the work there
                    // would tell nothing about the file.
                    if (store->opened() == eng::PrefOpen::File) sc.work(*store);
                    faults.heal();
                    ++trials;
                    if (store->opened() == eng::PrefOpen::File) {
                        // The store may report a failure or not, but silence is a claim: if it
                        // names no problem, a separate reader must already find everything in the
                        // file.
                        if (!store->problem().empty()) {
                            EXPECT_FALSE(errors_.empty()) << "a failed commit is reported";
                        } else {
                            // Nothing said: then it is all in the file.
                            const auto look = PrefStore::open(p, log_, reader);
                            EXPECT_EQ(show(look->entries()), show(expected->entries()));
                        }
                        // The next frames retry; SQLite may need one to find its feet.
                        for (int frame = 0; frame < 3 && !store->problem().empty(); ++frame)
                            store->commit();
                        EXPECT_EQ(store->problem(), "") << "the retry after healing went through";
                        // Closed first, since the file takes one writer at a time and the next
                        // line opens it as one.
                        store.reset();
                        EXPECT_EQ(show(open(p)->entries()), show(expected->entries()));
                    } else {
                        EXPECT_EQ(store->opened(), eng::PrefOpen::Unusable);
                        EXPECT_FALSE(errors_.empty()) << "an open that failed is reported";
                        EXPECT_NE(store->problem(), "");
                        store.reset();
                        // The failed open must not have changed the progress from before; in the
                        // first run there was none, and the file has to read as a store without
                        // entries.
                        EXPECT_EQ(show(open(p)->entries()), before) << "left alone";
                    }
                    EXPECT_EQ(setAsideFiles(dir_), std::vector<std::string>{})
                        << (errors_.empty() ? "" : errors_[0]);
                    for (const auto& e : errors_)
                        EXPECT_EQ(e.find("damaged"), std::string::npos) << e;
                    // Also stops at the first failed trial, as the following positions would
                    // mostly repeat the same failure.
                    if (faults.fired == 0 || ::testing::Test::HasFailure()) break;
                }
            }
        }
    }
    // Each of the 3 x 5 x 3 combinations runs at least one trial even if no fault fires, which
    // makes 45; more than 100 shows that faults were really reached.
    EXPECT_GT(trials, 100) << "the walk reached the operations";
}

TEST_F(Store, ReadOnlyOpenChangesNothingOnDisk) {
    eng::PrefOptions reader;
    reader.readOnly = true;
    {
        const auto missing = PrefStore::open(path("typo.prefs"), log_, reader);
        // For a reader a missing file is an outcome of its own, apart from a file that exists but
        // cannot be used.
        EXPECT_EQ(missing->opened(), eng::PrefOpen::NoFile);
        EXPECT_TRUE(fs::is_empty(dir_)) << "no file made for a mistyped path";
    }
    writeBytes(path("damaged.prefs"), std::string(4096, 'x'));
    {
        const auto damaged = PrefStore::open(path("damaged.prefs"), log_, reader);
        EXPECT_EQ(damaged->opened(), eng::PrefOpen::Unusable);
        ASSERT_EQ(errors_.size(), 1u);
        // A reader reports the damage but does not move the file, unlike a writer, which sets it
        // aside and starts fresh.
        EXPECT_NE(errors_[0].find("left as it is"), std::string::npos) << errors_[0];
    }
    EXPECT_EQ(readBytes(path("damaged.prefs")), std::string(4096, 'x'));
    EXPECT_EQ(setAsideFiles(dir_), std::vector<std::string>{});

    // During a writer's life, a look sees what it committed, not what it has yet to commit.
    auto writer = open();
    writer->setInt("CASH", 700);
    writer->commit();
    // Left uncommitted on purpose, so that the reader below can tell the two states of the writer
    // apart.
    writer->setInt("CASH", 800);
    const auto look = PrefStore::open(path(), log_, reader);
    EXPECT_EQ(look->opened(), eng::PrefOpen::ReadOnly);
    EXPECT_EQ(look->getInt("CASH"), 700);
    // Writes on a read-only store must not reach the file: after the writer has closed, the value
    // is its own pending 800 and not this 1.
    look->setInt("CASH", 1);
    look->save();
    writer.reset();
    EXPECT_EQ(open()->getInt("CASH"), 800);
}

TEST_F(Store, OneWriterAtATime) {
    auto first = open();
    first->setInt("CASH", 700);
    first->commit();
    {
        const auto second = open();
        // The lock holds between two stores in one process as well, which is why the message names
        // the test's own pid.
        EXPECT_EQ(second->opened(), eng::PrefOpen::InUse);
        EXPECT_NE(second->problem().find("in use by another process (pid " +
                                         std::to_string(::getpid()) + ")"),
                  std::string::npos)
            << second->problem();
        EXPECT_FALSE(second->hasKey("CASH")) << "nothing read, so nothing to write back";
        // Neither this write nor the closing commit at the end of the block may reach the file;
        // the 700 read at the end shows that they did not.
        second->setInt("CASH", 1);
    }
    first->setInt("CRYSTALS", 5);
    first.reset();
    const auto next = open();
    EXPECT_EQ(next->opened(), eng::PrefOpen::File) << "the lock goes with its writer";
    EXPECT_EQ(show(next->entries()), "[CASH]=int:700 [CRYSTALS]=int:5 ");
}

// A tool holding SQLite's write lock past the busy timeout: the commit fails, is reported once,
// and goes through at the next commit once the lock is gone.
TEST_F(Store, CommitHeldOffByALockIsReportedOnceAndRetried) {
    eng::PrefOptions options;
    options.busyMs = 0;
    auto store = PrefStore::open(path(), log_, options);
    store->setInt("CASH", 1);
    store->commit();
    sqlite3* tool = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &tool), SQLITE_OK);
    // Takes the write lock at once without writing anything, so the file's content stays as the
    // store left it.
    ASSERT_EQ(sqlite3_exec(tool, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Three commits fail in a row, yet only the first may be reported. Their writes stay pending,
    // the latest replacing the ones before.
    for (int frame = 2; frame <= 4; ++frame) {
        store->setInt("CASH", frame);
        store->commit();
    }
    EXPECT_NE(store->problem(), "");
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("could not save"), std::string::npos) << errors_[0];
    EXPECT_EQ(store->commits(), 1);
    sqlite3_exec(tool, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(tool);
    // No new write comes before this commit. It goes through with what the failed ones left
    // behind, so the file ends with 4, and the recovery is logged as an ordinary line, not as an
    // error.
    store->commit();
    EXPECT_EQ(store->problem(), "");
    EXPECT_EQ(store->commits(), 2);
    EXPECT_TRUE(log_.seen("saved again"));
    store.reset();
    EXPECT_EQ(open()->getInt("CASH"), 4);
    EXPECT_EQ(errors_.size(), 1u);
}

}  // namespace
