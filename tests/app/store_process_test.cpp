// The store as real processes use it: two writers, a look during a play, a kill at any frame, a
// disk that fills up mid-run, rows of the wrong form, and what the prefs verbs say.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// What a finished child leaves behind, filled by Child::finish() once both pipes have ended.
struct Exit {
    int status = -1;  // exit status, or -1 when killed
    std::string out;
    std::string err;
};

// A running shooter with its standard output and error on pipes.
class Child {
public:
    // Forks and starts the shooter with its output on two pipes, of which this side keeps the read
    // ends. The file limit is set between fork and exec, so it binds the child and never the test
    // itself.
    explicit Child(const std::vector<std::string>& args, rlim_t fileLimit = RLIM_INFINITY) {
        int out[2], err[2];
        if (pipe(out) != 0 || pipe(err) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            dup2(err[1], 2);
            // Descriptors 1 and 2 now refer to the pipes, so the four originals are spare. A read
            // end left open in the child would keep the pipe alive after the test had closed its
            // own.
            for (int fd : {out[0], out[1], err[0], err[1]}) close(fd);
            // Both an ignored signal and a resource limit survive execv, so the shooter starts
            // with them in force.
            if (fileLimit != RLIM_INFINITY) {
                // A disk that fills up: writes past the limit fail instead of killing.
                signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{fileLimit, fileLimit};
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            std::vector<char*> argv{const_cast<char*>(SHOOTER_BIN)};
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(SHOOTER_BIN, argv.data());
            // Reached only when execv fails. _exit skips the exit handlers and the buffered output
            // copied from the test process, which would otherwise run or be written twice.
            _exit(127);
        }
        // While this side held a write end, reading would never reach the end of the pipe, even
        // after the child had gone.
        close(out[1]);
        close(err[1]);
        out_ = out[0];
        err_ = err[0];
    }
    // A test that stops early still leaves no process behind: the child is killed, its pipes are
    // drained and it is reaped.
    ~Child() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            finish();
        }
    }

    // The next line of standard output; empty at its end.
    std::string line() {
        // One read may bring several lines or part of one, so the rest waits in pending_ for the
        // next call. A last piece without a newline is not returned here but stays there for
        // finish(). An empty line in the output looks the same as the end.
        for (;;) {
            if (const auto nl = pending_.find('\n'); nl != std::string::npos) {
                std::string l = pending_.substr(0, nl);
                pending_.erase(0, nl + 1);
                return l;
            }
            char buf[65536];
            const ssize_t n = read(out_, buf, sizeof buf);
            if (n <= 0) return {};
            pending_.append(buf, static_cast<std::size_t>(n));
        }
    }
    // Only sends the signal; finish() must follow to collect the status.
    void kill9() { kill(pid_, SIGKILL); }

    // Reads both pipes to their ends and waits for the process.
    Exit finish() {
        // Starts from what line() had read but not handed out. Both pipes are polled together,
        // because a child blocked on a full error pipe would never end its standard output if the
        // two were read one after the other.
        Exit e;
        e.out = pending_;
        pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
        int open = 2;
        while (open > 0 && poll(fds, 2, -1) > 0) {
            for (int k = 0; k < 2; ++k) {
                // poll() skips negative descriptors, which is how a finished pipe drops out. A
                // hang-up can arrive with data still in the pipe, so it is read like any other
                // until read() returns nothing.
                if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP))) continue;
                char buf[65536];
                const ssize_t n = read(fds[k].fd, buf, sizeof buf);
                if (n > 0) {
                    (k == 0 ? e.out : e.err).append(buf, static_cast<std::size_t>(n));
                } else {
                    close(fds[k].fd);
                    fds[k].fd = -1;
                    --open;
                }
            }
        }
        int raw = 0;
        waitpid(pid_, &raw, 0);
        reaped_ = true;
        // A child ended by a signal has no exit status and reports -1, which is how the kill test
        // knows that its signal struck a running process.
        e.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return e;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1, err_ = -1;
    std::string pending_;
    // Keeps the destructor from signalling a process number that the system may have given to
    // another process since.
    bool reaped_ = false;
};

