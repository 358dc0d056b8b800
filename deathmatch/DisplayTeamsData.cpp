/*
 * Fills the results scoreboard from one snapshot of the match and pays the player's score as cash.
 * Waking runs callDisplayingMethods, which copies the standing into standing_; the print methods
 * then read that copy, so the whole board shows the same moment. scoreRows turns kills and damage
 * into a score per row and hands the player's row to pay. That method changes the stored balance
 * and the running one together, and paidOnce_ holds it to a single payment.
 */
#include "deathmatch/DisplayTeamsData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/store/pref_store.h"
#include "platform/engine/text.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "state/CashManager.h"
#include "state/PrefKeys.h"

namespace {

// Compared with the record's object name, not with myName. TDMManager renames the bots' record
// objects but leaves the player's alone, so this still finds the row after ranking has moved it.
constexpr const char* kPlayerRecord = "Me";

void show(const eng::Ref<eng::ui::Text>& label, std::string text) {
    if (label) label->setText(std::move(text));
}

// A team with fewer than four records, or an unset one, gives null, and the callers then leave
// that row's labels as the scene has them.
TDMPlayerInfo* at(const std::vector<eng::Ref<TDMPlayerInfo>>& rows, std::size_t i) {
    return i < rows.size() ? rows[i].get() : nullptr;
}

bool isPlayer(const TDMPlayerInfo& record) { return record.gameObject().name() == kPlayerRecord; }

// Toward zero, and never past what a balance can hold.
std::int64_t truncated(float score) {
    if (!std::isfinite(score)) return 0;
    const double t = std::trunc(static_cast<double>(score));
    // A double holds this limit exactly, so the comparison does not round. The lower bound is
    // -top, so the later cast to 32 bits in pay always fits.
    constexpr double top = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int64_t>(t > top ? top : (t < -top ? -top : t));
}

// To a tenth at most, cut toward zero as the cash it pays is. The float's own seven digits are
// read first: 12.6f * 5 is 62.99999 and reads 63.
std::string tenths(float value) {
    if (!std::isfinite(value)) return "0";
    const double held = std::stod(eng::formatLabel(value));
    // The small nudge away from zero keeps a product that lands a hair under a whole number from
    // losing a tenth. 37.85 becomes 378.5, is cut to 378 and reads "37.8".
    const double cut = std::trunc(held * 10.0 + (held < 0.0 ? -1e-7 : 1e-7));
    // Bounded before the cast, because converting a double outside the 64-bit range is undefined.
    const auto t = static_cast<std::int64_t>(std::clamp(cut, -9.0e17, 9.0e17));
    const std::int64_t digit = t % 10 < 0 ? -(t % 10) : t % 10;
    // Integer division drops the sign between -1 and 0: -0.55 gives t = -5 and t / 10 = 0, so the
    // minus is added by hand for "-0.5".
    std::string text = (t < 0 && t > -10 ? "-" : "") + std::to_string(t / 10);
    if (digit != 0) text += "." + std::to_string(digit);
    return text;
}

}  // namespace

void DisplayTeamsData::awake() { callDisplayingMethods(); }

void DisplayTeamsData::callDisplayingMethods() {
    // With no source wired the rankings are empty: no row is filled and nothing is paid.
    standing_ = standing ? standing() : TDMStanding{};
    setYouBase();
    printNames();
    printKills();
    printDamage();
    printScores();
}

void DisplayTeamsData::setYouBase() {
    for (std::size_t i = 0; i < redTeamBases.size(); ++i) {
        const TDMPlayerInfo* record = at(standing_.playerRanking, i);
        if (!record || !isPlayer(*record)) continue;
        if (eng::ui::Image* base = redTeamBases[i].get()) {
            base->setSprite(youBase);
            // Has to follow setSprite, since the size is taken from the sprite now set.
            base->setNativeSize();
        }
        break;
    }
}

