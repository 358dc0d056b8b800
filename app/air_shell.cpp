#include "app/air_shell.h"

#include <optional>
#include <string>

#include "aircombat/AirKeys.h"
#include "app/air_pilot.h"
#include "app/autoplayer.h"
#include "app/session.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/text.h"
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
constexpr int kMissions = 15;

std::string missionPath(int level) {
    return std::string(mu::Missions) + "/" + scenes::aircombat::missionSceneName(level);
}

// A whole number as a label shows it; none for words ("Free", "Purchased").
std::optional<int> number(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return eng::parseInt(text);
}

}  // namespace

AirShellPlayer::AirShellPlayer(Session& session, double skill, int missions, int days)
    : session_(session), engine_(session.engine()), skill_(skill), missions_(missions), days_(days) {}

// Defined here, where AirPilot is a complete type and can be deleted.
AirShellPlayer::~AirShellPlayer() = default;

bool AirShellPlayer::shown(std::string_view path) const { return AutoPlayer::shown(engine_, path); }

// Empty when the object or its Text is absent, so a comparison with a label simply fails.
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
        bestAffordable_ = -1;
        seen_.clear();
    }
    menu();
}

void AirShellPlayer::menu() {
    if (!ready()) return;
    if (shown(mu::DailyBonus)) {
        // The open day's button pays; a second look goes on to the menu.
        if (!bonusTried_) {
            bonusTried_ = true;
            // The day whose lock is off is the one on offer.
            int day = 0;
            for (int d = 0; d < static_cast<int>(mu::Days.size()); ++d)
                if (!shown(std::string(mu::Days[static_cast<std::size_t>(d)]) + "/Lock")) {
                    day = d;
                    break;
                }
            bonusPending_ = true;
            bonusDay_ = day + 1;
            coinsBefore_ = engine_.prefs().getInt(airkeys::TotalCurrency, 0);  // for the record only
            tap(mu::Days[static_cast<std::size_t>(day)]);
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
        // The first mission not yet completed: the last one whose lock is off.
        int level = 1;
        while (level < kMissions && !shown(missionPath(level + 1) + "/Lock")) ++level;
        tap(missionPath(level));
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

// Looks along the shop once, reading each aircraft's price and button, then buys the dearest
// one the coins on screen reach and flies the best one owned.
void AirShellPlayer::shop() {
    if (shown(mu::InsufficientFunds)) {
        tap(mu::Ok);
        return;
    }
    if (shown(mu::PurchasePopUp)) {
        tap(mu::Yes);
        return;
    }
    if (bestAffordable_ < 0) {
        // Along the shop until it comes round to the free first aircraft again.
        const std::string_view price = text(mu::Price);
        if (!seen_.empty() && price == "Free") {
            const int coins = number(text(mu::Coins)).value_or(0);
            bestAffordable_ = 0;
            for (std::size_t i = 0; i < seen_.size(); ++i)
                if (seen_[i].owned || (seen_[i].price && *seen_[i].price <= coins)) bestAffordable_ = static_cast<int>(i);
            shownIndex_ = 0;
        } else {
            seen_.push_back({text(mu::SelectLabel) == "Select", number(price)});
            tap(mu::Next);
            return;
        }
    }
    if (shownIndex_ != bestAffordable_) {
        ++shownIndex_;
        tap(mu::Next);
        return;
    }
    // "Buy" asks first; "Select" flies it and opens the missions.
    if (text(mu::SelectLabel) == "Buy") {
        const auto& bought = seen_[static_cast<std::size_t>(shownIndex_)];
        const std::size_t i = static_cast<std::size_t>(shownIndex_);
        const std::string name = i < tables::kAircraft.size() ? std::string(tables::kAircraft[i].name) : "aircraft " + std::to_string(i);
        session_.notePurchase(name + " for " + std::to_string(bought.price.value_or(0)) + " coins");
        seen_[i].owned = true;
    }
    tap(mu::Select);
}

}  // namespace runner