Exit shooter(const std::vector<std::string>& args) { return Child(args).finish(); }

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Changes the file directly, past the shooter's own checks, to make rows that its verbs would not
// write. It returns nothing because ASSERT_EQ needs a void function.
void sql(const std::string& path, const std::string& statement) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class StoreProcess : public ::testing::Test {
protected:
    StoreProcess() {
        // The process number and the test's name keep test runs side by side out of each other's
        // folders.
        dir_ = fs::temp_directory_path() /
               ("shooter-store-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~StoreProcess() override { fs::remove_all(dir_); }

    std::string store(const std::string& name = "game.prefs") const { return (dir_ / name).string(); }
    // Asks a fresh process, so it sees what reached the file. The answer keeps its newline, and a
    // key that is not there gives an empty string.
    std::string get(const std::string& key) const {
        return shooter({"prefs", "get", key, "--store", store()}).out;
    }
    // Counts the files with "damaged" in their names, the trace of a store that was put aside for
    // a fresh one.
    int asides() const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().find("damaged") != std::string::npos) ++n;
        return n;
    }

    fs::path dir_;
};

std::int64_t cashOf(const std::string& traceLine) {
    return nlohmann::json::parse(traceLine)["cash"].get<std::int64_t>();
}

TEST_F(StoreProcess, ASecondWriterIsRefusedAndALookReadsWhatWasCommitted) {
    // The play's trace fills its pipe and holds it mid-run, the store open, until it is read.
    Child play({"play", "--mode", "0", "--sessions", "3", "--quiet", "--summary", "json", "--trace",
                "/dev/stdout", "--store", store()});
    const std::string first = play.line();
    ASSERT_FALSE(first.empty());

    // The first trace line proves that the play is running with the store open, so both writers
    // below meet its lock while the read goes through.
    const Exit second = shooter({"play", "--mode", "0", "--quiet", "--store", store()});
    EXPECT_EQ(second.status, 2);
    EXPECT_NE(second.err.find("in use by another process (pid "), std::string::npos) << second.err;
    const Exit set = shooter({"prefs", "set", "CRYSTALS", "int", "999", "--store", store()});
    EXPECT_EQ(set.status, 2);
    EXPECT_NE(set.err.find("in use by another process"), std::string::npos) << set.err;
    const Exit look = shooter({"prefs", "get", "CASH", "--store", store()});
    EXPECT_EQ(look.status, 0) << look.err;
    // The play may have run on past the line just read, so the stored cash can be higher than the
    // traced cash but not lower.
    EXPECT_GE(std::stoll(look.out), cashOf(first)) << "at least what was committed";

    Exit done = play.finish();
    ASSERT_EQ(done.status, 0) << done.err;
    // The summary is the last line after the trace. Trailing newlines are cut first, then
    // everything up to the last newline left: "a\nb\n" becomes "a\nb" and then "b". With no
    // newline left, rfind gives npos, and adding 1 wraps to 0, which keeps the whole text.
    std::string summary = done.out.substr(0, done.out.find_last_not_of('\n') + 1);
    summary = summary.substr(summary.rfind('\n') + 1);
    const auto j = nlohmann::json::parse(summary);
    EXPECT_EQ(get("CASH"), std::to_string(j["cash"].get<int>()) + "\n") << "nothing lost";
    EXPECT_EQ(get("CRYSTALS"), std::to_string(j["crystals"].get<int>()) + "\n");
    EXPECT_NE(get("CRYSTALS"), "999\n");
    EXPECT_EQ(shooter({"play", "--mode", "0", "--max-sim-seconds", "1", "--quiet", "--store", store()}).status, 0)
        << "the lock went with the first play";
}

