#pragma once
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/options.h"
#include "app/screen_objects.h"
#include "app/summary.h"
#include "app/trace.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/ref.h"

namespace runner {

// One run of the game as the runner drives it: the engine with its store and device set from
// the options, the build list, the trace and the records the summary is made of.
class Session {
public:
    explicit Session(const Options& options);
    ~Session();

    eng::Engine& engine() { return *engine_; }
    bool air() const { return options_.game == "aircombat"; }
    const Options& options() const { return options_; }

    // Starts in the gameplay scene of --mode and --level, as the menu would have left it.
    void bootGameplay();
    // Starts at the splash, as the application does.
    void bootShell();
    // The splash's ad controller, for a run that starts past the splash; a later splash's
    // own gives way to it.
    void startAds();
    // The next day's session: the application started afresh on the same store, the wall clock
    // a day after this one's end.
    void startNextDay();
    int day() const { return day_; }
    // What the menus did, for the summary.
    void notePurchase(std::string what) { purchases_.push_back(std::move(what)); }
    void noteReward(std::string what) { rewards_.push_back(std::move(what)); }
    void noteNotice(std::string what) { notices_.push_back(std::move(what)); }
    void loadScene(int index);
    void frame();
    bool timeUp() const;
    // Ends the run's output: throws std::runtime_error when the trace could not be written.
    void finish();
    double simSeconds() const;

    Summary summary() const;
    // Commits what is still pending; empty when everything the run wrote reached the store's
    // file, else why it did not.
    std::string saveStore();
    const std::vector<RunRecord>& runs() const { return runs_; }

private:
    void noteScene();
    void noteLevel();
    void noteNoAdNotice();
    void noteAirScene(int scene);
    void noteAirMission();
    void countShots(std::size_t runIndex);
    void noteFights(RunRecord& run);
    void noteMatch(RunRecord& run);
    // A soldier's step aside is not a move worth measuring a path on.
    static constexpr double kShortestMove = 3.0;
    void countPlay(RunRecord& run);

    Options options_;
    eng::Log storeLog_;  // the store's notices, on standard error even with --quiet
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<TraceWriter> trace_;
    std::vector<int> scenes_;
    std::vector<RunRecord> runs_;
    std::vector<std::string> purchases_, rewards_, notices_;
    int day_ = 1;
    AdCounts adsBefore_;  // the game's ad counts of the earlier days
    float airHealth_ = 1.0f;  // the aircraft's health a frame ago
    int airMissiles_ = -1;    // the missile stock a frame ago (-1: not read yet)
    int airWalletAtStart_ = 0;  // the coin wallet as the mission loaded
    bool airGunHooked_ = false;
    std::optional<ScreenObjects> airScreen_;  // the mission's result screens, read every frame
    std::int64_t seenLoads_ = 0;
    bool playerDown_ = false;
    bool noAdNoticeUp_ = false;
    long long pickupsAtStart_ = 0;
    int cashAtStart_ = 0;
    double runStart_ = 0.0;
    eng::Ref<eng::GameObject> player_;  // this level's player, for its counters
    std::chrono::steady_clock::time_point wallStart_;
};

}  // namespace runner
