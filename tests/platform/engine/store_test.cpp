#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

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
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Straight SQL on a store file, for shaping what the store will find there.
void rawSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

int rawInt(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* s = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        n = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    sqlite3_close(db);
    return n;
}

class Store : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = ::testing::TempDir() + "store-XXXXXX";
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        log_.setSink([this](std::string_view line, bool isError) {
            if (isError) errors_.emplace_back(line);
        });
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::string path(const std::string& name = "game.prefs") const {
        return (dir_ / name).string();
    }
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
    EXPECT_FALSE(fs::exists(":memory:"));
    EXPECT_TRUE(errors_.empty());
}

TEST_F(Store, DeletesApplyInCallOrderAndEntriesSortByBytes) {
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
    const std::string expected =
        "[]=int:5 [C]=float:0x1p-2 [b]=int:4 [\xc3\xa9]=text:after ascii ";
    auto memory = PrefStore::memory();
    play(*memory);
    EXPECT_EQ(show(memory->entries()), expected);
    play(*open());
    EXPECT_EQ(show(open()->entries()), expected);
    EXPECT_EQ(rawInt(path(), "SELECT count(*) FROM prefs"), 4);
}

TEST_F(Store, ValuesRoundTripExactlyThroughTheFile) {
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
        store->setInt("a", 2);
        store->commit();
        store->commit();
        EXPECT_EQ(store->commits(), 1);
        store->save();
        EXPECT_EQ(store->commits(), 1);
        store->deleteKey("a");
        store->save();
        EXPECT_EQ(store->commits(), 2);
        store->setString("late", "written after the last frame");
    }
    const auto store = open();
    EXPECT_FALSE(store->hasKey("a"));
    EXPECT_EQ(store->getString("late"), "written after the last frame");
}

TEST_F(Store, SkipsRowsItCannotReadWithoutCallingTheFileDamaged) {
    open()->setInt("good", 3);
    rawSql(path(),
           "INSERT INTO prefs VALUES ('unknown type', 'bool', 1), ('int as text', 'int', '7'),"
           " ('int too big', 'int', 4294967296), ('float as text', 'float', 'x'),"
           " ('text as int', 'text', 5), ('text as blob', 'text', x'00'),"
           " ('type as int', 3, 1), (x'41', 'int', 1), ('float whole', 'float', 2)");
    auto store = open();
    EXPECT_EQ(show(store->entries()), "[float whole]=float:0x1p+1 [good]=int:3 ");
    EXPECT_TRUE(errors_.empty());
    EXPECT_FALSE(fs::exists(path() + ".damaged-1"));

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
        ASSERT_GT(page, 1);
        std::string bytes = readBytes(p);
        bytes.replace(static_cast<std::size_t>((page - 1) * size), 16, 16, '\xff');
        writeBytes(p, bytes);
    };
    std::string garbage;
    for (int k = 0; k < 4096; ++k) garbage += static_cast<char>((k * 131 + 7) % 256);
    const std::string real = realDb();
    ASSERT_GT(real.size(), 8192u);

    struct Case {
        const char* name;
        std::function<void(const std::string&)> shape;
        bool damaged;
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
        const std::string p = path(std::string(c.name) + ".prefs");
        c.shape(p);
        const std::string before = readBytes(p);
        errors_.clear();
        {
            auto store = open(p);
            EXPECT_TRUE(store->entries().empty());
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
        EXPECT_EQ(open(p)->getInt("fresh"), 1);
        EXPECT_EQ(errors_.size(), c.damaged ? 1u : 0u);
    }
}

TEST_F(Store, UnusablePathRunsInMemoryAndSaysSoOnce) {
    fs::create_directory(path("a folder"));
    for (const std::string& p : {path("no/such/folder/game.prefs"), path("a folder")}) {
        SCOPED_TRACE(p);
        errors_.clear();
        auto store = open(p);
        EXPECT_EQ(errors_.size(), 1u);
        store->setInt("k", 4);
        store->commit();
        store->save();
        EXPECT_EQ(store->getInt("k"), 4);
        EXPECT_EQ(store->commits(), 1);
        EXPECT_EQ(errors_.size(), 1u);
    }
    EXPECT_FALSE(fs::exists(path("no")));
    EXPECT_TRUE(fs::is_directory(path("a folder")));
    EXPECT_TRUE(fs::is_empty(path("a folder")));
}

// Several frames of writes, deletes and a delete-all, committed frame by frame.
void playFrames(PrefStore& s) {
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
        eng::Log quiet;
        auto store = PrefStore::open(p, quiet);
        playFrames(*store);
        if (write(ready[1], "committed", 9) != 9) _exit(3);
        // Killed here, with the store still open and its destructor never run.
        char c;
        while (read(hold[0], &c, 1) > 0) {
        }
        _exit(4);
    }
    close(ready[1]);
    close(hold[0]);
    char said[16] = {};
    const ssize_t n = read(ready[0], said, sizeof said - 1);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(ready[0]);
    close(hold[1]);
    ASSERT_EQ(std::string(said, n > 0 ? n : 0), "committed");
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    auto expected = PrefStore::memory();
    playFrames(*expected);
    const auto reopened = open(p);
    EXPECT_EQ(show(reopened->entries()), show(expected->entries()));
    EXPECT_TRUE(reopened->hasKey("frame nine"));
    EXPECT_TRUE(errors_.empty());
}

}  // namespace
