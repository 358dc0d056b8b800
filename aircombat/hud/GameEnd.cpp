/*
 * Runs the score card as a timed sequence. start reads the goals from the preferences and stores a
 * new best score, and after 1.2 s showStars lights the stars and schedules canUpdate, which lets
 * update begin. From then on update steps through presentstate, easing one number per stage with
 * count, until the buttons appear and the coins are paid. Stars and the level mark are stored only
 * when their keys are absent, so a replay leaves them as they were.
 */
#include "aircombat/hud/GameEnd.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "aircombat/AirKeys.h"
#include "aircombat/ZorvHelper.h"
#include "aircombat/mission/GameController.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/text.h"
#include "platform/engine/ui/text.h"

int GameEnd::starsFor(float h) {
    // The bounds are strict: exactly 0.5 earns one star, and a health driven below 0 earns none.
    if (h > 0.7f) return 3;
    if (h > 0.5f) return 2;
    if (h > 0.0f) return 1;
    return 0;
}

void GameEnd::onEnable() {
    presentstate = scorecardstates::show_currency;
    if (buttonGroup) buttonGroup->setActive(false);
    if (newSticker) newSticker->setActive(false);
    // Doubles as the preference key for the finished level and, with a suffix, for its stars.
    levelName = engine().activeSceneName();
}

void GameEnd::start() {
    eng::PrefStore& prefs = engine().prefs();
    toReachCurrency = static_cast<float>(prefs.getInt(airkeys::CollectedCoins));
    toreachScore = static_cast<float>(prefs.getInt(airkeys::InGameScore));
    bestScoreCheck();
    ZorvEvents::StopShooting.emit();
    startRoutine(ZorvHelper::waitThenCallback(1.2f, [this] { showStars(); }));
}

void GameEnd::bestScoreCheck() {
    eng::PrefStore& prefs = engine().prefs();
    const int best = prefs.getInt(airkeys::BestScore, 0);
    const int score = prefs.getInt(airkeys::InGameScore);
    toreachBestScore = static_cast<float>(best);
    // An equal score is no new best. With 500 stored and 800 scored, the goal and the stored value
    // both become 800 and the sticker is due.
    if (best < score) {
        isAchivedNewBest = true;
        toreachBestScore = static_cast<float>(score);
        prefs.setInt(airkeys::BestScore, score);
    }
}

void GameEnd::showStars() {
    // Without a GameController, health counts as full and gives three stars.
    const float h = GameController::Static ? GameController::Static->PlayerRemainingHealth : 1.0f;
    const int stars = starsFor(h);
    const eng::Ref<eng::GameObject> shown[] = {Star1, Star2, Star3};
    for (int i = 0; i < stars; ++i) {
        eng::Ref<eng::GameObject> star = shown[i];
        // Captures its own copy of the reference, as the callback runs after this loop and its
        // array are gone.
        startRoutine(ZorvHelper::waitThenCallback(0.5f * static_cast<float>(i + 1), [star] {
            if (star) star->setActive(true);
        }));
    }
    // Without a star the card still counts up to its buttons: a card that never shows them
    // is a dead end that pays nothing.
    startRoutine(ZorvHelper::waitThenCallback(0.5f * static_cast<float>(stars) + 0.1f,
                                              [this] { canUpdate = true; }));
    const std::string key = levelName + std::string(airkeys::StarsSuffix);
    // The first result stays.
    if (!engine().prefs().hasKey(key)) engine().prefs().setInt(key, stars);
}

// Moves the value by a fraction of the remaining distance: toward 100 with a fraction of 0.5 it
// goes 50, 75, 87.5. Such steps may never land exactly on the goal, so the end is judged on
// rounded numbers, and 99.6 already counts as 100.
bool GameEnd::count(float& value, float goal, eng::ui::Text* text, const char* tail) {
    // A fraction above 1 would overshoot the goal and one below 0 would move away from it.
    const float f = std::clamp(delayvalue, 0.0f, 1.0f);
    value += (goal - value) * f;
    const double shown = eng::roundHalfEven(value);
    if (text) text->setText(" " + std::to_string(static_cast<long long>(shown)) + tail);
    return shown == eng::roundHalfEven(goal);
}

void GameEnd::update() {
    if (!canUpdate) return;
    // Curve time reaches 1 after ten seconds in a stage; with the default linear curve the
    // fraction is then 1 and the value lands on its goal. Each stage resets the time, so the next
    // number starts slowly again.
    timeIncrment += engine().time().deltaTime() / 10.0f;
    delayvalue = valuesDisplay.evaluate(timeIncrment);
    switch (presentstate) {
        case scorecardstates::show_currency:
            // Emitted on every frame of this stage; the sound is stopped only in the buttons
            // stage, so it covers all three counts.
            ZorvEvents::playloopsounds.emit("Counting");
            if (count(valueFoeCurrency, toReachCurrency, ErnedCurrencyText.get(), "  ")) {
                timeIncrment = 0.0f;
                presentstate = scorecardstates::show_score;
            }
            break;
        case scorecardstates::show_score:
            if (count(valueForScore, toreachScore, finalScore.get(), "")) {
                timeIncrment = 0.0f;
                presentstate = scorecardstates::show_bestScore;
            }
            break;
        case scorecardstates::show_bestScore:
            if (count(ValueForBestScore, toreachBestScore, bestScore.get(), "  ")) {
                timeIncrment = 0.0f;
                presentstate = scorecardstates::show_buttons;
            }
            break;
        case scorecardstates::show_buttons: {
            if (newSticker && isAchivedNewBest) newSticker->setActive(true);
            if (buttonGroup) buttonGroup->setActive(true);
            ZorvEvents::showAdd.emit();
            // Leaving the stage at once makes the buttons, the sounds and showAdd happen a single
            // time per run of the card.
            presentstate = scorecardstates::None;
            // onEnable puts the card back to its first stage, so a card shown again can reach this
            // point a second time.
            if (!credited_) {
                credited_ = true;
                eng::PrefStore& prefs = engine().prefs();
                // Added in 64 bits, since two 32-bit amounts can overflow: 2,147,483,600 + 100 is
                // stored as 2,147,483,647 instead of wrapping to a negative balance.
                const std::int64_t total = std::int64_t{prefs.getInt(airkeys::TotalCurrency)} +
                                           prefs.getInt(airkeys::CollectedCoins);
                prefs.setInt(airkeys::TotalCurrency,
                             static_cast<std::int32_t>(std::clamp<std::int64_t>(
                                 total, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max())));
                // The next level's button tests this key; a value already there stays.
                if (!prefs.hasKey(levelName)) prefs.setInt(levelName, 1);
            }
            ZorvEvents::stoploopsounds.emit("Counting");
            ZorvEvents::stoploopsounds.emit("BG_MUSIC");
            ZorvEvents::playSingleshotsounds.emit("Slide");
            break;
        }
        case scorecardstates::None: break;
    }
}
