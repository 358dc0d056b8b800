/*
 * Checks what the end of a deathmatch shows and pays: the scoreboard rows, the MVP panel and the
 * countdown that decides the match. Each results panel is built hidden, wired to labels and to a
 * TDMStanding the test fills, and then activated. Activation itself fills the labels and pays the
 * cash, so the tests read the results with no further frame, and the standing has to be complete
 * before the panel is shown. Cash lives both in the prefs and in a static of CashManager, so
 * class-wide state is reset around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deathmatch/CountdownTimer.h"
#include "deathmatch/DisplayTeamsData.h"
#include "deathmatch/MVP_Info_Display.h"
#include "menu/SoundMananger.h"
#include "platform/engine/audio/audio.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/store/pref_store.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "state/CashManager.h"
#include "state/ClassWideState.h"
#include "state/PrefKeys.h"

namespace {

// One player's record as a test writes it. `object` names the game object and, for everyone but
// "Me", is also the name shown.
struct Row {
    const char* object;  // "Me" is the player's record
    int kills;
    float damage;
};

class Results : public ::testing::Test {
protected:
    Results() { resetClassWideState(); }
    // Runs before the engine member is destroyed, and leaves no static balance behind for the next
    // test.
    ~Results() override { resetClassWideState(); }

    // The records come out in the order of `rows`. Nothing here sorts them, so a test lists them
    // in the ranking it wants. The player's object is called "Me" but its shown name is "PLAYER",
    // which lets a check tell the two apart.
    std::vector<eng::Ref<TDMPlayerInfo>> team(const std::vector<Row>& rows) {
        std::vector<eng::Ref<TDMPlayerInfo>> out;
        for (const Row& r : rows) {
            auto& info = engine.create(r.object).addComponent<TDMPlayerInfo>();
            info.myName = std::string(r.object) == "Me" ? "PLAYER" : r.object;
            info.avatar = std::string("avatar_") + r.object;
            info.kills = r.kills;
            info.damage = r.damage;
            out.emplace_back(info);
        }
        return out;
    }

    // N cannot be deduced from the arguments, so callers state it, as in texts<4>. Each label is a
    // child of `parent` and so is hidden and shown with it.
    template <std::size_t N>
    static std::array<eng::Ref<eng::ui::Text>, N> texts(eng::Engine& e, eng::GameObject& parent) {
        std::array<eng::Ref<eng::ui::Text>, N> out;
        for (auto& t : out) t = e.create("Text", parent).addComponent<eng::ui::Text>();
        return out;
    }

    // A results panel, hidden until the match is decided, then shown.
    DisplayTeamsData& showScoreboard(std::vector<Row> red, std::vector<Row> blue, int playerTeamKills) {
        standing.playerRanking = team(red);
        standing.enemyRanking = team(blue);
        standing.playerTeamKills = playerTeamKills;
        auto& panel = engine.create("VictoryPanel");
        // Hidden before the board is added, so that it cannot fill itself while its labels are
        // still unset.
        panel.setActive(false);
        auto& board = panel.addComponent<DisplayTeamsData>();
        // The board gets a copy of the fixture's standing as it is at the time of the call, not as
        // it was when the callback was set.
        board.standing = [this] { return standing; };
        board.youBase = "you_base";
        for (auto& base : board.redTeamBases) base = engine.create("Base", panel).addComponent<eng::ui::Image>("row");
        board.redTeamTotalKills = engine.create("RedTotal", panel).addComponent<eng::ui::Text>();
        board.blueTeamTotalKills = engine.create("BlueTotal", panel).addComponent<eng::ui::Text>();
        board.redTeamNames = texts<4>(engine, panel);
        board.redTeamKills = texts<4>(engine, panel);
        board.redTeamDamage = texts<4>(engine, panel);
        board.redTeamScores = texts<4>(engine, panel);
        board.blueTeamNames = texts<4>(engine, panel);
        board.blueTeamKills = texts<4>(engine, panel);
        board.blueTeamDamage = texts<4>(engine, panel);
        board.blueTeamScores = texts<4>(engine, panel);
        // One frame passes while the panel is hidden, to show that time alone fills nothing.
        engine.frame();
        EXPECT_TRUE(board.redTeamScores[0]->text().empty()) << "filled before it was shown";
        panel.setActive(true);
        return board;
    }

    static std::vector<std::string> shown(const std::array<eng::Ref<eng::ui::Text>, 4>& row) {
        std::vector<std::string> out;
        for (const auto& t : row) out.push_back(t->text());
        return out;
    }

    // Reads the saved balance. CashManager::currentCash is the one in hand, and the tests check
    // the two separately.
    int cash() { return engine.prefs().getInt(keys::Cash); }

    eng::Engine engine;
    TDMStanding standing;
};

TEST_F(Results, ScoresAndPaysTheRowsAtTheRatesTheMatchScoreEarns) {
    struct Case {
        const char* what;
        int playerTeamKills;
        std::vector<Row> red, blue;
        std::vector<std::string> redScores, blueScores;
        int paid;
    };
    // Two pairs of rates give the expected scores: 35 a kill and 5 a point of damage, or 20 and 3.
    // Red has the higher pair in the cases with 20 team kills, and blue has it in those with 12, 9
    // and 3. In the first case Me earns 6 * 35 + 40.5 * 5 = 412.5, of which 412 is paid, and Echo
    // 5 * 20 + 60 * 3 = 280. In the second Me earns 3 * 20 + 20.5 * 3 = 121.5 and Echo 4 * 35 + 40
    // * 5 = 340.
    const std::vector<Case> cases = {
        {"won 20:14, 35 and 5 a row",
         20,
         {{"Me", 6, 40.5f}, {"Ace", 8, 30.0f}, {"Bolt", 4, 10.0f}, {"Cobra", 2, 0.0f}},
         {{"Echo", 5, 60.0f}, {"Flint", 4, 20.0f}, {"Ghost", 3, 10.0f}, {"Hawk", 2, 0.0f}},
         {"412.5", "430", "190", "70"},
         {"280", "140", "90", "40"},
         412},
        {"timed win 12:11 below 20 is scored at the losing rates",
         12,
         {{"Ace", 5, 50.0f}, {"Me", 3, 20.5f}, {"Bolt", 2, 10.0f}, {"Cobra", 2, 0.0f}},
         {{"Echo", 4, 40.0f}, {"Flint", 3, 30.0f}, {"Ghost", 2, 5.0f}, {"Hawk", 2, 0.0f}},
         {"250", "121.5", "70", "40"},
         {"340", "255", "95", "70"},
         121},
        {"a defeat pays the player's row all the same",
         9,
         {{"Ace", 4, 30.0f}, {"Bolt", 3, 10.0f}, {"Cobra", 1, 5.0f}, {"Me", 1, 2.5f}},
         {{"Echo", 8, 70.0f}, {"Flint", 6, 40.0f}, {"Ghost", 4, 20.0f}, {"Hawk", 2, 10.0f}},
         {"170", "90", "35", "27.5"},
         {"630", "410", "240", "120"},
         27},
        {"nothing done, nothing paid",
         3,
         {{"Ace", 2, 10.0f}, {"Bolt", 1, 0.0f}, {"Cobra", 0, 0.0f}, {"Me", 0, 0.0f}},
         {{"Echo", 10, 50.0f}, {"Flint", 5, 0.0f}, {"Ghost", 3, 0.0f}, {"Hawk", 2, 0.0f}},
         {"70", "20", "0", "0"},
         {"600", "175", "105", "70"},
         0},
        // Damage as play adds it up: the labels cut to a tenth, never past what is paid.
        {"uneven damage shows to a tenth",
         20,
         {{"Me", 20, 273.37805f}, {"Ace", 0, 161.86815f}, {"Bolt", 1, 12.6f}, {"Cobra", 0, 0.19999f}},
         {{"Echo", 2, 56.332115f}, {"Flint", 0, 33.79999f}, {"Ghost", 0, 0.0f}, {"Hawk", 0, 0.0f}},
         {"2066.8", "809.3", "98", "0.9"},
         {"208.9", "101.4", "0", "0"},
         2066},
    };
    // The panels of earlier cases stay in the engine and stay active. Each new one runs a frame
    // before it is shown, so the exact balance below also proves that an old board does not pay
    // again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetClassWideState();
        // The saved balance and the one in hand start equal, since the payment has to reach both.
        engine.prefs().setInt(keys::Cash, 500);
        CashManager::currentCash = 500;
        const auto& board = showScoreboard(c.red, c.blue, c.playerTeamKills);
        EXPECT_EQ(shown(board.redTeamScores), c.redScores);
        EXPECT_EQ(shown(board.blueTeamScores), c.blueScores);
        EXPECT_EQ(board.cashPaid(), c.paid);
        EXPECT_EQ(cash(), 500 + c.paid);
        EXPECT_EQ(CashManager::currentCash, 500 + c.paid);
    }
}

TEST_F(Results, RowsShowTheRecordsAndTotalsAddUpTheRecordsNotTheMatchScore) {
    const auto& board = showScoreboard(
        {{"Ace", 8, 30.0f}, {"Me", 6, 40.5f}, {"Bolt", 4, 10.25f}, {"Cobra", 1, 0.0f}},
        {{"Echo", 5, 60.0f}, {"Flint", 4, 20.0f}, {"Ghost", 3, 10.0f}, {"Hawk", 2, 0.0f}}, 20);
    EXPECT_EQ(shown(board.redTeamNames), (std::vector<std::string>{"Ace", "PLAYER", "Bolt", "Cobra"}));
    EXPECT_EQ(shown(board.blueTeamNames), (std::vector<std::string>{"Echo", "Flint", "Ghost", "Hawk"}));
    EXPECT_EQ(shown(board.redTeamKills), (std::vector<std::string>{"8", "6", "4", "1"}));
    // 10.25 shows as 10.2, and a whole number shows no decimals.
    EXPECT_EQ(shown(board.redTeamDamage), (std::vector<std::string>{"30", "40.5", "10.2", "0"}));
    // 19 and 14 though the match stood 20 : 14: the records are summed.
    EXPECT_EQ(board.redTeamTotalKills->text(), "19");
    EXPECT_EQ(board.blueTeamTotalKills->text(), "14");
    // The player's own row, and only it, gets the "you" background at its size.
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(board.redTeamBases[i]->sprite(), i == 1 ? "you_base" : "row");
        EXPECT_EQ(board.redTeamBases[i]->atNativeSize(), i == 1);
    }
}

TEST_F(Results, TwoRecordsNamedMeArePaidOnce) {
    engine.prefs().setInt(keys::Cash, 0);
    const auto& board = showScoreboard(
        {{"Me", 2, 10.0f}, {"Me", 1, 0.0f}, {"Bolt", 0, 0.0f}, {"Cobra", 0, 0.0f}},
        {{"Echo", 1, 0.0f}, {"Flint", 0, 0.0f}, {"Ghost", 0, 0.0f}, {"Hawk", 0, 0.0f}}, 20);
    // 2 * 35 + 10 * 5 = 120 for the first record. The second would add another 35 if it were paid
    // too.
    EXPECT_EQ(board.cashPaid(), 120);
    EXPECT_EQ(cash(), 120);
}

TEST_F(Results, MvpIsTheTopOfTheDamageRankingWithTheOthersPortraits) {
    // Ace leads, so the kills shown are Ace's 7, and the three portraits are those of the
    // remaining rows in their order. The names list keeps all four, the leader included.
    standing.playerRanking = team({{"Ace", 7, 60.0f}, {"Me", 5, 40.0f}, {"Bolt", 2, 10.0f}, {"Cobra", 1, 0.0f}});
    auto& panel = engine.create("VictoryPanel");
    panel.setActive(false);
    auto& mvp = panel.addComponent<MVP_Info_Display>();
    mvp.standing = [this] { return standing; };
    mvp.MVP_Kills = engine.create("Kills", panel).addComponent<eng::ui::Text>();
    mvp.MVP_Team_Names = texts<4>(engine, panel);
    for (auto& img : mvp.teammatesImgs) img = engine.create("Img", panel).addComponent<eng::ui::Image>();
    // The sound sits on an object of its own and is not handed to the panel, which has to find it
    // by itself.
    auto& soundObject = engine.create("Sound");
    auto& sound = soundObject.addComponent<SoundMananger>();
    sound.TransitionSound = soundObject.addComponent<eng::AudioSource>("transition");
    engine.frame();
    panel.setActive(true);

    EXPECT_EQ(mvp.MVP_Kills->text(), "7");
    EXPECT_EQ(shown(mvp.MVP_Team_Names), (std::vector<std::string>{"Ace", "PLAYER", "Bolt", "Cobra"}));
    EXPECT_EQ(mvp.teammatesImgs[0]->sprite(), "avatar_Me");
    EXPECT_EQ(mvp.teammatesImgs[1]->sprite(), "avatar_Bolt");
    EXPECT_EQ(mvp.teammatesImgs[2]->sprite(), "avatar_Cobra");
    // The panel's animation event reaches the sound by name.
    EXPECT_TRUE(mvp.call("playTramsitionSound"));
    // The count covers the whole test, so 1 also means that showing the panel did not play the
    // sound.
    EXPECT_EQ(engine.service<eng::Audio>().playedCount("transition"), 1);
}

// Adds a countdown whose end is written down, with the label's text and the real time at that
// moment, so that a test can check both when the match was decided and what the clock read.
class Clock : public Results {
protected:
    // The label starts at "05:00" whatever `seconds` is, which lets a test see when the timer
    // first writes to it. timerText is not set here: the timer takes the Text on its own object,
    // so that component is added first.
    CountdownTimer& showClock(int seconds) {
        auto& object = engine.create("Timer");
        object.setActive(false);
        object.addComponent<eng::ui::Text>("05:00");
        auto& timer = object.addComponent<CountdownTimer>();
        timer.timeInSeconds = seconds;
        // The text is taken inside the handler, so an end raised before the label reached "00:00"
        // would show up in `decisions`.
        timer.onTimerEnded.connect([this, &timer] {
            decisions.push_back(timer.timerText->text());
            decidedAt = engine.time().exactRealtime();
        });
        engine.runFor(2.0);  // hidden, it does not count
        shownAt = engine.time().exactRealtime();
        object.setActive(true);
        return timer;
    }
    std::vector<std::string> decisions;
    double shownAt = 0.0;
    double decidedAt = 0.0;
};

TEST_F(Clock, CountsDownInMinutesAndSecondsFromWhenItIsShown) {
    auto& timer = showClock(300);
    engine.runFor(0.9);
    EXPECT_EQ(timer.timerText->text(), "05:00") << "keeps its scene text for the first second";
    engine.runFor(0.2);
    EXPECT_EQ(timer.timerText->text(), "04:59");
    engine.runFor(60.0);
    EXPECT_EQ(timer.timerText->text(), "03:59");
    // Paused, the clock stands.
    engine.time().setTimeScale(0.0f);
    engine.runFor(30.0);
    EXPECT_EQ(timer.timerText->text(), "03:59");
    engine.time().setTimeScale(1.0f);
    // By the end of this run 0.9 + 0.2 + 60 + 240 = 301.1 s have counted, so the end of the 300 s
    // falls inside it.
    engine.runFor(240.0);
    EXPECT_EQ(decisions, (std::vector<std::string>{"00:00"}));
    // Real time goes on through the pause: 300 s counted down and 30 s stood still.
    EXPECT_NEAR(decidedAt - shownAt, 300.0 + 30.0, 0.05);
    EXPECT_TRUE(engine.log().seen("Timer Ended..."));
    engine.runFor(5.0);
    EXPECT_EQ(decisions.size(), 1u) << "decides once";
}

TEST_F(Clock, AtOneSecondTheNextSecondShowsZeroAndDecidesInTheSameStep) {
    auto& timer = showClock(1);
    // The runs end at 0.95 s and 1.05 s, on either side of the single tick.
    engine.runFor(0.95);
    EXPECT_TRUE(decisions.empty());
    engine.runFor(0.1);
    EXPECT_EQ(decisions, (std::vector<std::string>{"00:00"}));
    EXPECT_EQ(timer.timeInSeconds, 0);
}

}  // namespace
