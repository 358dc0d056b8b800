/*
 * Pays the daily coin bonus and opens the slot that is next to claim. Two stored facts drive it:
 * the count of days paid so far, which picks the amount and the unlocked slot, and a marker under
 * today's key, which blocks a second payment. A day button leads through CheckPlayerDaysPlayed to
 * giveMoney, and the count moves on only if that paid.
 */
#include "aircombat/menu/dailyBonus.h"

#include <any>
#include <chrono>

#include "aircombat/AirKeys.h"
#include "aircombat/menu/TotalCurrency.h"
#include "platform/engine/clock.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"

void dailyBonus::awake() {
    operation("OnbuttonClick", [this](const std::any& text) {
        // The pointer form of any_cast yields null for a payload that is not a std::string, so
        // such a call is ignored instead of throwing.
        if (const auto* s = std::any_cast<std::string>(&text)) OnbuttonClick(*s);
    });
}

int dailyBonus::dayOfYear() const {
    using namespace std::chrono;
    // The offset is added before flooring, so the day changes at local midnight rather than at UTC
    // midnight.
    const auto local = engine().service<eng::Device>().now() + engine().clock().offset();
    const sys_days day = floor<days>(local);
    const year_month_day date{day};
    // 1 January is 0 days into the year and gives 1; 1 February is 31 days in and gives 32.
    return static_cast<int>((day - sys_days{date.year() / January / 1}).count()) + 1;
}

void dailyBonus::start() {
    eng::PrefStore& prefs = engine().prefs();
    const std::int32_t count = prefs.getInt(airkeys::AlreadyGivenDayCount, 0);
    if (count >= 3) gotToMainMenu();
    if (!prefs.getString(airkeys::bonusDay(dayOfYear())).empty()) gotToMainMenu();
    for (const auto& lock : dayLocks)
        if (lock) lock->setActive(true);
    // From the fifth day on there is no slot left to open.
    if (count >= 0 && static_cast<std::size_t>(count) < dayLocks.size())
        if (const auto& lock = dayLocks[static_cast<std::size_t>(count)]) lock->setActive(false);
}

void dailyBonus::OnbuttonClick(const std::string& text) {
    if (text == "day1" || text == "day2" || text == "day3" || text == "day4")
        CheckPlayerDaysPlayed();
}

void dailyBonus::CheckPlayerDaysPlayed() {
    eng::PrefStore& prefs = engine().prefs();
    const std::int32_t count = prefs.getInt(airkeys::AlreadyGivenDayCount, 0);
    engine().log().line(" player played count " + std::to_string(count));
    std::int32_t amount = 0;
    // The stored count decides the amount, not the button pressed: with one day paid, any of them
    // gives 20. Other counts leave 0, which giveMoney refuses.
    switch (count) {
        case 0: amount = 10; break;
        case 1: amount = 20; break;
        case 2: amount = 30; break;
        case 3: amount = 40; break;
        default: break;
    }
    const bool paid = giveMoney(amount);
    gotToMainMenu();
    // A day counts only when it paid: a second tap the same day must not burn the next one.
    if (paid) prefs.setInt(airkeys::AlreadyGivenDayCount, count + 1);
}

bool dailyBonus::giveMoney(std::int32_t amount) {
    if (amount <= 0) return false;
    eng::PrefStore& prefs = engine().prefs();
    const std::string today = airkeys::bonusDay(dayOfYear());
    // Any non-empty text under today's key means the day is paid.
    if (!prefs.getString(today).empty()) return false;
    if (TotalCurrency::Static)
        TotalCurrency::Static->AddCurrency(amount);
    else
        TotalCurrency::credit(engine(), amount);
    prefs.setString(today, airkeys::Awarded);
    return true;
}

void dailyBonus::gotToMainMenu() {
    if (mainMenu) mainMenu->setActive(true);
    if (dailerewardmenu) dailerewardmenu->setActive(false);
}
