/*
 * Runs one game on an engine and keeps the record of what happened in it. The constructor opens
 * the store, sets up the device, seeds the store and chooses the build list; a boot method then
 * loads the first scene. After that each call to frame steps the engine and lets the note methods
 * look at the result. A newly loaded gameplay scene opens a run record, and the newest record is
 * filled in until its result is known. Several game counters are class-wide and outlast a scene,
 * so their values at the start of a run are kept and subtracted. summary gathers the records with
 * the totals.
 */
#include "app/session.h"

#include <algorithm>
#include <stdexcept>

#include "app/store_values.h"
#include "app/wall_clock.h"
#include "platform/engine/device/device.h"
#include "platform/engine/store/pref_store.h"
#include "platform/engine/ui/text.h"
#include "platform/kits/fps/fps_player.h"
#include "platform/kits/fps/player_weapons.h"
#include "platform/kits/fps/weapon_behavior.h"
#include "platform/kits/soldier/battle.h"
#include "ads/Ads_Manager.h"
#include "aircombat/AirKeys.h"
#include "platform/services/ad_engine.h"
#include "platform/services/settings.h"
#include "scenes/splash_scene.h"
#include "deathmatch/TDMManager.h"
#include "deathmatch/TDMPlayerInfo.h"
#include "mission/InGameUIManager.h"
#include "mission/PickupTrigger.h"
#include "mission/TDMController.h"
#include "scenes/build_lists.h"
#include "state/CashManager.h"
#include "state/ClassWideState.h"
#include "state/GameModes.h"
#include "state/LevelAndModeHandler.h"
#include "state/PrefKeys.h"

