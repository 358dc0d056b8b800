/*
 * Plays a grid of modes, levels and seeds across several child processes of the same binary, then
 * prints a table and can write a report page with replay links. The parent queues the jobs, starts
 * the workers, and runs one poll loop that reads JSON answer lines and hands out the next job as a
 * worker falls idle. The child side reads job lines from standard input until it ends, plays each
 * in a fresh session, and answers with one line apiece. The descriptors double as state: -1 means
 * closed, and closing a worker's input is how it is told to stop. Replay traces are written by the
 * workers but turned into pages by the parent, so both sides build the file name with the same
 * function.
 */
#include "app/balance_run.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "state/GameModes.h"
#include "app/air_pilot.h"
#include "app/autoplayer.h"
#include "app/balance.h"
#include "app/replay.h"
#include "app/session.h"

extern char** environ;

namespace runner {

namespace {

// In an air game the mode is 0; for a match, as opposed to a mission, the level is 0.
struct Job {
    int mode;
    int level;
    int seed;
    bool traced = false;  // for the row's replay
};

// Every sixth frame and every event: a row's replay stays small beside its report.
constexpr int kReplayTraceEvery = 6;

std::string jobText(const Job& j) { return fmt::format("mode {} level {} seed {}", j.mode, j.level, j.seed); }

// One child of this binary playing a batch: jobs go down its standard input one at a time,
// answers come back on its standard output.
struct Worker {
    pid_t pid = -1;
    // Both descriptors are the parent's ends of the pipes. A worker that failed to start keeps -1
    // here, and the poll loop passes over it.
    int toChild = -1;
    int fromChild = -1;
    // Bytes read but not yet ended by a newline; one read may stop in the middle of an answer.
    std::string buffer;
    // Answers carry no job number, so they are matched to the front of this queue by order. The
    // callers send only when it is empty, which keeps one job at a time with each worker.
    std::deque<Job> given;  // sent, not yet answered
};

// Counts the cores this process may run on, not those the machine has: pinned to 2 of 16, it gives
// 2. The fallback can report 0 when the number is unknown, hence the floor of 1.
int coresAvailable() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// Setting -1 makes a second close harmless and lets the loops test for an open end.
void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

bool spawnWorker(Worker& w, const std::vector<std::string>& args) {
    int down[2], up[2];
    // Close-on-exec matters here: a worker started later would otherwise inherit the parent's ends
    // of earlier pipes, and closing toChild would no longer end that earlier worker's input. The
    // copies made by dup2 below do not carry the flag, so the child keeps its standard input and
    // output.
    if (::pipe2(down, O_CLOEXEC) != 0) return false;
    if (::pipe2(up, O_CLOEXEC) != 0) {
        ::close(down[0]);
        ::close(down[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, down[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, up[1], STDOUT_FILENO);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The image comes from /proc/self/exe, so the child is this very binary whatever path argv[0]
    // holds. The argv pointers borrow from args, which must stay unchanged during the call.
    const int rc = posix_spawn(&w.pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    // The child's ends are closed in the parent, whether or not the spawn worked. Were up[1] left
    // open here, reading fromChild would never reach end of file after the worker exits.
    posix_spawn_file_actions_destroy(&actions);
    ::close(down[0]);
    ::close(up[1]);
    if (rc != 0) {
        ::close(down[1]);
        ::close(up[0]);
        w.pid = -1;
        return false;
    }
    w.toChild = down[1];
    w.fromChild = up[0];
    return true;
}

// Writes one job line, for example "3 2 7 trace" for mode 3, level 2, seed 7 with a trace. The job
// is recorded as given only once the whole line is written, and callers take it off their queue
// only on true, so a failed send leaves it for another worker.
bool send(Worker& w, const Job& job) {
    const std::string line = fmt::format("{} {} {}{}\n", job.mode, job.level, job.seed, job.traced ? " trace" : "");
    std::size_t sent = 0;
    while (sent < line.size()) {
        // A pipe may accept only part of the line, so the loop goes on from what was sent.
        const ssize_t n = ::write(w.toChild, line.data() + sent, line.size() - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    w.given.push_back(job);
    return true;
}

// Only on a terminal: a log or a pipe gets nothing.
class Progress {
public:
    explicit Progress(int total) : total_(total), shown_(::isatty(STDERR_FILENO) == 1) { draw(0); }
    void draw(int done) {
        if (!shown_) return;
        constexpr int kWidth = 32;
        // Integer division gives whole cells: with 100 runs, 3 done fill 0 of 32, 4 fill 1 and 50
        // fill 16. An empty total shows a full bar.
        const int filled = total_ > 0 ? done * kWidth / total_ : kWidth;
        // Redraws only when a cell changes, so the printed count moves in the same steps; the last
        // run is let through to show the full total.
        if (filled == lastFilled_ && done != total_) return;
        lastFilled_ = filled;
        std::fprintf(stderr, "\rbalance [%s%s] %d/%d runs", std::string(static_cast<std::size_t>(filled), '#').c_str(),
                     std::string(static_cast<std::size_t>(kWidth - filled), '.').c_str(), done, total_);
        std::fflush(stderr);
    }
    ~Progress() {
        // Wipes the bar so that what is printed next starts on a clean line.
        if (shown_) std::fputs("\r\033[K", stderr);
    }

private:
    int total_;
    bool shown_;
    int lastFilled_ = -1;
};

}  // namespace

// The worker names its trace with this and runBalance looks for it by the same name. It holds no
// dot, so replace_extension there adds an extension and cuts nothing off.
std::string replayName(int mode, int level, std::uint64_t seed) {
    return fmt::format("replay-mode{}-level{}-seed{}", mode, level, seed);
}

int balanceWorker(const Options& shared, const std::string& replays) {
    std::string line;
    while (std::getline(std::cin, line)) {
        nlohmann::json answer;
        // A fresh copy for each job keeps one job's seed and trace path out of the next.
        Options o = shared;
        try {
            int mode = 0, level = 0;
            unsigned long long seed = 0;
            char extra = 0, traced[8] = {};
            // The count of fields decides: "3 2 7" reads 3 and is played, "3 2 7 trace" reads 4,
            // and anything after that word reads 5 and is refused. The width of 7 leaves room for
            // the terminator in traced.
            const int read = std::sscanf(line.c_str(), "%d %d %llu %7s %c", &mode, &level, &seed, traced, &extra);
            if (read != 3 && !(read == 4 && std::string_view(traced) == "trace" && !replays.empty()))
                throw std::invalid_argument("expected MODE LEVEL SEED [trace], got " + line);
            o.mode = mode;
            o.level = level;
            o.seed = seed;
            o.store = ":memory:";
            o.quiet = true;
            o.sessions = 1;
            o.shell = false;
            o.trace.clear();
            if (read == 4) {
                o.trace = (std::filesystem::path(replays) / (replayName(mode, level, seed) + ".jsonl")).string();
                o.traceEvery = kReplayTraceEvery;
            }
            Session session(o);
            session.bootGameplay();
            // Generic because the two pilots are separate types. The player decides before each
            // frame, and the run ends at the time limit or when the player is finished, whichever
            // comes first.
            const auto playThrough = [&session](auto& player) {
                while (!session.timeUp() && !player.finished()) {
                    player.think();
                    session.frame();
                }
            };
            if (session.air()) {
                AirPilot pilot(session, o.skill, 1);
                playThrough(pilot);
            } else {
                AutoPlayer player(session, o.skill, 1);
                playThrough(player);
            }
            session.finish();
            const Summary s = session.summary();
            if (s.runs.empty()) throw std::runtime_error("no level was played");
            answer = nlohmann::json::parse(toJson(s))["runs"][0];
            // The summary record is sent on with the seed added, since the parent builds its
            // BalanceRun from this line alone.
            answer["seed"] = seed;
        } catch (const std::exception& e) {
            // A failed job becomes an answer like any other, so the worker stays up and the
            // parent's matching by order still holds.
            answer = {{"error", e.what()}};
        }
        // The flush is needed: the parent sends the next job only after this answer, so a line
        // held in the buffer would leave both sides waiting.
        std::cout << answer.dump() << '\n' << std::flush;
    }
    return 0;
}

int runBalance(const BalanceOptions& b, const char* self) {
    const auto wallStart = std::chrono::steady_clock::now();
    // The hardest levels first, so the long runs do not trail at the end.
    std::deque<Job> queue;
    const bool air = b.game.game == "aircombat";
    // Each row's first seed is the run its replay shows.
    const auto traced = [&b](int seed) { return !b.replays.empty() && seed == b.seeds.front(); };
    if (!b.replays.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(b.replays, ec);
        if (!std::filesystem::is_directory(b.replays, ec)) {
            std::cerr << "shooter: balance: cannot make the replays folder " << b.replays << "\n";
            return 1;
        }
    }
    // Levels 1 to 3, seeds 1 and 2, one mission mode and one match mode give 3 x 2 + 1 x 2 = 8
    // jobs. The match is queued only on the pass for the first level, which comes last here.
    for (auto level = b.levels.rbegin(); level != b.levels.rend(); ++level)
        for (const int mode : air ? std::vector<int>{0} : b.modes) {
            if (air) {  // the missions have no modes
                for (const int seed : b.seeds) queue.push_back({0, *level, seed, traced(seed)});
                continue;
            }
            // A match has no levels: one row a map, played once a seed.
            if (!modes::isMission(mode) && *level != b.levels.front()) continue;
            for (const int seed : b.seeds)
                queue.push_back({mode, modes::isMission(mode) ? *level : 0, seed, traced(seed)});
        }
    const int total = static_cast<int>(queue.size());
    // No more workers than jobs, so each can be given one at the start.
    const int count = std::min(b.jobs > 0 ? b.jobs : coresAvailable(), total);

    const Options& g = b.game;
    // The workers get their settings as text; 17 significant digits bring a double back exactly,
    // so they play with the same skill and times as the parent holds.
    std::vector<std::string> args = {
        self, "balance-worker", "--game", g.game, "--skill", fmt::format("{:.17g}", g.skill), "--revive", g.revive,
        "--ads", g.ads, "--frame-time", fmt::format("{:.17g}", g.frameTime), "--max-sim-seconds",
        fmt::format("{:.17g}", g.maxSimSeconds)};
    if (!b.replays.empty()) args.insert(args.end(), {"--replays", b.replays});

    // A worker that died leaves a pipe that fails its write; that is reported, not fatal.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    ::sigaction(SIGPIPE, &ignore, &before);

    std::vector<std::string> failures;
    // Sized once and not resized, because polled keeps pointers to these elements.
    std::vector<Worker> workers(static_cast<std::size_t>(count));
    for (auto& w : workers) {
        if (!spawnWorker(w, args)) {
            failures.push_back(std::string("could not start a worker: ") + std::strerror(errno));
            continue;
        }
        if (!queue.empty()) {
            if (send(w, queue.front())) queue.pop_front();
        }
    }

    std::vector<BalanceRun> runs;
    runs.reserve(static_cast<std::size_t>(total));
    {
        // The inner block ends the bar's life before the failures or the table are printed.
        Progress progress(total);
        std::vector<pollfd> fds;
        std::vector<Worker*> polled;
        char chunk[1 << 14];
        for (;;) {
            fds.clear();
            polled.clear();
            for (auto& w : workers)
                if (w.fromChild >= 0) {
                    fds.push_back({w.fromChild, POLLIN, 0});
                    polled.push_back(&w);
                }
            // The normal way out: each worker has closed its output and been reaped.
            if (fds.empty()) break;
            if (::poll(fds.data(), fds.size(), -1) < 0) {
                if (errno == EINTR) continue;
                failures.push_back(std::string("poll: ") + std::strerror(errno));
                break;
            }
            for (std::size_t i = 0; i < fds.size(); ++i) {
                // A hang-up also sets revents, so a worker that has gone is read too and shows as
                // end of file below.
                if (fds[i].revents == 0) continue;
                Worker& w = *polled[i];
                const ssize_t n = ::read(w.fromChild, chunk, sizeof chunk);
                if (n < 0 && errno == EINTR) continue;
                // End of file or a read error ends this worker. The wait reaps it and fetches the
                // status; a good end is exit 0 with no job outstanding.
                if (n <= 0) {
                    closeFd(w.fromChild);
                    closeFd(w.toChild);
                    int status = 0;
                    ::waitpid(w.pid, &status, 0);
                    if (!w.given.empty() || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
                        failures.push_back(fmt::format(
                            "a worker ended ({}){}", WIFEXITED(status) ? fmt::format("exit {}", WEXITSTATUS(status))
                                                                        : fmt::format("signal {}", WTERMSIG(status)),
                            w.given.empty() ? "" : " playing " + jobText(w.given.front())));
                    // What it was given goes to the others, bar the run that killed it.
                    if (!w.given.empty()) w.given.pop_front();
                    for (const Job& j : w.given) queue.push_back(j);
                    w.given.clear();
                    continue;
                }
                w.buffer.append(chunk, static_cast<std::size_t>(n));
                std::size_t newline;
                while ((newline = w.buffer.find('\n')) != std::string::npos) {
                    const std::string line = w.buffer.substr(0, newline);
                    w.buffer.erase(0, newline + 1);
                    // The -1 job stands in for a line that arrives when nothing was asked, so an
                    // error can still be reported.
                    const Job job = w.given.empty() ? Job{-1, -1, -1} : w.given.front();
                    if (!w.given.empty()) w.given.pop_front();
                    try {
                        const auto j = nlohmann::json::parse(line);
                        if (j.contains("error"))
                            failures.push_back(jobText(job) + ": " + j["error"].get<std::string>());
                        else
                            runs.push_back(balanceRunFromJson(j));
                    } catch (const std::exception& e) {
                        failures.push_back(jobText(job) + ": unreadable answer (" + e.what() + ")");
                    }
                    progress.draw(static_cast<int>(runs.size() + failures.size()));
                }
                // Work is handed out on demand, so a worker with short runs takes more of them.
                // Once the queue is empty its input is closed, its getline fails, it returns 0,
                // and the next read here sees end of file.
                if (w.given.empty()) {
                    if (!queue.empty() && w.toChild >= 0 && send(w, queue.front()))
                        queue.pop_front();
                    else if (queue.empty())
                        closeFd(w.toChild);  // the worker ends when its input does
                }
            }
            // Every worker gone with runs still waiting: nobody is left to play them.
            const bool anyAlive =
                std::any_of(workers.begin(), workers.end(), [](const Worker& w) { return w.fromChild >= 0; });
            if (!anyAlive && !queue.empty()) {
                failures.push_back(fmt::format("{} runs were never played: no worker was left", queue.size()));
                break;
            }
            // A worker left idle while runs came back from a dead one takes them.
            for (auto& w : workers)
                if (w.fromChild >= 0 && w.toChild >= 0 && w.given.empty() && !queue.empty() &&
                    send(w, queue.front()))
                    queue.pop_front();
        }
    }
    ::sigaction(SIGPIPE, &before, nullptr);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    // One failure is enough to withhold the table and the page, so averages are not drawn from a
    // partial set of seeds.
    if (!failures.empty()) {
        for (const auto& f : failures) std::cerr << "shooter: balance: " << f << "\n";
        std::cerr << "shooter: balance: " << failures.size() << " of " << total << " runs failed; no report\n";
        return 1;
    }
    const auto rows = aggregate(runs);
    std::cout << balanceTable(rows);
    std::cout << fmt::format("{} runs on {} worker{}, {:.2f} s wall\n", total, count, count == 1 ? "" : "s", wall)
              << std::flush;
    ReportInfo info{g.skill, g.revive, g.ads, static_cast<int>(b.seeds.size()), wall, {}};
    if (!b.replays.empty()) {
        // The workers wrote the traces; the pages are written here, once every run is in.
        namespace fs = std::filesystem;
        std::error_code ec;
        // Links are worked out from the report's own folder, or the current one when no report is
        // written. With out/report.html and replays in out/replays, a link starts with replays/.
        const fs::path from = b.html.empty() ? fs::current_path(ec) : fs::absolute(fs::path(b.html), ec).parent_path();
        for (const LevelRow& r : rows) {
            // Only the first seed was traced, so the name must use that seed to find the worker's
            // file.
            const fs::path base = fs::path(b.replays) / replayName(r.mode, r.level, static_cast<std::uint64_t>(b.seeds.front()));
            const fs::path page = fs::path(base).replace_extension(".html");
            try {
                writeReplay(fs::path(base).replace_extension(".jsonl").string(), page.string());
            } catch (const std::exception& e) {
                std::cerr << "shooter: balance: no replay for mode " << r.mode << " level " << r.level << ": "
                          << e.what() << "\n";
                return 1;
            }
            info.replays[{r.mode, r.level}] = linkTo(fs::relative(fs::absolute(page, ec), from, ec).generic_string());
        }
    }
    if (!b.html.empty()) {
        std::ofstream page(b.html, std::ios::binary | std::ios::trunc);
        page << balancePage(rows, info);
        // Closed before the test, so that an error in the final flush is caught as well.
        page.close();
        if (!page) {
            std::cerr << "shooter: balance: could not write " << b.html << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace runner
