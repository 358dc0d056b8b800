/*
 * Builds the daily reward panel and runs its claim, countdown and closing. start makes the day
 * entries and asks the calendar to announce its clock; onInitialize then decides whether the panel
 * opens by itself and lets update run the countdown. UpdateUI has the calendar work out the
 * claimable day and gives each entry its state, which Refresh turns into pictures. A claim goes to
 * the calendar, whose onClaimPrize signal comes back here to show the congratulation and pay
 * crystals or levels.
 */
#include "menu/DailyRewardsInterface.h"

#include <algorithm>

#include "menu/UIManager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/store/pref_store.h"
#include "platform/engine/text.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/scroll.h"
#include "platform/engine/ui/text.h"
#include "state/CashManager.h"
#include "state/PrefKeys.h"

namespace {

constexpr int kFirstLateDay = 15;  // entries from here on use the second template and holder
constexpr float kCloseAfterClaim = 3.0f;
constexpr float kCloseAfterAllLevels = 4.0f;

void show(const eng::Ref<eng::GameObject>& o, bool shown) {
    if (o) o->setActive(shown);
}

}  // namespace

// --- one day

void DailyRewardUI::Initialize() {
    if (textDay) textDay->setText("DAY " + std::to_string(day));
    if (textReward) {
        // A prize without an amount shows its unit alone; 50 kits read "50 kits" with
        // showRewardName set and "50" without it.
        if (reward.reward < 1)
            textReward->setText(reward.unit);
        else if (showRewardName)
            textReward->setText(std::to_string(reward.reward) + " " + reward.unit);
        else
            textReward->setText(std::to_string(reward.reward));
    }
    if (imageReward) imageReward->setSprite(reward.sprite);
    if (RewardType) {
        if (auto* picture = RewardType->getComponent<eng::ui::Image>()) {
            if (reward.unit == "crystal") picture->setSprite(crystalImg);
            if (reward.unit == "kits") picture->setSprite(healthKit);
        }
    }
}

void DailyRewardUI::Refresh() {
    const bool available = state == DailyRewardState::UNCLAIMED_AVAILABLE;
    const bool claimed = state == DailyRewardState::CLAIMED;
    // Claimed days and days still to come share bgMissed; the particles and marks below tell them
    // apart.
    if (imageRewardBackground) imageRewardBackground->setSprite(available ? bgAvailable : bgMissed);
    show(AvailableParticle, available);
    show(NotAvailableParticle, state == DailyRewardState::UNCLAIMED_UNAVAILABLE);
    show(unavailableImg, claimed);
    show(btnAvailable, available);
}

// --- the panel

void DailyRewardsInterface::awake() {
    instance = *this;
    // A calendar set beforehand is kept. If there is still none, onEnable connects nothing and
    // start stops after logging the error.
    if (!dailyRewards) dailyRewards = DailyRewards::instance;
    operation("onClaimButton", [this] { onClaimButton(); });
    operation("onCloseButton", [this] { onCloseButton(); });
    operation("onAdvanceDay", [this] { onAdvanceDay(); });
    operation("onAdvanceHour", [this] { onAdvanceHour(); });
    operation("onResetButton", [this] { onResetButton(); });
    operation("closeAutomatically", [this] { closeAutomatically(); });
}

void DailyRewardsInterface::onEnable() {
    if (!dailyRewards) return;
    // The ids are kept so that onDisable can undo exactly these two connections before the next
    // enable makes them again; a leftover handler would pay a prize twice.
    claimId_ = dailyRewards->onClaimPrize.connect(*this, [this](int day) { onClaimPrize(day); });
    initId_ = dailyRewards->onInitialize.connect(
        *this, [this](bool error, const std::string& message) { onInitialize(error, message); });
}

void DailyRewardsInterface::onDisable() {
    if (!dailyRewards) return;
    dailyRewards->onClaimPrize.disconnect(claimId_);
    dailyRewards->onInitialize.disconnect(initId_);
}

