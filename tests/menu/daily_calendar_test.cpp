/*
 * Checks the daily rewards calendar: which day can be claimed, what a claim stores, and what it
 * pays. The calendar works from the last claimed day and the time of that claim, both kept in the
 * prefs, and from the device clock, which the tests set by hand. CheckRewards turns these into
 * availableReward, with 0 for nothing due, so a test that moves the clock or rewrites the prefs
 * calls it again before looking. A successful ClaimPrize raises onClaimPrize, and the panel and
 * manager turn that into cash, kits, crystals or levels. Class-wide state is reset around the
 * tests and before a further engine is used.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "menu/DailyRewards.h"
#include "menu/DailyRewardsInterface.h"
#include "menu/DailyRewardsManager.h"
#include "platform/engine/clock.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/store/pref_store.h"
#include "platform/engine/text.h"
#include "state/CashManager.h"
#include "state/ClassWideState.h"
#include "state/PrefKeys.h"

namespace {

using namespace std::chrono;
using Time = system_clock::time_point;

// 2026-03-10 10:00:00.1234567 UTC.
const Time kStart = sys_days{year{2026} / 3 / 10} + hours{10} +
                    duration_cast<system_clock::duration>(nanoseconds{123'456'700});

// Days 1 and 4 pay cash, 500 and 100, day 2 pays 2 kits, day 3 pays 10 crystals, and day 5 opens
// every level, with an amount of 0. Five entries also make day 5 the last, which the wrap and
// range tests depend on.
std::vector<Reward> fiveDays() {
    return {{"", 500, "c"}, {"kits", 2, "k"}, {"crystal", 10, "x"}, {"", 100, "c"},
            {"unlockAllLevels", 0, "l"}};
}

class Calendar : public ::testing::Test {
protected:
    // The silent sink stops the output but not the recording, so logged() can still search the
    // lines.
    Calendar() {
        resetClassWideState();
        engine.log().setSink(eng::Log::silent());
        setNow(kStart);
    }
    ~Calendar() override { resetClassWideState(); }

    void setNow(Time t) { engine.service<eng::Device>().setNow(t); }
    eng::PrefStore& prefs() { return engine.prefs(); }

    // The rewards go in before CheckRewards, which needs the number of days to tell whether a next
    // one exists. What the prefs hold has to be written before this call, or followed by another
    // CheckRewards.
    DailyRewards& calendar(std::vector<Reward> days = fiveDays()) {
        auto& c = engine.create("Calendar").addComponent<DailyRewards>();
        c.rewards = std::move(days);
        c.CheckRewards();
        return c;
    }

    // The calendar as a player left it: last day claimed, and when.
    void stored(int lastDay, Time claimedAt) {
        prefs().setInt(keys::LastReward, lastDay);
        prefs().setString(keys::LastRewardTime, eng::isoDateTime(claimedAt, minutes{0}));
    }

    // Finds `text` anywhere within a line, over all lines since the log was last cleared.
    bool logged(const std::string& text) {
        const auto& lines = engine.log().lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    eng::Engine engine;
};

TEST_F(Calendar, FirstLaunchOffersDayOne) {
    DailyRewards& c = calendar();
    EXPECT_EQ(c.availableReward, 1);
    std::vector<int> paid;
    c.onClaimPrize.connect([&](int day) { paid.push_back(day); });
    EXPECT_TRUE(c.ClaimPrize());
    EXPECT_EQ(paid, std::vector<int>{1});
    // The claim itself clears the offer, with no CheckRewards in between.
    EXPECT_EQ(c.availableReward, 0);
}

// A player whose last claim was day 2 comes back after a while: nothing within a day, then the
// day after the last one, however long the absence.
TEST_F(Calendar, AbsenceKeepsProgressAndNeverLocksOut) {
    struct Case {
        const char* name;
        system_clock::duration away;
        int expected;
    } cases[] = {
        {"0 h", hours{0}, 0},
        {"23 h", hours{23}, 0},
        {"a second short of 24 h", hours{24} - seconds{1}, 0},
        {"24 h", hours{24}, 3},
        {"3 days", days{3}, 3},
        {"9 days", days{9}, 3},
        {"10 days", days{10}, 3},
        {"30 days", days{30}, 3},
        {"3 years", days{3 * 365}, 3},
    };
    // Nothing is claimed in the loop, so each case measures its absence from this same claim. The
    // day opens at exactly 24 h, and a longer absence still gives day 3 rather than skipping
    // ahead.
    stored(2, kStart);
    DailyRewards& c = calendar();
    for (const Case& k : cases) {
        setNow(kStart + k.away);
        c.CheckRewards();
        EXPECT_EQ(c.availableReward, k.expected) << k.name;
    }
}

// Day 8 claimed, then ten days or more away: the calendar starts again at day 1 and says so.
// Day 8 with a shorter absence, or another day with any absence, goes on with the next day.
TEST_F(Calendar, TenDaysAwayAfterDayEightRestartsTheCalendar) {
    // Longer than the usual five, so that days 8, 9 and 10 exist and the wrap after the last day
    // does not hide the restart.
    std::vector<Reward> fifteen(15, Reward{"", 100, "c"});
    struct Case {
        const char* name;
        int lastDay;
        system_clock::duration away;
        int expected;
        bool restarted;
    } cases[] = {
        {"day 8, 9 days", 8, days{9}, 9, false},
        {"day 8, a second short of 10 days", 8, days{10} - seconds{1}, 9, false},
        {"day 8, 10 days", 8, days{10}, 1, true},
        {"day 8, 40 days", 8, days{40}, 1, true},
        {"day 7, 10 days", 7, days{10}, 8, false},
        {"day 9, 10 days", 9, days{10}, 10, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // logged() searches the whole log, so a restart from an earlier case would otherwise count
        // for this one.
        engine.log().clear();
        stored(k.lastDay, kStart);
        setNow(kStart + k.away);
        DailyRewards& c = calendar(fifteen);
        EXPECT_EQ(c.availableReward, k.expected);
        EXPECT_EQ(logged("Reward reset...."), k.restarted);
        // A restart writes 0 to the prefs at the check, before any claim. Without one the stored
        // day stays as it was.
        EXPECT_EQ(prefs().getInt(keys::LastReward), k.restarted ? 0 : k.lastDay);
        ASSERT_TRUE(c.ClaimPrize());
        EXPECT_EQ(prefs().getInt(keys::LastReward), k.expected);
        engine.destroy(&c.gameObject());
    }
}

TEST_F(Calendar, ClaimStoresTheDayAndItsTimeInRoundTripForm) {
    // With the offset at +2 h, 10:00 UTC is stored as 12:00 with "+02:00" after it. Parsing takes
    // the offset off again, and the seven decimals keep the fraction .1234567 whole, so the time
    // comes back equal to kStart.
    engine.clock().setOffset(minutes{120});
    DailyRewards& c = calendar();
    ASSERT_TRUE(c.ClaimPrize());
    const std::string text = prefs().getString(keys::LastRewardTime);
    EXPECT_EQ(text, "2026-03-10T12:00:00.1234567+02:00");
    const auto back = eng::parseIsoDateTime(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->time, kStart);
    EXPECT_EQ(prefs().getInt(keys::LastReward), 1);
    EXPECT_EQ(prefs().getInt(keys::DebugTime), 0);

    // A claim at 10:00 opens the next day at 10:00 the next day, counting down till then.
    setNow(kStart + hours{1});
    // The wait follows the clock without a new CheckRewards: 24 h less the hour gone by leaves 23
    // h.
    EXPECT_EQ(c.GetTimeDifference(), hours{23});
    setNow(kStart + hours{24});
    c.CheckRewards();
    EXPECT_EQ(c.availableReward, 2);
    EXPECT_LE(c.GetTimeDifference().count(), 0);
}

TEST_F(Calendar, AfterTheLastDayComesDayOne) {
    stored(5, kStart);
    DailyRewards& c = calendar();
    setNow(kStart + hours{25});
    c.CheckRewards();
    EXPECT_EQ(c.availableReward, 1);
    // The last day is dropped back to 0 at the check, so the day after it is 0 + 1 rather than a
    // sixth.
    EXPECT_EQ(c.lastReward, 0);
    ASSERT_TRUE(c.ClaimPrize());
    EXPECT_EQ(prefs().getInt(keys::LastReward), 1);
}

TEST_F(Calendar, SecondClaimWithinADayPaysNothing) {
    DailyRewards& c = calendar();
    int paid = 0;
    c.onClaimPrize.connect([&](int) { ++paid; });
    EXPECT_TRUE(c.ClaimPrize());
    // The refusal shows in the return value and the log, and the handler is not called, which
    // keeps `paid` at 1.
    EXPECT_FALSE(c.ClaimPrize());
    setNow(kStart + hours{23});
    c.CheckRewards();
    EXPECT_FALSE(c.ClaimPrize());
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(logged("Error! The player is trying to claim the same reward twice."));
    EXPECT_EQ(prefs().getInt(keys::LastReward), 1);
}

// A clock set back pays nothing early, however far back, and holds the player for a day at most.
TEST_F(Calendar, ClockSetBackPaysNoSecondTimeWithinADay) {
    DailyRewards& c = calendar();
    ASSERT_TRUE(c.ClaimPrize());
    // The wait runs from the earlier time once the clock is set back. At 2 h back, the second
    // check falls 22 h after the claim by the calendar, and day 2 is already open. Measured from
    // the claim alone, 40 days back would mean a wait of 41 days.
    for (auto back : {hours{2}, hours{25}, hours{24 * 40}}) {
        setNow(kStart - back);
        c.CheckRewards();
        EXPECT_EQ(c.availableReward, 0) << back.count() << " h back";
        EXPECT_FALSE(c.ClaimPrize());
        EXPECT_LE(c.GetTimeDifference(), hours{24});
        setNow(kStart - back + hours{24});
        c.CheckRewards();
        EXPECT_EQ(c.availableReward, 2) << back.count() << " h back, a day later";
        // Back to the earlier time for the next case: the claim is still day 1's.
        setNow(kStart - back);
        c.CheckRewards();
    }
}

// Whatever the store holds, the calendar reads a day it can pay, and within a day at most.
TEST_F(Calendar, OutOfRangeStoredValuesStillLetThePlayerClaim) {
    // A day outside 0 to 5 counts as no progress and gives day 1. A time that cannot be read, or
    // that the clock cannot hold, keeps the progress and opens day 3 at once. A readable time in
    // the future holds the player back, but for 24 h at most.
    struct Case {
        const char* name;
        int lastReward;
        std::string time;
        int now, inADay;  // claimable now, and 24 h later
    } cases[] = {
        {"negative day", -7, "2026-03-01T10:00:00.0000000+00:00", 1, 1},
        {"day past the calendar", 40, "2026-03-01T10:00:00.0000000+00:00", 1, 1},
        {"largest day", 2147483647, "2026-03-01T10:00:00.0000000+00:00", 1, 1},
        {"garbage time", 2, "yesterday", 3, 3},
        {"time of another form", 2, "2026/03/01 10:00", 3, 3},
        {"impossible date", 2, "2026-02-30T10:00:00.0000000+00:00", 3, 3},
        {"far future", 2, "2099-01-01T00:00:00.0000000+00:00", 0, 3},
        {"year 9999, past what the clock holds", 2, "9999-12-31T23:59:59.9999999+00:00", 3, 3},
        {"year 1", 2, "0001-01-01T00:00:00.0000000+00:00", 3, 3},
    };
    for (const Case& k : cases) {
        resetClassWideState();
        // An engine for each case, so neither prefs nor clock carry over from the one before.
        eng::Engine fresh;
        fresh.log().setSink(eng::Log::silent());
        fresh.service<eng::Device>().setNow(kStart);
        fresh.prefs().setInt(keys::LastReward, k.lastReward);
        fresh.prefs().setString(keys::LastRewardTime, k.time);
        auto& c = fresh.create("Calendar").addComponent<DailyRewards>();
        c.rewards = fiveDays();
        c.CheckRewards();
        EXPECT_EQ(c.availableReward, k.now) << k.name;
        fresh.service<eng::Device>().setNow(kStart + hours{24});
        c.CheckRewards();
        EXPECT_EQ(c.availableReward, k.inADay) << k.name << ", a day later";
        EXPECT_TRUE(c.ClaimPrize()) << k.name;
    }
}

TEST_F(Calendar, StoredDebugOffsetAtItsLimitsDoesNotOverflow) {
    // The lowest int is written as a subtraction because 2147483648 does not fit an int, and a
    // list of mixed types would not compile here. Either limit, taken as hours, is about 7.7e21
    // nanoseconds, far past the 9.2e18 of a signed 64-bit count.
    for (int hoursOff : {2147483647, -2147483647 - 1}) {
        prefs().setInt(keys::DebugTime, hoursOff);
        // With no claim time stored the calendar offers day 1, even in the second round, where the
        // first has left day 1 as claimed. An unreadable time, by contrast, keeps the progress.
        prefs().deleteKey(keys::LastRewardTime);
        resetClassWideState();
        auto& c = engine.create("Calendar").addComponent<DailyRewards>();
        c.rewards = fiveDays();
        c.CheckRewards();
        EXPECT_EQ(c.availableReward, 1);
        ASSERT_TRUE(c.ClaimPrize());
        EXPECT_TRUE(eng::parseIsoDateTime(prefs().getString(keys::LastRewardTime)));
        c.CheckRewards();
        EXPECT_EQ(c.availableReward, 0);
        engine.destroy(c.gameObject());
    }
}

// The prizes: cash and kits through the game's handler, crystals and every level through the
// panel's own.
class Prizes : public Calendar {
protected:
    // Links the chain a prize travels: the panel refers to the calendar, and the manager to the
    // panel. The frame then lets the new components run before any claim is made.
    Prizes() {
        cash = &engine.create("Cash").addComponent<CashManager>();
        c = &calendar();
        iface = &engine.create("Panel").addComponent<DailyRewardsInterface>();
        iface->dailyRewards = *c;
        manager = &engine.create("Manager").addComponent<DailyRewardsManager>();
        manager->dailyRewardsInterface = *iface;
        engine.frame();
    }

    // Claims the given day as the day after the one before it.
    void claimDay(int day) {
        // 48 h is past the one-day wait, so a test can claim several days in a row without moving
        // the clock. A failed ASSERT in here leaves this helper but not the test that called it.
        stored(day - 1, kStart - hours{48});
        if (day == 1) prefs().deleteKey(keys::LastRewardTime);
        c->CheckRewards();
        ASSERT_EQ(c->availableReward, day);
        ASSERT_TRUE(c->ClaimPrize());
    }

    // The engine owns these objects; the pointers are good for as long as it lives.
    CashManager* cash = nullptr;
    DailyRewards* c = nullptr;
    DailyRewardsInterface* iface = nullptr;
    DailyRewardsManager* manager = nullptr;
};

TEST_F(Prizes, CashDayAddsToTheBalanceInHandAndSaves) {
    CashManager::setAmount(1200, false);
    claimDay(1);
    // 1200 in hand plus the 500 of day 1, and the saved balance has to agree.
    EXPECT_EQ(CashManager::currentCash, 1700);
    EXPECT_EQ(prefs().getInt(keys::Cash), 1700);
}

TEST_F(Prizes, KitsCrystalsAndEveryLevel) {
    // Kits and crystals are compared with what was there before, so the test does not depend on
    // the opening amounts.
    const int kits = prefs().getInt(keys::HealthKits);
    claimDay(2);
    EXPECT_EQ(prefs().getInt(keys::HealthKits), kits + 2);

    const int crystals = CashManager::currentCrystals;
    claimDay(3);
    EXPECT_EQ(CashManager::currentCrystals, crystals + 10);
    EXPECT_EQ(prefs().getInt(keys::Crystals), crystals + 10);

    EXPECT_FALSE(prefs().hasKey(keys::UnlockAllLevels));
    claimDay(5);
    EXPECT_EQ(prefs().getInt(keys::UnlockAllLevels), 1);
    EXPECT_EQ(CashManager::currentCash, 500);  // none of these paid cash
}

TEST_F(Prizes, ADisabledHandlerPaysNoMore) {
    manager->setEnabled(false);
    CashManager::setAmount(1200, false);
    claimDay(1);
    EXPECT_EQ(CashManager::currentCash, 1200);
    manager->setEnabled(true);
    claimDay(4);
    // 1200 plus the 100 of day 4. The 500 of day 1, claimed while the handler was off, is not made
    // up for later, or this would be 1800.
    EXPECT_EQ(CashManager::currentCash, 1300);
}

}  // namespace

namespace {

// A coin flies at its speed to the daily rewards' target and is gone on arrival; with no
// target in the scene it is simply gone.
TEST_F(Calendar, CoinsFlyToTheTargetAndGoOnArrival) {
    eng::GameObject& target = engine.create("Target");
    target.transform().setPosition({100.0f, 0.0f, 0.0f});
    engine.create("Manager").addComponent<DailyRewardsManager>().dailyRewAnimTargetPos = target;

    eng::GameObject& near = engine.create("Near");
    near.transform().setPosition({100.2f, 0.0f, 0.0f});
    near.addComponent<LerpTowardsUi>();
    eng::GameObject& far = engine.create("Far");
    far.transform().setPosition({-400.0f, 0.0f, 0.0f});
    far.addComponent<LerpTowardsUi>();  // 500 units at 500 a second
    // The coins are destroyed on arrival, after which the plain references must not be used. A Ref
    // turns false instead, which is what the checks read.
    const eng::Ref<eng::GameObject> nearRef = near, farRef = far;

    engine.frame();
    EXPECT_FALSE(nearRef);
    ASSERT_TRUE(farRef);
    engine.runFor(0.5);
    ASSERT_TRUE(farRef);
    // Half a second at 500 a second covers 250 units, from -400 to -150. The margin of 10 units is
    // 0.02 s of flight and takes in the frame already run.
    EXPECT_NEAR(farRef->transform().position().x, -150.0f, 10.0f);
    engine.runFor(0.6);
    EXPECT_FALSE(farRef);

    // Clears what the first scene left class-wide, so that the coin in the bare engine has no
    // target from there.
    resetClassWideState();
    eng::Engine bare;
    eng::GameObject& lost = bare.create("Lost");
    lost.addComponent<LerpTowardsUi>();
    const eng::Ref<eng::GameObject> lostRef = lost;
    bare.frame();
    EXPECT_FALSE(lostRef);
}

}  // namespace
