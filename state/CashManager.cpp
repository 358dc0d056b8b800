/*
 * Keeps the cash and crystal balances in static fields and copies them to the labels and the store
 * after a change. On awake the balances come from the store, or from first-run values if it has
 * none; start then finds the labels and fills them. The static operations pick a balance by the
 * crystal flag and end in updateUI, which shows and stores both.
 */
#include "state/CashManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/store/pref_store.h"
#include "platform/engine/ui/text.h"
#include "state/GameModes.h"
#include "state/LevelAndModeHandler.h"
#include "state/PrefKeys.h"

namespace {

// Balances have no upper bound, but a 32-bit sum must not wrap a rich player into debt.
std::int32_t saturated(std::int64_t value) {
    // Callers compute in 64 bits and clamp here: 2147483000 plus 1000 stays at 2147483647 instead
    // of turning negative.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Labels are optional, since a scene may lack them.
void show(const eng::Ref<eng::ui::Text>& label, std::int32_t value) {
    if (label) label->setText(std::to_string(value));
}

}  // namespace

void CashManager::awake() {
    instance = *this;
    // Must be set before any balance changes, because updateUI writes through it; a change made
    // earlier reaches no store and is overwritten by the loads below.
    store_ = engine().prefsHandle();
    eng::PrefStore& prefs = engine().prefs();
    // A "CASH" row the store could not read is saved progress all the same: set up nothing over
    // it, and read it as its default.
    if (isFirstRun(prefs)) {
        initializePreferences();
        return;
    }
    currentCash = prefs.getInt(keys::Cash, keys::defaults::Cash);
    currentCrystals = prefs.getInt(keys::Crystals);
    LevelAndModeHandler::levelGifts = prefs.getInt(keys::LevelGifts);
}

bool CashManager::isFirstRun(const eng::PrefStore& prefs) {
    // An unreadable row counts as existing progress, so both tests are needed to tell a new store
    // from a damaged one.
    return !prefs.hasKey(keys::Cash) && !prefs.unreadable(keys::Cash);
}

void CashManager::initializePreferences() {
    eng::PrefStore& prefs = engine().prefs();
    writeFirstRunValues(prefs);
    // Read back from the store, so the fields match what was written and the defaults are stated
    // only in writeFirstRunValues.
    currentCash = prefs.getInt(keys::Cash);
    currentCrystals = prefs.getInt(keys::Crystals);
    LevelAndModeHandler::levelGifts = prefs.getInt(keys::LevelGifts);
}

void CashManager::writeFirstRunValues(eng::PrefStore& prefs) {
    prefs.setInt(keys::Cash, keys::defaults::Cash);
    prefs.setInt(keys::Crystals, keys::defaults::Crystals);
    prefs.setInt("M1911", 1);
    prefs.setInt(keys::Quality, 1);
    for (int map = 1; map <= modes::MissionMaps; ++map) prefs.setInt(keys::mapLevelUnlock(map), 0);
    for (int map = 1; map <= modes::MissionMaps; ++map) prefs.setInt(keys::mapCompleted(map), 0);
    prefs.setInt(keys::Sound, 0);
    prefs.setInt(keys::Music, 0);
    prefs.setInt(keys::AimAssist, 1);
    prefs.setInt(keys::AutoShoot, 1);
    prefs.setInt(keys::SelectedGun, 1);
    prefs.setInt(keys::HealthKits, 2);
    for (int n = 1; n <= 4; ++n) prefs.setInt(keys::gift(n), 0);
    prefs.setFloat(keys::Sensitivity, 1.5f);
    prefs.setInt(keys::Rated, 0);
    prefs.setInt(keys::LevelGifts, 0);
    // Flushed at once, so the cash row that marks the store as initialised is saved together with
    // the other values.
    prefs.save();
}

void CashManager::start() {
    eng::Engine& e = engine();
    // A missing tag gives an empty reference, which show skips.
    const auto label = [&e](std::string_view tag) -> eng::Ref<eng::ui::Text> {
        eng::GameObject* o = e.findWithTag(tag);
        return o ? eng::Ref<eng::ui::Text>(o->getComponent<eng::ui::Text>()) : nullptr;
    };
    cashText = label("coinstext");
    crystalsText = label("crystalstext");
    updateUI();
    UI_Update();
}

void CashManager::add(std::int32_t amount, bool isCrystal) {
    // One operand is widened before the addition; otherwise the sum would overflow before
    // saturated could clamp it.
    balance(isCrystal) = saturated(std::int64_t{balance(isCrystal)} + amount);
    updateUI();
}

// Does not check that the balance covers the amount, so the result can go below zero; buy is the
// call that refuses.
void CashManager::reduce(std::int32_t amount, bool isCrystal) {
    balance(isCrystal) = saturated(std::int64_t{balance(isCrystal)} - amount);
    updateUI();
}

bool CashManager::buy(std::int32_t price, bool isCrystal) {
    // A price equal to the balance is accepted and leaves 0. A refusal changes neither the balance
    // nor the store.
    if (balance(isCrystal) < price) return false;
    balance(isCrystal) = saturated(std::int64_t{balance(isCrystal)} - price);
    updateUI();
    return true;
}

void CashManager::setAmount(std::int32_t amount, bool isCrystal) {
    balance(isCrystal) = amount;
    updateUI();
}

void CashManager::updateUI() {
    show(cashText, currentCash);
    show(crystalsText, currentCrystals);
    // The store is held weakly, so a late call after the game has gone updates the fields and
    // writes nothing.
    if (auto prefs = store_.lock()) {
        prefs->setInt(keys::Cash, currentCash);
        prefs->setInt(keys::Crystals, currentCrystals);
    }
}

bool CashManager::nonStatic_buy(std::int32_t, bool) {
    UI_Update();
    return true;
}

void CashManager::nonStatic_add(std::int32_t, bool) { UI_Update(); }

void CashManager::nonStatic_setAmount(std::int32_t amount, bool isCrystal) {
    balance(isCrystal) = amount;
    UI_Update();
}

// Refreshes only this instance's two labels; the shared ones and the store belong to updateUI.
void CashManager::UI_Update() {
    engine().log().line("Updating UI...");
    show(DR_Cash, currentCash);
    show(DR_Diamonds, currentCrystals);
}

// Clears memory only. The stored balances remain, and the next awake loads them.
void CashManager::reset() {
    currentCash = 0;
    currentCrystals = 0;
    cashText.reset();
    crystalsText.reset();
    instance.reset();
    store_.reset();
}