void DailyRewardsInterface::start() {
    if (!dailyRewards) {
        engine().log().error("daily reward panel: no calendar in the scene");
        return;
    }
    eng::Engine& e = engine();
    const auto& prizes = dailyRewards->rewards;
    for (std::size_t i = 0; i < prizes.size(); ++i) {
        const int day = static_cast<int>(i) + 1;
        const bool late = day >= kFirstLateDay;
        const eng::Template& t = late ? dailyRewardTemplate15th : dailyRewardTemplate;
        const eng::Ref<eng::GameObject>& holder = late ? parentFor15thElement : dailyRewardsGroup;
        // A day without its template or holder gets no entry, so dailyRewardsUI can be shorter
        // than the prize list. That is why entryOf finds a day by its number, not by its position.
        if (!t || !holder) continue;
        eng::GameObject& entry = e.instantiate(t, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), &holder->transform());
        entry.transform().setLocalScale(glm::vec3(1.0f));
        entry.setName("Day" + std::to_string(day));  // a stable path for each day's button
        auto* ui = entry.getComponent<DailyRewardUI>();
        if (!ui) continue;
        ui->day = day;
        ui->reward = prizes[i];
        ui->Initialize();
        // A press on an entry claims the day the calendar holds available, whichever entry it was.
        if (auto* press = entry.getComponent<eng::ui::Button>()) press->onClick.connect(*this, [this] { onClaimButton(); });
        dailyRewardsUI.emplace_back(*ui);
    }
    if (Content) Content->transform().setLocalPosition({-446.0f, 12.0f, 0.0f});
    show(panelDebug, isDebug);
    const auto wire = [this](const eng::Ref<eng::ui::Button>& b, void (DailyRewardsInterface::*op)()) {
        if (b) b->onClick.connect(*this, [this, op] { (this->*op)(); });
    };
    wire(buttonClaim, &DailyRewardsInterface::onClaimButton);
    wire(buttonCloseReward, &DailyRewardsInterface::onCloseButton);
    wire(buttonAdvanceDay, &DailyRewardsInterface::onAdvanceDay);
    wire(buttonAdvanceHour, &DailyRewardsInterface::onAdvanceHour);
    wire(buttonReset, &DailyRewardsInterface::onResetButton);
    UpdateUI();
    // Comes last because onInitialize redraws and scrolls the entries, which must exist by then.
    dailyRewards->initialize();
}

void DailyRewardsInterface::onInitialize(bool error, const std::string& message) {
    if (error) {
        engine().log().error("daily reward clock: " + message);
        return;
    }
    UpdateUI();
    const bool claimable = dailyRewards && dailyRewards->availableReward > 0;
    // With keepOpen false the panel opens at the first good announcement of the run, claimable or
    // not; with it true it waits for a claimable day. openedThisRun sits on the calendar, which
    // outlives scene loads, so the panel of a later menu visit still sees it.
    if (dailyRewards && !dailyRewards->openedThisRun && (!dailyRewards->keepOpen || claimable)) {
        dailyRewards->openedThisRun = true;
        show(canvasParent, true);
        covering_ = true;
        if (menu) covered_ = menu->coverScreens();
    }
    scrollToAvailable();
    checkTime();
    ticking_ = true;
}

void DailyRewardsInterface::update() {
    if (ticking_) checkTime();
}

void DailyRewardsInterface::checkTime() {
    if (readyToClaim || !dailyRewards) return;
    const auto left = dailyRewards->GetTimeDifference();
    if (left.count() > 0) {
        if (left.count() == shownSeconds_) return;
        shownSeconds_ = left.count();
        // Never above a day once the calendar has read the stored time, so whole hours suffice.
        const auto total = left.count();
        // With 5025 seconds left, 5025 / 3600 gives 1 hour, 83 % 60 gives 23 minutes and 5025 % 60
        // gives 45 seconds.
        if (textTimeDue)
            textTimeDue->setText("IN " + eng::pad2(static_cast<int>(total / 3600)) + ":" +
                                 eng::pad2(static_cast<int>(total / 60 % 60)) + ":" +
                                 eng::pad2(static_cast<int>(total % 60)));
        return;
    }
    shownSeconds_ = -1;
    // Set before the redraw so that the check at the top ends later calls; otherwise each frame
    // past the due time would redraw and scroll the panel again.
    readyToClaim = true;
    UpdateUI();
    scrollToAvailable();
}

void DailyRewardsInterface::UpdateUI() {
    if (!dailyRewards) return;
    dailyRewards->CheckRewards();
    // Makes the next checkTime write the countdown even if the second has not changed, since the
    // label may hold the claim text by then.
    shownSeconds_ = -1;
    const int available = dailyRewards->availableReward;
    const int last = dailyRewards->lastReward;
    for (const auto& ref : dailyRewardsUI) {
        DailyRewardUI* entry = ref.get();
        if (!entry) continue;
        // Days start at 1, so an available day of 0 matches no entry. With day 4 available and 3
        // the last claimed, days 1 to 3 become claimed, 4 available and 5 onwards unavailable.
        if (entry->day == available) {
            entry->state = DailyRewardState::UNCLAIMED_AVAILABLE;
            if (textTimeDue) textTimeDue->setText("You can claim your reward!");
            readyToClaim = true;
            // The congratulation gets its picture while the day is still claimable; onClaimPrize
            // later only shows the panel.
            if (CongratsImg) {
                CongratsImg->setSprite(entry->reward.sprite);
                CongratsImg->setNativeSize();
            }
            show(CashCongrats, entry->day < kFirstLateDay);
            show(LevelsCongrats, entry->day >= kFirstLateDay);
        } else if (entry->day <= last) {
            // Claimed days stay claimed while today's is already taken.
            entry->state = DailyRewardState::CLAIMED;
        } else {
            entry->state = DailyRewardState::UNCLAIMED_UNAVAILABLE;
        }
        entry->Refresh();
    }
}

