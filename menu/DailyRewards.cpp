#include "menu/DailyRewards.h"

#include <algorithm>

#include "platform/engine/clock.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/store/pref_store.h"
#include "platform/engine/text.h"
#include "state/PrefKeys.h"

namespace {

using namespace std::chrono;

constexpr int kRestartAfterDay = 8;  // the calendar starts again after this day's claim
constexpr int kRestartAfterDays = 10;  // if the player stays away this long

// A stored offset is outside input; ten years either way is more than any tester needs and
// keeps the clock's arithmetic far from overflow.
constexpr hours kMaxDebugTime{24 * 3653};

hours clampDebug(hours h) { return std::clamp(h, -kMaxDebugTime, kMaxDebugTime); }

// In milliseconds: two stored times centuries apart would overflow in nanoseconds.
milliseconds between(system_clock::time_point later, system_clock::time_point earlier) {
    return duration_cast<milliseconds>(later.time_since_epoch()) -
           duration_cast<milliseconds>(earlier.time_since_epoch());
}

}  // namespace

void DailyRewards::awake() {
    if (instance && instance.get() != this) {
        engine().destroy(gameObject());
        return;
    }
    instance = *this;
    debugTime = clampDebug(hours{engine().prefs().getInt(key(keys::DebugTime))});
}

std::string DailyRewards::key(std::string_view base) const { return keys::calendarKey(base, instanceId); }

DailyRewards::Clock::time_point DailyRewards::now() const {
    return engine().service<eng::Device>().now() + debugTime;
}

void DailyRewards::CheckRewards() {
    eng::PrefStore& prefs = engine().prefs();
    const std::string stored = prefs.getString(key(keys::LastRewardTime));
    const int count = static_cast<int>(rewards.size());
    lastReward = prefs.getInt(key(keys::LastReward));
    // A day outside the calendar (a shorter calendar, or edited data) starts it again.
    if (lastReward < 0 || lastReward >= count) lastReward = 0;

    if (stored.empty()) {
        availableReward = 1;
        return;
    }
    const auto parsed = eng::parseIsoDateTime(stored);
    if (!parsed) {
        engine().log().line("daily reward: the stored claim time \"" + stored +
                            "\" cannot be read; day " + std::to_string(lastReward + 1) +
                            " is claimable");
        availableReward = lastReward + 1;
        return;
    }
    lastRewardTime = parsed->time;
    const Clock::time_point at = now();
    const milliseconds elapsed = between(at, lastRewardTime);
    if (elapsed < milliseconds{0}) {
        // A claim in the future means the clock went back (or the data is bad). Counting from
        // now pays nothing twice within a day and locks nobody out for longer than one.
        lastRewardTime = at;
        prefs.setString(key(keys::LastRewardTime), eng::isoDateTime(at, engine().clock().offset()));
        availableReward = 0;
        return;
    }
    if (elapsed < hours{24}) {
        availableReward = 0;
        return;
    }
    // Ten days or more away after day 8 start the calendar again.
    if (elapsed >= hours{24 * kRestartAfterDays} && lastReward == kRestartAfterDay) {
        lastReward = 0;
        availableReward = 1;
        prefs.setInt(key(keys::LastReward), 0);
        engine().log().line("Reward reset....");
        return;
    }
    // Any other absence keeps the player's progress: the next claim is the day after the last.
    availableReward = lastReward + 1;
}

bool DailyRewards::ClaimPrize() {
    if (availableReward == 0) {
        engine().log().error("Error! The player is trying to claim the same reward twice.");
        return false;
    }
    const int day = availableReward;
    eng::PrefStore& prefs = engine().prefs();
    // The claim is recorded before its prize, so no crash can leave a paid day claimable.
    prefs.setInt(key(keys::LastReward), day);
    prefs.setString(key(keys::LastRewardTime), eng::isoDateTime(now(), engine().clock().offset()));
    prefs.setInt(key(keys::DebugTime), static_cast<std::int32_t>(debugTime.count()));
    availableReward = 0;
    onClaimPrize.emit(day);
    prefs.save();
    CheckRewards();
    return true;
}

std::chrono::seconds DailyRewards::GetTimeDifference() const {
    return duration_cast<seconds>(between(lastRewardTime, now()) + hours{24});
}

void DailyRewards::initialize() {
    CheckRewards();
    engine().queue().post({eng::Clock::Real, engine().time().exactRealtime(), this}, [this] {
        initialized_ = true;
        CheckRewards();
        onInitialize.emit(false, "");
    });
}

void DailyRewards::addDebugTime(hours by) { debugTime = clampDebug(debugTime + by); }

void DailyRewards::resetCalendar() {
    eng::PrefStore& prefs = engine().prefs();
    prefs.deleteKey(key(keys::LastReward));
    prefs.deleteKey(key(keys::LastRewardTime));
    prefs.deleteKey(key(keys::DebugTime));
    debugTime = hours{0};
    CheckRewards();
}

void DailyRewards::onApplicationPause(bool paused) {
    if (!paused) CheckRewards();
}