TEST_F(StoreProcess, SigkillAtAnyFrameKeepsWhatWasCommitted) {
    // The fixed seed makes the trials pick the same frames on every run with the same standard
    // library.
    std::mt19937 pick(7);
    std::uniform_int_distribution<int> frame(1, 1500);
    for (int trial = 0; trial < 5; ++trial) {
        const int at = frame(pick);
        SCOPED_TRACE("killed after frame " + std::to_string(at));
        // Everything in the folder goes, not just the main file, so each trial begins with a first
        // run.
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
        std::int64_t cash = -1;
        {
            Child play({"play", "--mode", "0", "--sessions", "3", "--quiet", "--trace", "/dev/stdout",
                        "--store", store()});
            // Reads one trace line per frame and remembers the latest cash. The child may be some
            // frames ahead when it is killed, which is why the stored cash is compared with "at
            // least". If no line carried cash, the -1 fails the check against 500.
            for (int f = 1; f <= at; ++f) {
                const std::string l = play.line();
                if (l.empty()) break;
                if (l.front() == '{') cash = cashOf(l);
            }
            play.kill9();
            EXPECT_EQ(play.finish().status, -1);
        }
        ASSERT_GE(cash, 500);
        EXPECT_GE(std::stoll(get("CASH")), cash) << "the traced frame was committed";
        EXPECT_EQ(get("M1911"), "1\n") << "the first run was saved";
        // A short run on the store the killed process left must open it normally and must not
        // write the starting values over it.
        const Exit again = shooter({"play", "--mode", "0", "--max-sim-seconds", "1", "--quiet", "--summary",
                                    "json", "--store", store()});
        ASSERT_EQ(again.status, 0) << again.err;
        EXPECT_GE(std::stoll(get("CASH")), cash) << "no first run over the progress";
        EXPECT_EQ(asides(), 0);
    }
}

TEST_F(StoreProcess, ADiskThatFillsMidRunIsReportedOnceAndTheRunExitsOne) {
    // Written without a limit, so the file holds one good commit before the disk "fills".
    ASSERT_EQ(shooter({"prefs", "set", "CASH", "int", "14250", "--store", store()}).status, 0);
    // No file may grow past 40 * 1024 = 40960 bytes, which lets the play start and makes a later
    // save fail. However many saves fail after that, each message may appear once.
    const Exit r = Child({"play", "--mode", "0", "--sessions", "3", "--quiet", "--summary", "json", "--store",
                          store()},
                         40 * 1024)
                       .finish();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(count(r.err, "could not save"), 1) << r.err;
    EXPECT_EQ(count(r.err, "the last save of the store failed"), 1) << r.err;
    EXPECT_EQ(asides(), 0);
    const std::string saved = get("CASH");
    EXPECT_GE(std::stoll(saved), 14250) << "the file holds its last good commit";
    EXPECT_EQ(shooter({"play", "--mode", "0", "--max-sim-seconds", "1", "--quiet", "--store", store()}).status, 0);
    EXPECT_EQ(get("CASH"), saved) << "and the next run goes on from it";
}

TEST_F(StoreProcess, ACashRowOfTheWrongFormIsNoFirstRun) {
    // Each statement leaves the row in place with one thing wrong: a real number where a whole one
    // belongs, 4294967296, which is 2 to the 32nd and too large for a 32-bit integer, or a type
    // name in the wrong case.
    const std::pair<const char*, const char*> rows[] = {
        {"a real", "UPDATE prefs SET value = 5000.0 WHERE key = 'CASH'"},
        {"64-bit", "UPDATE prefs SET value = 4294967296 WHERE key = 'CASH'"},
        {"mistyped type", "UPDATE prefs SET type = 'INT' WHERE key = 'CASH'"},
    };
    for (const auto& [name, statement] : rows) {
        SCOPED_TRACE(name);
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
        ASSERT_EQ(shooter({"prefs", "set", "CASH", "int", "5000", "--store", store()}).status, 0);
        // Stands for the player's progress; a first run written over the store would show up in
        // M1911, which is checked below.
        ASSERT_EQ(shooter({"prefs", "set", "Map1LevelUnlock", "int", "9", "--store", store()}).status, 0);
        sql(store(), statement);
        const Exit r = shooter({"play", "--mode", "0", "--max-sim-seconds", "1", "--quiet", "--store", store()});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("cannot read (\"CASH\")"), std::string::npos) << r.err;
        EXPECT_EQ(get("Map1LevelUnlock"), "9\n") << "the progress stays";
        EXPECT_EQ(get("M1911"), "") << "no first run was written";
        EXPECT_EQ(get("CASH"), "500\n") << "read as its default";
    }
}