void DisplayTeamsData::printNames() {
    for (std::size_t i = 0; i < 4; ++i) {
        if (const TDMPlayerInfo* r = at(standing_.playerRanking, i)) show(redTeamNames[i], r->myName);
        if (const TDMPlayerInfo* b = at(standing_.enemyRanking, i)) show(blueTeamNames[i], b->myName);
    }
}

void DisplayTeamsData::printKills() {
    for (std::size_t i = 0; i < 4; ++i) {
        if (const TDMPlayerInfo* r = at(standing_.playerRanking, i)) {
            show(redTeamKills[i], std::to_string(r->kills));
            blue_TeamTotalKills += r->kills;
        }
        if (const TDMPlayerInfo* b = at(standing_.enemyRanking, i)) {
            show(blueTeamKills[i], std::to_string(b->kills));
            red_TeamTotalKills += b->kills;
        }
    }
    show(redTeamTotalKills, std::to_string(blue_TeamTotalKills));
    show(blueTeamTotalKills, std::to_string(red_TeamTotalKills));
}

void DisplayTeamsData::printDamage() {
    for (std::size_t i = 0; i < 4; ++i) {
        if (const TDMPlayerInfo* r = at(standing_.playerRanking, i))
            show(redTeamDamage[i], tenths(r->damage));
        if (const TDMPlayerInfo* b = at(standing_.enemyRanking, i))
            show(blueTeamDamage[i], tenths(b->damage));
    }
}

void DisplayTeamsData::printScores() {
    // The better rates need a score of 20: a timed match won on the clock below it is scored
    // at the losing ones.
    const bool won = standing_.playerTeamKills >= KillTarget;
    // The enemy gets the opposite set of rates. With 10 kills and 100 damage a row scores 350 +
    // 500 = 850 at the winning rates and 200 + 300 = 500 at the losing ones.
    scoreRows(standing_.playerRanking, redTeamScores, won ? WinPerKill : LosePerKill,
              won ? WinPerDamage : LosePerDamage, true);
    scoreRows(standing_.enemyRanking, blueTeamScores, won ? LosePerKill : WinPerKill,
              won ? LosePerDamage : WinPerDamage, false);
}

void DisplayTeamsData::scoreRows(const std::vector<eng::Ref<TDMPlayerInfo>>& rows,
                                 const std::array<eng::Ref<eng::ui::Text>, 4>& texts,
                                 std::int32_t perKill, float perDamage, bool pays) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const TDMPlayerInfo* record = at(rows, i);
        if (!record) continue;
        killScore = record->kills * perKill;
        damageScore = record->damage * perDamage;
        totalScore = damageScore + static_cast<float>(killScore);
        show(texts[i], tenths(totalScore));
        // The flag is true just for the player's team, so an enemy record with the same object
        // name is not paid.
        if (pays && isPlayer(*record)) pay(totalScore);
    }
}

void DisplayTeamsData::pay(float score) {
    // One payment per scoreboard, however the rows are named.
    if (paidOnce_) return;
    // Set before the zero check, so a score of zero uses up the payment too.
    paidOnce_ = true;
    const std::int64_t amount = truncated(score);
    paid_ = static_cast<std::int32_t>(amount);
    if (amount == 0) return;
    // Store and the run's balance together, so a later balance write cannot drop the reward.
    eng::PrefStore& prefs = engine().prefs();
    // Added in 64 bits so the sum cannot overflow: 2147483600 + 100 is held as 2147483700 and then
    // capped at 2147483647.
    const std::int64_t sum = std::int64_t{prefs.getInt(keys::Cash)} + amount;
    constexpr std::int64_t top = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t bottom = std::numeric_limits<std::int32_t>::min();
    const auto balance = static_cast<std::int32_t>(sum > top ? top : (sum < bottom ? bottom : sum));
    prefs.setInt(keys::Cash, balance);
    CashManager::setAmount(balance, false);
}
