// The air-combat side of the session's records: one per mission flown, read off the HUD and
// the result screens as the player sees them.
#include <algorithm>
#include <string>

#include "aircombat/AirKeys.h"
#include "aircombat/ZorvEvents.h"
#include "aircombat/health/HealthController.h"
#include "aircombat/hud/Zorv_InGameUiController.h"
#include "aircombat/mission/GameController.h"
#include "app/session.h"
#include "platform/engine/store/pref_store.h"
#include "platform/engine/ui/text.h"
#include "scenes/aircombat/mission_ui.h"

namespace runner {

namespace ui = scenes::aircombat::ui;

void Session::noteAirScene(int scene) {
    if (scene < 1) return;  // the menu
    RunRecord run;
    run.scene = scene;
    run.level = scene;
    run.air = true;
    runs_.push_back(run);
    airHealth_ = 1.0f;
    airMissiles_ = -1;
    airGunHooked_ = false;
    airScreen_.emplace(*engine_);  // this scene's screens
    airWalletAtStart_ = engine_->prefs().getInt(airkeys::TotalCurrency, 0);
    runStart_ = engine_->time().exactRealtime();
}

void Session::noteAirMission() {
    if (runs_.empty() || !runs_.back().air || engine_->activeSceneIndex() != runs_.back().scene) return;
    RunRecord& run = runs_.back();
    const auto shown = [this](std::string_view path) { return airScreen_ && airScreen_->shown(path); };
    if (run.objective.empty()) {
        const eng::GameObject* o = airScreen_ ? airScreen_->at(ui::Objective) : nullptr;
        const auto* text = o ? o->getComponent<eng::ui::Text>() : nullptr;
        if (text) run.objective = text->text();
    }
    if (const GameController* rules = GameController::Static.get()) {
        run.kills = rules->DestroyedTurretCount + rules->DestroyedTowerCount + rules->DestroyedShipCount +
                    rules->DestroyedTankerCount + rules->DestroyedBossCount;
        // Each drop of the aircraft's health is a hit it took.
        const eng::GameObject* aircraft = rules->playerObj.get();
        const auto* health = aircraft ? aircraft->getComponent<HealthController>() : nullptr;
        if (health && run.result == "unfinished") {
            if (health->health < airHealth_ - 1e-4f) ++run.hitsTaken;
            airHealth_ = health->health;
        }
        // The gun's rounds as they leave the muzzle; the hook goes with the aircraft.
        if (aircraft && !airGunHooked_) {
            airGunHooked_ = true;
            const std::size_t index = runs_.size() - 1;
            ZorvEvents::BulletsLoad.connect(*aircraft, [this, index] {
                if (index < runs_.size() && runs_[index].result == "unfinished") ++runs_[index].shots;
            });
        }
    }
    if (run.result == "unfinished") {
        if (shown(ui::ScoreCard)) run.result = "victory";
        else if (shown(ui::GameOver)) run.result = "defeat";
        run.seconds = engine_->time().exactRealtime() - runStart_;
        // What the result screen saved as it opened: the HUD may count hits that land later.
        if (run.result != "unfinished") {
            run.score = engine_->prefs().getInt(airkeys::InGameScore, 0);
            run.coins = engine_->prefs().getInt(airkeys::CollectedCoins, 0);
        }
    }
    if (const Zorv_InGameUiController* hud = Zorv_InGameUiController::Static.get();
        hud && run.result == "unfinished") {
        // A missile let go is one off the stock; a refill is not a shot.
        if (airMissiles_ > hud->NumberOfMissiles) run.shots += airMissiles_ - hud->NumberOfMissiles;
        airMissiles_ = hud->NumberOfMissiles;
        run.score = hud->IngameScoreCount;
        run.coins = hud->Coins;
    }
    // What reached the wallet (the score card pays once its numbers are up): the balance
    // report's pay column.
    run.cashPaid = std::max(0, engine_->prefs().getInt(airkeys::TotalCurrency, 0) - airWalletAtStart_);
    if (run.result == "victory") {
        int stars = 0;
        for (const auto star : {ui::Star1, ui::Star2, ui::Star3}) stars += shown(star) ? 1 : 0;
        run.stars = std::max(run.stars, stars);  // they come up one by one
    }
}

}  // namespace runner
