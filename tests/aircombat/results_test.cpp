/*
 * Checks what follows the end of an air-combat mission: the stars, the score card that pays the
 * wallet, the game-over panel and the buttons that leave the scene. The tests load a scene through
 * the shared HUD fixture, let it run, then end the mission by emitting the class-wide events
 * directly instead of flying it. Results are read back from the UI objects and from the stored
 * keys. Order matters, because whichever of win and loss is emitted first shuts out the other.
 */
#include "aircombat/ZorvButton.h"
#include "aircombat/hud/GameEnd.h"
#include "platform/engine/audio/audio.h"
#include "tests/aircombat/hud_fixture.h"

namespace {

using Results = HudScene;

// Wins the mission with that much health left and opens the score card.
void winAndOpenCard(eng::Engine& e, GameController& rules, float health) {
    // Health goes in before the win is announced, as the stars are worked out from it. Press and
    // release each get their own frame, so the game sees a complete tap.
    rules.PlayerRemainingHealth = health;
    ZorvEvents::OnMissionComplete.emit();
    e.input().setPointer({10, 10}, true);
    e.frame();
    e.input().setPointer({10, 10}, false);
    e.frame();
}

TEST_F(Results, StarsFollowTheHealthLeft) {
    // The limits are exclusive: 0.7 exactly still gives two stars and 0.5 exactly one, while
    // anything above zero earns at least one.
    const std::pair<float, int> cases[] = {{0.71f, 3}, {0.7f, 2}, {0.51f, 2}, {0.5f, 1},
                                           {0.01f, 1}, {0.0f, 0}};
    for (const auto& [health, stars] : cases) EXPECT_EQ(GameEnd::starsFor(health), stars) << health;
}

TEST_F(Results, CardCountsPaysOnceAndKeepsTheFirstStars) {
    // Starts the wallet at 50, so two coins worth 100 each must bring it to 250, and a second
    // payment would show as 450.
    engine.prefs().setInt("TotalCurrency", 50);
    load();
    runFor(4.0);
    ZorvEvents::AddCoins.emit(std::int32_t{2});
    ZorvEvents::AddScore.emit(std::int32_t{5});
    const glm::vec3 placed = engine.find(ui::ScoreCard, true)->transform().position();
    winAndOpenCard(engine, *rules, 0.6f);
    EXPECT_TRUE(active(ui::ScoreCard));
    EXPECT_TRUE(blurred());
    // It slides in from the left.
    EXPECT_FLOAT_EQ(engine.find(ui::ScoreCard)->transform().position().x, placed.x - 200.0f);
    // Coins and score are stored as soon as the card opens, before its figures have counted up.
    EXPECT_EQ(engine.prefs().getInt("CollectedCoins"), 200);
    EXPECT_EQ(engine.prefs().getInt("InGameScore"), 500);
    runFor(10.0);
    EXPECT_LT(glm::distance(engine.find(ui::ScoreCard)->transform().position(), placed), 0.01f);
    EXPECT_TRUE(active(ui::Star1));
    EXPECT_TRUE(active(ui::Star2));
    EXPECT_FALSE(active(ui::Star3));
    EXPECT_EQ(text(ui::CardCoins), " 200  ");
    EXPECT_EQ(text(ui::CardScore), " 500");
    EXPECT_TRUE(active(ui::CardButtons));
    EXPECT_TRUE(active(ui::NewBest));
    EXPECT_EQ(engine.prefs().getInt("BestScore"), 500);
    EXPECT_EQ(engine.prefs().getInt("TotalCurrency"), 250);
    EXPECT_EQ(engine.prefs().getInt("Level01_stars"), 2);
    // This mark of a won mission is what opens the next one in the menu.
    EXPECT_EQ(engine.prefs().getInt("Level01"), 1);

    // Taps everywhere, the card hidden and shown again: the wallet is paid once.
    for (int i = 0; i < 3; ++i) {
        engine.input().setPointer({10, 10}, true);
        engine.frame();
        engine.input().setPointer({10, 10}, false);
        // Hiding and showing the card sets off whatever it does on becoming active, which must not
        // pay again.
        engine.find(ui::ScoreCard, true)->setActive(false);
        engine.find(ui::ScoreCard, true)->setActive(true);
        runFor(5.0);
    }
    EXPECT_EQ(engine.prefs().getInt("TotalCurrency"), 250);

    // A retry on the same frame as a screen tap leaves for the scene and opens no card again.
    engine.input().setPointer({10, 10}, true);
    tap(ui::CardRetry);
    engine.input().setPointer({10, 10}, false);
    runFor(3.0);
    EXPECT_EQ(engine.prefs().getString("LoadLevel"), "Level01");
    EXPECT_EQ(engine.prefs().getInt("TotalCurrency"), 250);
}

TEST_F(Results, SecondWinKeepsFirstStarsAndEqualBestIsNoNewBest) {
    // The health of 1.0 earns three stars on the card, but the one star already stored stays. A
    // score of 3 counts as 300 and only equals the best, so no new best is announced.
    engine.prefs().setInt("Level01_stars", 1);
    engine.prefs().setInt("BestScore", 300);
    load();
    runFor(4.0);
    ZorvEvents::AddScore.emit(std::int32_t{3});
    winAndOpenCard(engine, *rules, 1.0f);
    runFor(10.0);
    EXPECT_TRUE(active(ui::Star3));
    EXPECT_EQ(engine.prefs().getInt("Level01_stars"), 1);
    EXPECT_TRUE(active(ui::CardButtons));
    EXPECT_FALSE(active(ui::NewBest));
}

// No star, but the card still counts up to its buttons and pays: no dead end.
TEST_F(Results, NoHealthLeftGivesNoStarButTheCardStillEndsWithItsButtons) {
    load();
    runFor(4.0);
    ZorvEvents::AddCoins.emit(std::int32_t{3});
    winAndOpenCard(engine, *rules, 0.0f);
    runFor(10.0);
    EXPECT_FALSE(active(ui::Star1));
    EXPECT_TRUE(active(ui::CardButtons));
    // The default of -1 tells a stored zero from a key that was never written.
    EXPECT_EQ(engine.prefs().getInt("Level01_stars", -1), 0);
    EXPECT_EQ(engine.prefs().getInt("TotalCurrency"), 300);
}

TEST_F(Results, GameOverPanelAfterOneAndTwoSeconds) {
    load("Level10");
    runFor(4.0);
    ZorvEvents::AddCoins.emit(std::int32_t{1});
    // Two of the three tanks in this mission, shown below as "2" and " / 3".
    rules->DestroyedTankerCount = 2;
    ZorvEvents::OnGameEnd.emit();
    // The two waits bracket the first step: nothing is stored at 0.85 s, while at 0.95 s the coins
    // are in and the HUD is gone. The panel itself comes later.
    runFor(0.85);
    EXPECT_FALSE(engine.prefs().hasKey("CollectedCoins"));
    runFor(0.1);
    EXPECT_EQ(engine.prefs().getInt("CollectedCoins"), 100);
    EXPECT_FALSE(active(ui::Hud));
    EXPECT_FALSE(active(ui::GameOver));
    runFor(2.0);
    engine.frame();
    EXPECT_TRUE(active(ui::GameOver));
    EXPECT_TRUE(active(ui::GameOverDuel));
    EXPECT_FALSE(active(ui::GameOverSingle));
    EXPECT_EQ(text(std::string(ui::GameOverDuel) + "/Label"), "Destroyed Tanks");
    EXPECT_EQ(text(std::string(ui::GameOverDuel) + "/Destroyed"), "2");
    EXPECT_EQ(text(std::string(ui::GameOverDuel) + "/Total2"), " / 3");
}

TEST_F(Results, CompleteAndGameOverExcludeEachOther) {
    // Lost first: a missile still in flight completes nothing.
    load();
    runFor(4.0);
    ZorvEvents::OnGameEnd.emit();
    ZorvEvents::OnMissionComplete.emit();
    // The pointer is held down throughout, so a win that had wrongly counted would go on to open
    // the score card.
    engine.input().setPointer({1, 1}, true);
    runFor(4.0);
    engine.input().setPointer({1, 1}, false);
    EXPECT_TRUE(active(ui::GameOver));
    EXPECT_FALSE(active(ui::MissionComplete));
    EXPECT_FALSE(active(ui::ScoreCard));

    // Won first: a later death opens no game-over panel over the card.
    load();
    runFor(4.0);
    ZorvEvents::OnMissionComplete.emit();
    ZorvEvents::OnGameEnd.emit();
    runFor(4.0);
    EXPECT_TRUE(active(ui::MissionComplete));
    tap(ui::TapToContinue);
    EXPECT_TRUE(active(ui::ScoreCard));
    EXPECT_FALSE(active(ui::GameOver));
}

TEST_F(Results, ButtonsNameWhereToGo) {
    struct Case {
        const char* scene;
        const char* button;
        const char* stored;
    };
    // Button names are case-sensitive: "HomeButton" stores nothing, "homeButton" stores the menu.
    // The next level after Level02 is stored as the bare number "3", not as a scene name.
    const Case cases[] = {
        // Past the last mission the next level is home.
        {"Level15", "NextLevelButton", "MainMenu"}, {"Level02", "HomeButton", ""},
        {"Level02", "RetryButton", "Level02"},      {"Level02", "retry", "Level02"},
        {"Level02", "homeButton", "MainMenu"},      {"Level02", "NextLevelButton", "3"},
    };
    for (const Case& c : cases) {
        runFor(2.0);  // the last case's loading panel has done its load
        // Clears the previous case's target, so a button that stores nothing cannot pass on an old
        // value.
        engine.prefs().deleteKey("LoadLevel");
        load(c.scene);
        ASSERT_EQ(engine.activeSceneName(), c.scene);
        ZorvButton::buttonDown.emit(std::string(c.button));
        EXPECT_EQ(engine.prefs().getString("LoadLevel"), c.stored) << c.button;
        // The loading panel must come up exactly when a target was stored.
        EXPECT_EQ(active(ui::Loading), *c.stored != '\0') << c.button;
    }
}

TEST_F(Results, LeavingAPausedMissionRestoresTimeAndSound) {
    load();
    runFor(4.0);
    tap(ui::PauseButton);
    engine.frame();
    EXPECT_TRUE(active(ui::Pause));
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_TRUE(blurred());
    // The scene's sound player would have muted the listener.
    engine.service<eng::Audio>().setVolume(0.0f);
    bool soundBack = false;
    // Connected before the tap, because the signal is sent while the button is being handled.
    ZorvEvents::playSound.connect([&] { soundBack = true; });
    tap(ui::PauseHome);
    // Without this the next scene would start with its clock stopped.
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_TRUE(soundBack);
    EXPECT_EQ(engine.prefs().getString("LoadLevel"), "MainMenu");
    EXPECT_TRUE(active(ui::Loading));
}

}  // namespace