DailyRewardUI* DailyRewardsInterface::entryOf(int day) const {
    for (const auto& ref : dailyRewardsUI)
        if (DailyRewardUI* entry = ref.get(); entry && entry->day == day) return entry;
    return nullptr;
}

void DailyRewardsInterface::scrollToAvailable() {
    if (!scrollRect || !dailyRewards || dailyRewardsUI.size() < 2) return;
    const int day = dailyRewards->availableReward;
    if (day < 1) return;
    // The first day maps to 0 and the last to 1: with 21 entries, day 6 gives 5 / 20 = 0.25. The
    // size check above keeps the divisor from being 0.
    const float x = static_cast<float>(day - 1) / static_cast<float>(dailyRewardsUI.size() - 1);
    scrollRect->setHorizontalNormalizedPosition(std::clamp(x, 0.0f, 1.0f));
}

void DailyRewardsInterface::onClaimButton() {
    if (!dailyRewards) return;
    // Sent before ClaimPrize, while availableReward still names the day being claimed.
    if (dailyRewards->availableReward > 0) onClaimPressed.emit(dailyRewards->availableReward);
    dailyRewards->ClaimPrize();
    // UpdateUI sets this flag but does not clear it. Left true, it would make checkTime return
    // early and the countdown to the next day would not start.
    readyToClaim = false;
    UpdateUI();
    invoke("closeAutomatically", kCloseAfterClaim);
}

void DailyRewardsInterface::onCloseButton() {
    // Drops a close still pending from a claim, which could otherwise shut the panel after it was
    // opened again.
    cancelInvoke("closeAutomatically");
    closeAutomatically();
}

void DailyRewardsInterface::onAdvanceDay() {
    if (!dailyRewards) return;
    dailyRewards->addDebugTime(std::chrono::hours{24});
    UpdateUI();
}

void DailyRewardsInterface::onAdvanceHour() {
    if (!dailyRewards) return;
    dailyRewards->addDebugTime(std::chrono::hours{1});
    UpdateUI();
}

void DailyRewardsInterface::onResetButton() {
    if (!dailyRewards) return;
    dailyRewards->resetCalendar();
    readyToClaim = false;
    UpdateUI();
}

void DailyRewardsInterface::closeAutomatically() {
    show(CongratsPanel, false);
    // A claim schedules the close twice (the button and the prize); the second finds it shut.
    if (canvasParent && !canvasParent->activeSelf()) return;
    show(canvasParent, false);
    // Asked once per closing: the call forgets the covered screens, so a second one would answer
    // with the main menu.
    const std::vector<int> back = screensToGiveBack();
    if (menu) menu->uncoverScreens(back);
}

// Hands the screens back instead of uncovering them, so the caller chooses when the menu returns.
std::vector<int> DailyRewardsInterface::closeForNotice() {
    cancelInvoke("closeAutomatically");
    show(CongratsPanel, false);
    show(canvasParent, false);
    return screensToGiveBack();
}

// Back to what the panel covered when it opened itself; opened from the menu's button, home.
std::vector<int> DailyRewardsInterface::screensToGiveBack() {
    std::vector<int> back = covering_ ? std::move(covered_) : std::vector<int>{UIManager::MainMenu};
    covering_ = false;
    covered_.clear();
    return back;
}

void DailyRewardsInterface::onClaimPrize(int day) {
    if (!dailyRewards || day < 1 || day > static_cast<int>(dailyRewards->rewards.size())) return;
    const Reward& prize = dailyRewards->rewards[static_cast<std::size_t>(day - 1)];
    if (prize.reward >= 1) {
        invoke("closeAutomatically", kCloseAfterClaim);
        show(CongratsPanel, true);
    }
    // Crystals and the level unlock are paid here; cash and health-kit days are left to
    // DailyRewardsManager.
    if (prize.unit == "crystal") {
        CashManager::add(prize.reward, true);
        if (CashManager::instance) CashManager::instance->UI_Update();
    } else if (prize.unit == "unlockAllLevels") {
        invoke("closeAutomatically", kCloseAfterAllLevels);
        show(CongratsPanel, true);
        engine().prefs().setInt(keys::UnlockAllLevels, 1);
    }
}