TEST_F(StoreProcess, PrefsVerbsSayWhenNothingWasWrittenAndLooksTouchNothing) {
    fs::create_directory(dir_ / "a folder");
    // One target lies in a folder that does not exist, the other is itself a folder, so neither
    // can be opened as a store.
    for (const std::string& target : {store("no/such/folder/x.prefs"), store("a folder")}) {
        const Exit r = shooter({"prefs", "set", "CASH", "int", "1", "--store", target});
        EXPECT_EQ(r.status, 1) << target;
        EXPECT_NE(r.err.find("nothing was written"), std::string::npos) << r.err;
        EXPECT_EQ(shooter({"prefs", "delete", "CASH", "--store", target}).status, 1) << target;
    }
    EXPECT_TRUE(fs::is_empty(dir_ / "a folder"));

    // Reading from a store that is not there is refused with 2, unlike the failed writes above,
    // which give 1.
    for (const char* verb : {"get", "list"}) {
        std::vector<std::string> args{"prefs", verb};
        if (std::string(verb) == "get") args.push_back("CASH");
        args.insert(args.end(), {"--store", store("typo.prefs")});
        const Exit r = shooter(args);
        EXPECT_EQ(r.status, 2) << verb;
        EXPECT_NE(r.err.find("no preference store at"), std::string::npos) << r.err;
    }
    std::ofstream(store("damaged.prefs")) << std::string(4096, 'x');
    const Exit damaged = shooter({"prefs", "list", "--store", store("damaged.prefs")});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.err.find("left as it is"), std::string::npos) << damaged.err;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    // The exact list shows that no look created the mistyped store, put the damaged one aside or
    // left a helper file. It is taken before the next step, which adds a store of its own.
    EXPECT_EQ(names, (std::vector<std::string>{"a folder", "damaged.prefs"}));
    EXPECT_EQ(fs::file_size(store("damaged.prefs")), 4096u);

    if (geteuid() != 0) {  // root writes a read-only file all the same
        ASSERT_EQ(shooter({"prefs", "set", "CASH", "int", "1", "--store", store()}).status, 0);
        fs::permissions(store(), fs::perms::owner_read);
        EXPECT_EQ(shooter({"prefs", "set", "CASH", "int", "2", "--store", store()}).status, 1);
        EXPECT_EQ(get("CASH"), "1\n");
    }
}

TEST_F(StoreProcess, ListEscapesWhatWouldBreakALineAndGetPrintsTheRawValue) {
    const std::string key = "tab\there";
    const std::string value = "two\nlines \\ and\ta tab";
    ASSERT_EQ(shooter({"prefs", "set", key, "text", value, "--store", store()}).status, 0);
    // Real tabs separate key, type and value, so a tab, newline or backslash inside a field has to
    // be written as an escape for the entry to stay on one line.
    EXPECT_EQ(shooter({"prefs", "list", "--store", store()}).out,
              "tab\\there\ttext\ttwo\\nlines \\\\ and\\ta tab\n");
    EXPECT_EQ(shooter({"prefs", "get", key, "--store", store()}).out, value + "\n");
}

TEST_F(StoreProcess, QuietKeepsTheStoreNoticesOnStandardError) {
    // Unlike the list verb, which leaves a damaged file where it is, a play puts it aside and goes
    // on with a new store, hence the one file counted at the end.
    std::ofstream(store()) << std::string(4096, 'x');
    const Exit r = shooter({"play", "--mode", "0", "--max-sim-seconds", "1", "--quiet", "--store", store()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("is damaged"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("started fresh"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("damaged"), std::string::npos) << r.out;
    EXPECT_EQ(asides(), 1);
}

}  // namespace