namespace runner {

// Throws UsageError when the store is in use, an assignment is malformed or the ad settings are
// refused.
Session::Session(const Options& options) : options_(options) {
    // The store is opened before there is an engine, so it gets a log of its own. That log goes to
    // stderr, which the quiet option does not silence.
    storeLog_.setSink(eng::Log::fileSink(stderr));
    const std::string path = options_.store.empty() ? defaultStorePath(options_.game) : options_.store;
    eng::EngineConfig config;
    config.seed = options_.seed;
    config.frameTime = options_.frameTime;
    config.store = eng::PrefStore::open(path, storeLog_);
    if (config.store->opened() == eng::PrefOpen::InUse)
        throw UsageError("preference store " + path + " " + config.store->problem() +
                         "; one process plays on a store at a time");
    // config is moved from here, store included; from now on the store is reached through the
    // engine's prefs.
    engine_ = std::make_unique<eng::Engine>(std::move(config));
    if (!options_.quiet) engine_->log().setSink(eng::Log::stdoutSink());

    auto& device = engine_->service<eng::Device>();
    device.setSystemMemoryMB(options_.memoryMb);
    device.setScreenSize(options_.screenWidth, options_.screenHeight);
    if (options_.offline) device.setReachability(eng::Reachability::NotReachable);
    // The calendar's clock, whichever way the run starts.
    if (!options_.now.empty()) device.setNow(*parseIsoTime(options_.now));

    // Seeds on a fresh store go over its first-run values, not under them; the air game's
    // store has none of the shooter's.
    if (!options_.sets.empty() && !air() && CashManager::isFirstRun(engine_->prefs()))
        CashManager::writeFirstRunValues(engine_->prefs());
    for (const auto& assignment : options_.sets) {
        try {
            // Applied in the order given, after any first-run values.
            applyAssignment(engine_->prefs(), assignment);
        } catch (const std::invalid_argument& e) {
            throw UsageError(e.what());
        }
    }
    engine_->prefs().commit();

    resetClassWideState();  // nothing class-wide carries over from an earlier session

    if (air()) {
        // The air-combat game asks for no ads.
        engine_->setBuildList(scenes::airCombatBuildList());
    } else {
        svc::AdsSettings ads;
        ads.behaviour = options_.ads;
        ads.remoteConfigUrl = options_.remoteConfig;
        ads.seed = options_.seed;
        // configure leaves its reason in why when it refuses the settings.
        if (std::string why; !svc::configure(*engine_, ads, &why)) throw UsageError(why);
        engine_->setBuildList(scenes::shooterBuildList());
    }
    // Without a trace path trace_ stays null, and frame and finish skip it.
    if (!options_.trace.empty())
        trace_ = std::make_unique<TraceWriter>(options_.trace, options_.traceEvery);
    // Taken last, so the wall time in the summary leaves out the setup above.
    wallStart_ = std::chrono::steady_clock::now();
}

Session::~Session() = default;

void Session::bootGameplay() {
    if (air()) {
        // Missions count from 1 because the mission number is the build index, and index 0 is what
        // bootShell loads.
        if (options_.level < 1 || options_.level > kAirMissions)
            throw UsageError("--level for the air-combat game is a mission 1.." +
                             std::to_string(kAirMissions));
        if (options_.timed || options_.random) throw UsageError("--timed and --random are the shooter's");
        loadScene(options_.level);  // build index = mission
        return;
    }
    // Refused before any class-wide or stored value is changed.
    if ((options_.timed || options_.random) && modes::isMission(options_.mode))
        throw UsageError("--timed and --random are for the deathmatch modes 4..7");
    // The mode, the picks and the level must be in place before loadScene below: it calls
    // noteScene, which copies the timer flag and the stored level into the new run's record.
    LevelAndModeHandler::currentMode = options_.mode;
    // As the menu sets them together: a fixed map clears both, a pick sets its own.
    LevelAndModeHandler::TimerMode = options_.timed;
    LevelAndModeHandler::random_Mode = options_.random;
    engine_->prefs().setInt(keys::GameMode, options_.mode);
    // A match has no level, so the stored one is left as it was.
    if (modes::isMission(options_.mode)) engine_->prefs().setInt(keys::LevelSelected, options_.level);
    startAds();  // it starts while the level loads
    loadScene(modes::sceneOf(options_.mode));
}

void Session::startAds() {
    // Does nothing when a manager already exists, so it may be called more than once.
    if (!air() && !Ads_Manager::Instance) scenes::buildAdsManager(*engine_);
}

void Session::bootShell() { loadScene(0); }

// Ends the day and begins the next as a fresh start of the application. The engine stays, so its
// real-time clock, and with it the run's limit, goes on across days; the run records and the scene
// list are kept as well.
void Session::startNextDay() {
    engine_->prefs().commit();
    // A fresh start of the application: what outlived the scenes goes with the old process.
    for (eng::GameObject* root : engine_->roots())
        if (root->survivesLoads()) engine_->destroy(root);
    // Banked before the reset below, so that summary can give a total over all days: 3 ads shown
    // on the first day and 2 on the second come out as 5.
    adsBefore_.requested += Ads_Manager::sentToNetwork;
    adsBefore_.shown += Ads_Manager::shown;
    adsBefore_.rewarded += Ads_Manager::rewarded;
    adsBefore_.reportedRevenue += Ads_Manager::reportedRevenue;
    // Cleared so that a notice on the new day is noted even if one was up when the old day ended.
    noAdNoticeUp_ = false;
    resetClassWideState();
    ++day_;
    // A day after the last one ended: a player back at the same hour finds the next day due.
    auto& device = engine_->service<eng::Device>();
    device.setNow(device.now() + std::chrono::hours(24));
    loadScene(0);
}

void Session::loadScene(int index) {
    engine_->loadScene(index);
    // The load is carried out now instead of being left pending, so the scene is there, and its
    // record open, before the next frame.
    engine_->applyPendingLoad();
    noteScene();
}

// The order matters: a scene loaded during the engine's frame must get its own record from
// noteScene before noteLevel writes, or the new level's figures would go into the old one's.
void Session::frame() {
    engine_->frame();
    if (trace_) trace_->frame(*engine_);
    noteScene();
    noteLevel();
    noteNoAdNotice();
}

// The no-ad notice is something the game told the player, each time it comes up.
void Session::noteNoAdNotice() {
    const Ads_Manager* ads = Ads_Manager::Instance.get();
    const eng::GameObject* notice = ads ? ads->NoAdLoaded.get() : nullptr;
    const bool up = notice && notice->activeInHierarchy();
    // Noted on the change from down to up: a notice that stays for 90 frames is noted once.
    if (up && !noAdNoticeUp_) {
        const eng::GameObject* message = engine_->find("AdsManager/NoAdLoaded/Message", true);
        const auto* text = message ? message->getComponent<eng::ui::Text>() : nullptr;
        noteNotice(text ? text->text() : "no video available");
    }
    noAdNoticeUp_ = up;
}

// What the level's panels show goes into its record: each time the player goes down, and the
// result once it is on screen.
void Session::noteLevel() {
    if (air()) {
        noteAirMission();
        return;
    }
    auto* controller = InGameUIManager::instance.get();
    // Nothing to fill in before the first gameplay scene, or in a scene without this manager.
    if (runs_.empty() || !controller) return;
    RunRecord& run = runs_.back();
    // Down: the revive offer in a mission, the respawn count in a match.
    bool down = controller->reviveOfferOpen();
    // In a match the respawn panel replaces the revive offer as the sign of being down.
    if (const TDMManager* match = TDMManager::Instance.get(); match && run.match) {
        const auto& panels = match->Panels;
        const auto respawn = static_cast<std::size_t>(TDMManager::RespawnPanel);
        down = respawn < panels.size() && panels[respawn] && panels[respawn]->activeInHierarchy();
    }
    // Counted as the player goes down, so 200 frames on the ground are one death.
    if (down && !playerDown_) ++run.deaths;
    playerDown_ = down;
    // A match pays when its scoreboard first shows, a frame or so after the result.
    if (run.match && run.result != "unfinished")
        run.cashPaid = engine_->prefs().getInt(keys::Cash) - cashAtStart_;
    // Once the result is in, deaths and a match's pay are all that still change here; the play
    // time stays at the frame on which the result was found.
    if (run.result != "unfinished") return;
    countPlay(run);
    if (run.match) {
        noteMatch(run);
        return;
    }
    const auto open = [controller](int index) {
        const auto& panels = controller->panels;
        // False as well for an index past the end of the list or an empty slot.
        return index < static_cast<int>(panels.size()) && panels[static_cast<std::size_t>(index)] &&
               panels[static_cast<std::size_t>(index)]->activeInHierarchy();
    };
    const bool won = open(InGameUIManager::LevelCompletePanel);
    // The completed panel wins if both are up.
    if (!won && !open(InGameUIManager::LevelFailedPanel)) return;
    run.result = won ? "victory" : "defeat";
    // takenCount runs on from level to level: 7 at the start and 10 now make 3 pickups.
    run.pickups = static_cast<int>(PickupTrigger::takenCount - pickupsAtStart_);
    noteFights(run);
    run.kills = TDMController::totalKills;
    run.headShots = TDMController::headShots;
    run.cashPaid = controller->TotalRwrd;
}

// A match is decided once either results panel is up: its scores, the player's row and the
// most valuable player go into the record.
void Session::noteMatch(RunRecord& run) {
    TDMManager* tdm = TDMManager::Instance.get();
    if (!tdm) return;
    // Copied on each frame before the match is decided, so one that is cut short still has its
    // latest scores.
    run.playerTeamKills = tdm->PlayerTeamKills;
    run.enemyTeamKills = tdm->EnemyTeamKills;
    const auto shown = [tdm](int index) {
        const auto& panels = tdm->Panels;
        return index < static_cast<int>(panels.size()) && panels[static_cast<std::size_t>(index)] &&
               panels[static_cast<std::size_t>(index)]->activeInHierarchy();
    };
    const bool won = shown(TDMManager::VictoryResults);
    // Both are needed: the match marked as completed and one of the two results panels on screen.
    if (!tdm->GameCompleted || (!won && !shown(TDMManager::DefeatResults))) return;
    run.result = won ? "victory" : "defeat";
    if (const TDMPlayerInfo* me = tdm->playerRecord()) {
        run.kills = me->kills;
        run.damage = me->damage;
    }
    // The most valuable player is the first in the player's own team's ranking.
    if (!tdm->PlayerTeamRankingList.empty() && tdm->PlayerTeamRankingList.front())
        run.mvp = tdm->PlayerTeamRankingList.front()->myName;
    noteFights(run);
}

namespace {

// Takes a copy because it sorts. 3, 1, 2 gives 2; 4, 1, 3, 2 gives 2.5, the mean of the middle
// two. An empty list gives no value, so that "none" is not mistaken for 0.
std::optional<double> medianOf(std::vector<double> v) {
    if (v.empty()) return std::nullopt;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

}  // namespace

// How the level's fallen soldiers fought, from the soldier kit's records.
void Session::noteFights(RunRecord& run) {
    auto& battle = engine_->service<kit::Battle>();
    std::vector<double> engagements, ratios;
    double engaged = 0.0, inCover = 0.0;
    for (const kit::SoldierRecord& r : battle.records()) {
        if (r.team == kit::Team::Player) continue;
        // A negative engagement is left out of the median.
        if (const float e = r.engagement(); e >= 0.0f) engagements.push_back(e);
        engaged += r.engaged;
        inCover += r.engagedInCover;
        // Each ratio is the path walked over the straight distance: 15 for 10 gives 1.5. Moves
        // shorter than kShortestMove are skipped, as a tiny divisor would blow the ratio up.
        for (const kit::SoldierMove& m : r.moves)
            if (m.straight >= kShortestMove) ratios.push_back(m.pathLength / m.straight);

    }
    // Cleared once read, so the same fights are not counted again for a later run.
    battle.clearRecords();
    run.engagementSeconds = medianOf(std::move(engagements));
    run.pathRatio = medianOf(std::move(ratios));
    // A share of the total time, so long fights weigh more: 2 of 10 s and 18 of 30 s in cover give
    // 20/40, or 0.5. With no engaged time it is left unset, which avoids dividing by zero.
    if (engaged > 0.0) run.coverShare = inCover / engaged;
}

// The counters are the player's own; a retry builds a new player, and a new record with it.
void Session::countPlay(RunRecord& run) {
    run.seconds = engine_->time().exactRealtime() - runStart_;
    eng::GameObject* player = player_.get();
    // The player is remembered between frames and searched for again when the object is gone or no
    // longer has the tag.
    if (!player || player->tag() != "Player") {
        player_ = engine_->findWithTag("Player");
        player = player_.get();
    }
    if (!player) return;
    // The player's own running count, so it is assigned and not added up.
    if (const auto* body = player->getComponent<kit::FPSPlayer>()) run.hitsTaken = body->hitsTaken();
}

void Session::finish() {
    if (trace_) trace_->finish(*engine_);
}

double Session::simSeconds() const { return engine_->time().realtimeSinceStartup(); }

bool Session::timeUp() const {
    // The small slack lets a clock that rounding left just under the limit count as having reached
    // it. A quit stops the run as well.
    return simSeconds() + 1e-9 >= options_.maxSimSeconds || engine_->quitRequested();
}

void Session::noteScene() {
    // Compares the number of loads, not the scene index, so a retry of the same scene still opens
    // a new record.
    if (engine_->sceneLoads() == seenLoads_) return;
    seenLoads_ = engine_->sceneLoads();
    const int scene = engine_->activeSceneIndex();
    scenes_.push_back(scene);
    if (air()) {
        noteAirScene(scene);
        return;
    }
    // Scenes before the first mode's are in the scene list but open no run.
    if (scene < modes::sceneOf(0)) return;
    RunRecord run;
    run.scene = scene;
    run.mode = modes::modeOf(scene);
    run.match = !modes::isMission(run.mode);
    run.level = run.match ? 0 : engine_->prefs().getInt(keys::LevelSelected);
    run.timed = run.match && LevelAndModeHandler::TimerMode;
    runs_.push_back(run);
    playerDown_ = false;
    pickupsAtStart_ = PickupTrigger::takenCount;
    // A match's pay is the cash gained since here: 500 now and 740 later give 240.
    cashAtStart_ = engine_->prefs().getInt(keys::Cash);
    engine_->service<kit::Battle>().clearRecords();  // an earlier level's, left unread
    // Has to follow the push_back above, since it is given the new record's index.
    countShots(runs_.size() - 1);
    runStart_ = engine_->time().exactRealtime();
    // Makes countPlay look up the new scene's player.
    player_.reset();
}

// The player's shots, until the level's result is on screen.
void Session::countShots(std::size_t runIndex) {
    auto* weapons = engine_->findObjectOfType<kit::PlayerWeapons>();
    if (!weapons) return;
    for (int i = 0; i < weapons->weaponCount(); ++i) {
        kit::WeaponBehavior* weapon = weapons->weapon(i);
        if (!weapon) continue;
        // Captures the index and not a reference: runs_ grows with later scenes and may move its
        // records, which would leave a reference dangling.
        weapon->onFired.connect([this, runIndex](kit::WeaponBehavior& w, const kit::GunShot& shot) {
            RunRecord& run = runs_[runIndex];
            // The weapons can still fire after the result, and those shots are not counted.
            if (!shot.fired || run.result != "unfinished") return;
            ++run.shots;
            if (shot.damaged) ++run.hits;
            const std::string& name = w.gameObject().name();
            // Each weapon's name goes in once, in the order of first firing.
            if (std::find(run.weapons.begin(), run.weapons.end(), name) == run.weapons.end())
                run.weapons.push_back(name);
        });
    }
}

// Commits, then returns the problem the store reports.
std::string Session::saveStore() {
    engine_->prefs().commit();
    return engine_->prefs().problem();
}

// Changes nothing, so it can be taken at any point; a run still being played appears with the
// result unfinished.
Summary Session::summary() const {
    Summary s;
    s.seed = options_.seed;
    s.scenes = scenes_;
    s.runs = runs_;
    s.days = day_;
    s.purchases = purchases_;
    s.rewards = rewards_;
    s.notices = notices_;
    s.playerName = engine_->prefs().getString(keys::PlayerName);
    s.air = air();
    s.totalCurrency = air() ? engine_->prefs().getInt(airkeys::TotalCurrency, 0) : 0;
    s.cash = engine_->prefs().getInt(keys::Cash);
    s.crystals = engine_->prefs().getInt(keys::Crystals);
    // The class-wide counters cover the current day, and adsBefore_ holds those of the days
    // before.
    s.ads.requested = adsBefore_.requested + static_cast<int>(Ads_Manager::sentToNetwork);
    s.ads.shown = adsBefore_.shown + static_cast<int>(Ads_Manager::shown);
    s.ads.rewarded = adsBefore_.rewarded + static_cast<int>(Ads_Manager::rewarded);
    s.ads.reportedRevenue = adsBefore_.reportedRevenue + Ads_Manager::reportedRevenue;
    // One entry per network and format, taken from the ad engine's own counters as they stand.
    for (const auto& [key, c] : engine_->service<svc::AdEngine>().allCounters()) {
        AdNetworkCounts n;
        n.network = key.first;
        n.format = svc::formatName(key.second);
        n.requested = static_cast<int>(c.requested);
        n.filled = static_cast<int>(c.filled);
        n.shown = static_cast<int>(c.shown);
        n.rewarded = static_cast<int>(c.rewarded);
        n.failed = static_cast<int>(c.failed);
        n.clicked = static_cast<int>(c.clicked);
        n.revenue = c.revenue;
        s.ads.networks.push_back(std::move(n));
    }
    s.frames = engine_->time().frameCount();
    s.simSeconds = simSeconds();
    s.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    s.peakRssMb = peakRssMb();
    return s;
}

}  // namespace runner
