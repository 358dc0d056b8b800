#include "app/air_shell.h"

#include <string>

#include "aircombat/AirKeys.h"
#include "app/air_pilot.h"
#include "app/autoplayer.h"
#include "app/session.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/store/pref_store.h"
#include "platform/engine/ui/tap.h"
#include "platform/engine/ui/text.h"
#include "scenes/aircombat/menu_ui.h"
#include "scenes/aircombat/mission_scene.h"
#include "scenes/tables/air_shop.h"

namespace runner {

namespace {

namespace mu = scenes::aircombat::menu_ui;
constexpr int kReadFrames = 20;
constexpr int kAircraft = static_cast<int>(tables::kAircraft.size());

}  // namespace

AirShellPlayer::AirShellPlayer(Session& session, double skill, int missions, int days)
    : session_(session), engine_(session.engine()), skill_(skill), missions_(missions), days_(days) {}

AirShellPlayer::~AirShellPlayer() = default;

bool AirShellPlayer::shown(std::string_view path) const { return AutoPlayer::shown(engine_, path); }

std::string_view AirShellPlayer::text(std::string_view path) const {
    const eng::GameObject* o = engine_.find(path, true);
    const auto* t = o ? o->getComponent<eng::ui::Text>() : nullptr;
    return t ? std::string_view(t->text()) : std::string_view();
}

void AirShellPlayer::tap(std::string_view path) {
    eng::ui::tap(engine_, path);
    lastTapFrame_ = engine_.time().frameCount();
}

bool AirShellPlayer::ready() const { return engine_.time().frameCount() - lastTapFrame_ > kReadFrames; }

void AirShellPlayer::think() {
    if (finished_) return;
    // The bonus is paid in the frame the tap lands in.
    if (bonusPending_ && engine_.time().frameCount() > lastTapFrame_ + 1) {
        bonusPending_ = false;
        const int gain = engine_.prefs().getInt(airkeys::TotalCurrency, 0) - coinsBefore_;
        if (gain > 0) session_.noteReward("day " + std::to_string(bonusDay_) + ": " + std::to_string(gain) + " coins");
    }
    if (engine_.activeSceneIndex() >= 1) {
        if (!pilot_) {
            pilot_ = std::make_unique<AirPilot>(session_, skill_, 1);
            pilot_->leaveForMenuAtEnd();
        }
        pilot_->think();
        return;
    }
    if (pilot_) {  // home from a mission
        pilot_.reset();
        ++flown_;
        browsed_ = 0;
        bestAffordable_ = -1;
    }
    menu();
}

void AirShellPlayer::menu() {
    if (!ready()) return;
    if (shown(mu::DailyBonus)) {
        // The open day's button pays; a second look goes on to the menu.
        if (!bonusTried_) {
            bonusTried_ = true;
            const int day = engine_.prefs().getInt(airkeys::AlreadyGivenDayCount, 0);
            bonusPending_ = true;
            bonusDay_ = day + 1;
            coinsBefore_ = engine_.prefs().getInt(airkeys::TotalCurrency, 0);
            tap(mu::Days[static_cast<std::size_t>(std::min(day, 3))]);
        }
        return;
    }
    if (shown(mu::Selection)) {
        shop();
        return;
    }
    if (shown(mu::Missions)) {
        if (flown_ >= missions_) {
            tap(mu::MissionsBack);
            return;
        }
        // The first mission not yet completed.
        int level = 1;
        while (level < 15 && engine_.prefs().getInt(scenes::aircombat::missionSceneName(level), 0) == 1) ++level;
        tap("Canvas/Missions/" + scenes::aircombat::missionSceneName(level));
        return;
    }
    if (shown(mu::MainMenu)) {
        if (flown_ >= missions_ && session_.day() < days_) {
            session_.startNextDay();
            flown_ = 0;
            bonusTried_ = false;
            lastTapFrame_ = engine_.time().frameCount();
            return;
        }
        if (flown_ >= missions_) {
            finished_ = true;
            return;
        }
        tap(mu::Play);
    }
}

// Looks along the shop once, then buys the dearest aircraft the coins reach and flies the
// best one owned.
void AirShellPlayer::shop() {
    if (shown(mu::InsufficientFunds)) {
        tap(mu::Ok);
        return;
    }
    if (shown(mu::PurchasePopUp)) {
        tap(mu::Yes);
        return;
    }
    const int coins = engine_.prefs().getInt(airkeys::TotalCurrency, 0);
    const auto owned = [this](int i) {
        return i == 0 || engine_.prefs().getInt(airkeys::purchaseStatus(i), 0) == 1;
    };
    if (browsed_ == 0) {
        bestAffordable_ = 0;
        for (int i = 0; i < kAircraft; ++i)
            if (owned(i) || tables::kAircraft[static_cast<std::size_t>(i)].price <= coins) bestAffordable_ = i;
        shownIndex_ = 0;
    }
    if (shownIndex_ != bestAffordable_ && browsed_ < kAircraft) {
        ++browsed_;
        ++shownIndex_;
        tap(mu::Next);
        return;
    }
    browsed_ = kAircraft;
    // "Buy" asks first; "Select" flies it and opens the missions.
    if (!owned(shownIndex_) && text(mu::SelectLabel) == "Buy") {
        session_.notePurchase(std::string(tables::kAircraft[static_cast<std::size_t>(shownIndex_)].name) + " for " +
                              std::to_string(tables::kAircraft[static_cast<std::size_t>(shownIndex_)].price) + " coins");
    }
    tap(mu::Select);
}

}  // namespace runner
