/*
 * Listens for claimed days and adds their cash or health kits to the stored balances, leaving
 * other units to the panel. Separately, it releases the coins object of a day's entry, and each
 * coin steers itself to the target it looks up from the manager. The manager subscribes while
 * enabled and remembers which calendar it joined, so that it leaves the same one.
 */
#include "menu/DailyRewardsManager.h"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

#include "menu/DailyRewards.h"
#include "menu/DailyRewardsInterface.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/store/pref_store.h"
#include "state/CashManager.h"
#include "state/PrefKeys.h"

namespace {

constexpr float kCoinsLifetime = 4.0f;
constexpr float kArrivedWithin = 0.3f;

// Adds in 64 bits and then clamps, since overflow of a signed 32-bit sum is undefined: 2147483600
// + 100 gives 2147483647 rather than wrapping to a negative balance.
std::int32_t saturatedSum(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        std::int64_t{a} + b, std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// Prefers the calendar the panel uses, so both act on the same rewards, and falls back to the
// shared instance. May return null.
DailyRewards* DailyRewardsManager::calendar() const {
    if (dailyRewardsInterface && dailyRewardsInterface->dailyRewards)
        return dailyRewardsInterface->dailyRewards.get();
    return DailyRewards::instance.get();
}

void DailyRewardsManager::onEnable() {
    DailyRewards* c = calendar();
    if (!c) return;
    // calendar() could give another object by the time of onDisable, and claimId_ belongs to this
    // one.
    subscribed_ = *c;
    claimId_ = c->onClaimPrize.connect(*this, [this](int day) { OnClaimPrizeDailyRewards(day); });
}

void DailyRewardsManager::onDisable() {
    if (subscribed_) subscribed_->onClaimPrize.disconnect(claimId_);
    subscribed_.reset();
}

void DailyRewardsManager::OnClaimPrizeDailyRewards(int day) {
    DailyRewards* c = calendar();
    if (!c || day < 1 || day > static_cast<int>(c->rewards.size())) return;
    const Reward& prize = c->rewards[static_cast<std::size_t>(day - 1)];
    eng::PrefStore& prefs = engine().prefs();
    if (prize.unit.empty()) {
        // The new balance starts from the stored value, or from the default when nothing is stored
        // yet.
        const std::int32_t balance =
            saturatedSum(prefs.getInt(keys::Cash, keys::defaults::Cash), prize.reward);
        CashManager::setAmount(balance, false);
        if (CashManager::instance) CashManager::instance->nonStatic_setAmount(balance, false);
        prefs.save();
        engine().log().line("daily reward: cash is now " + std::to_string(balance));
    } else if (prize.unit == "kits") {
        prefs.setInt(keys::HealthKits,
                     saturatedSum(prefs.getInt(keys::HealthKits, keys::defaults::HealthKits), prize.reward));
    }
}

void DailyRewardsManager::enableCoinsAnimation(int day) {
    if (!dailyRewardsInterface) return;
    // Null when that day has no entry, in which case nothing flies.
    DailyRewardUI* entry = dailyRewardsInterface->entryOf(day);
    if (!entry || !entry->coinsAnimation) return;
    eng::GameObject& coins = *entry->coinsAnimation;
    // Out of the entry's holder, so the scroll view neither clips nor moves the coins.
    if (const auto& group = dailyRewardsInterface->dailyRewardsGroup; group && group->transform().parent())
        coins.transform().setParent(group->transform().parent(), true);
    coins.setActive(true);
    // Sets an upper limit on the coins' life, whether or not they have arrived by then.
    engine().destroy(&coins, kCoinsLifetime);
}

void LerpTowardsUi::start() {
    // Replaces a target set beforehand. With no manager in the scene the earlier value stays.
    if (auto* manager = engine().findObjectOfType<DailyRewardsManager>())
        target = manager->dailyRewAnimTargetPos;
}

void LerpTowardsUi::update() {
    if (!target) {
        // Nowhere to fly to: a coin left standing would only clutter the screen.
        engine().destroy(&gameObject());
        return;
    }
    // Read again each frame, so a target that moves is followed.
    const glm::vec3 to = target->transform().position();
    const glm::vec3 from = transform().position();
    const glm::vec3 gap = to - from;
    const float distance = glm::length(gap);
    const float step = speed * engine().time().deltaTime();
    // The last step lands exactly on the target instead of passing it. At speed 500 and a frame of
    // 0.016 s the step is 8 units: from 100 away the coin moves 8, from 5 away it goes straight to
    // the target. The zero test also keeps the division from running on no distance.
    transform().setPosition(distance <= step || distance <= 0.0f ? to : from + gap / distance * step);
    if (glm::length(to - transform().position()) < kArrivedWithin) engine().destroy(&gameObject());
}
