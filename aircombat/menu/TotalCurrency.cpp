/*
 * Keeps the coin balance in the prefs and mirrors it into the live wallet's text. Every change
 * goes through change(), which only writes the store, so each caller runs UpdateCurrency
 * afterwards to re-read it.
 */
#include "aircombat/menu/TotalCurrency.h"

#include <algorithm>
#include <limits>
#include <string>

#include "aircombat/AirKeys.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/text.h"

void TotalCurrency::reset() { Static = nullptr; }

std::int32_t TotalCurrency::balance(eng::Engine& engine) {
    return engine.prefs().getInt(airkeys::TotalCurrency, 0);
}

namespace {

void change(eng::Engine& engine, std::int64_t by) {
    const std::int64_t sum = static_cast<std::int64_t>(TotalCurrency::balance(engine)) + by;
    // The 64-bit sum cannot overflow before it is clamped: 2147483640 + 100 is stored as
    // 2147483647.
    const std::int64_t bounded =
        std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max());
    engine.prefs().setInt(airkeys::TotalCurrency, static_cast<std::int32_t>(bounded));
}

}  // namespace

void TotalCurrency::credit(eng::Engine& engine, std::int32_t coins) {
    change(engine, coins);
    if (Static) Static->UpdateCurrency();
}

void TotalCurrency::start() {
    Static = *this;
    // The time scale outlasts whatever set it, so the wallet's start puts time back to normal
    // speed.
    engine().time().setTimeScale(1.0f);
    UpdateCurrency();
}

std::int32_t TotalCurrency::getCurrencyCount() const {
    return engine().prefs().getInt(airkeys::TotalCurrency, 0);
}

void TotalCurrency::AddCurrency(std::int32_t n) {
    change(engine(), n);
    UpdateCurrency();
}

void TotalCurrency::SubtractCurrency(std::int32_t n) {
    // Widened before negating, because the lowest 32-bit value has no positive counterpart.
    change(engine(), -static_cast<std::int64_t>(n));
    UpdateCurrency();
}

void TotalCurrency::UpdateCurrency() {
    totalCurrency = getCurrencyCount();
    if (TotalCurrencytext) TotalCurrencytext->setText(std::to_string(totalCurrency));
}
