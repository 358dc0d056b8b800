/*
 * Plays matches on the Match fixture and checks scoring and credit, the kill feed, streak medals,
 * the end of a match, respawns, health bars, the result buttons and match-making. Most tests
 * follow one path: build(), startMatch(), a few hits or directly set scores, then engine time run
 * to just before and just after an expected change. Rules with many variants are tables fed to the
 * parameterised suites Rule5, Decision and SmallPool. Bodies are looked up afresh for each hit,
 * because a dead bot comes back as a different object.
 */
#include <cmath>
#include <set>

#include "ads/Ads_Manager.h"
#include "ads/RemoteConfig.h"
#include "match_fixture.h"
#include "mission/CountManager.h"
#include "platform/engine/anim/camera.h"
#include "platform/engine/store/pref_store.h"
#include "platform/engine/text.h"
#include "state/PrefKeys.h"

using match::Match;

namespace {

// The digit is the record index within the team. The player has none, because that record is
// always ours(3).
enum class Who { Player, Mate1, Enemy2, Enemy0, Mate0 };

// One hit and the state expected after it. Rows are filled by position, so a new field belongs at
// the end or every row shifts.
struct Rule5Case {
    const char* name;
    Who shooter;
    Who victim;
    float amount;
    bool head = false;
    bool grenade = false;
    // Expected afterwards.
    int shooterKills = 0;
    // Damage noted on the victim's record, not health lost. In the table it is set only for wounds
    // dealt by bots; kills and the player's own hits leave it at 0.
    float victimDamage = 0.0f;
    int victimLastBullet = -1;  // -1: left as it was (1)
    int ourScore = 0;
    int theirScore = 0;
    int feedLines = 0;
};

// Match supplies the scene and the second base the table row, so each row runs in a fresh match.
class Rule5 : public Match, public ::testing::WithParamInterface<Rule5Case> {};

TEST_P(Rule5, EachEventCreditsAsTheRuleSays) {
    const Rule5Case& c = GetParam();
    build();
    startMatch();
    // The last branch takes whatever is left, here Enemy2. A new Who value needs its own branch,
    // or it would silently be checked against the wrong record.
    TDMPlayerInfo* shooterRecord = c.shooter == Who::Player ? &ours(3)
                                   : c.shooter == Who::Mate1 ? &ours(1)
                                                              : &theirs(2);
    TDMPlayerInfo* victimRecord = c.victim == Who::Enemy0 ? &theirs(0)
                                  : c.victim == Who::Mate0 ? &ours(0)
                                                           : &ours(3);
    // Starts at a known 1, so that rows with -1 can show the mark was not touched. The player
    // writes 3 here and Enemy2 writes 2.
    victimRecord->lastBulletFromIndex = 1;
    kit::Damage d = c.shooter == Who::Player
                        ? playerShot(c.amount)
                        : botShot(c.shooter == Who::Mate1 ? *mate(1) : *enemy(2), c.amount);
    d.grenade = c.grenade;
    // The player is damaged directly, while bots take the hit through a hit box so that head hits
    // get their multiplier.
    if (c.victim == Who::Player) player->applyDamage(d);
    else hit(c.victim == Who::Enemy0 ? enemy(0) : mate(0), d, c.head);

    EXPECT_EQ(shooterRecord->kills, c.shooterKills);
    EXPECT_FLOAT_EQ(victimRecord->damage, c.victimDamage);
    EXPECT_EQ(victimRecord->lastBulletFromIndex, c.victimLastBullet < 0 ? 1 : c.victimLastBullet);
    EXPECT_EQ(tdm->PlayerTeamKills, c.ourScore);
    EXPECT_EQ(tdm->EnemyTeamKills, c.theirScore);
    EXPECT_EQ(static_cast<int>(feed().size()), c.feedLines);
    // The streak belongs to the player alone: a teammate's kill raises our score but must leave it
    // at 0.
    EXPECT_EQ(tdm->streakNumber, c.shooter == Who::Player ? c.shooterKills : 0);
}

// Health is 100, so 55 to the head kills only if the multiplier brings it to 100 or more, while 20
// must remain a wound. A wounding head hit by the player marks the victim's last bullet as 3, yet
// a body wound of 40 leaves it at 1. The row name becomes the test name, so it must be unique and
// use only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Events, Rule5,
    ::testing::Values(
        Rule5Case{"PlayerHeadKill", Who::Player, Who::Enemy0, 60, true, false, 1, 0, 3, 1, 0, 1},
        Rule5Case{"PlayerHeadWound", Who::Player, Who::Enemy0, 20, true, false, 0, 0, 3, 0, 0, 0},
        // A head hit that kills only through the multiplier is still the player's kill.
        Rule5Case{"PlayerHeadKillByMultiplier", Who::Player, Who::Enemy0, 55, true, false, 1, 0, 3, 1, 0, 1},
        Rule5Case{"PlayerBodyKill", Who::Player, Who::Enemy0, 150, false, false, 1, 0, 3, 1, 0, 1},
        Rule5Case{"PlayerBodyWound", Who::Player, Who::Enemy0, 40, false, false, 0, 0, -1, 0, 0, 0},
        Rule5Case{"PlayerGrenadeKill", Who::Player, Who::Enemy0, 150, false, true, 1, 0, -1, 1, 0, 1},
        Rule5Case{"TeammateKillsEnemy", Who::Mate1, Who::Enemy0, 150, false, false, 1, 0, 1, 1, 0, 1},
        Rule5Case{"TeammateWoundsEnemy", Who::Mate1, Who::Enemy0, 30, false, false, 0, 30, -1, 0, 0, 0},
        // A wound that leaves less than one more bullet is no kill yet.
        Rule5Case{"TeammateNearlyKills", Who::Mate1, Who::Enemy0, 95, false, false, 0, 95, -1, 0, 0, 0},
        Rule5Case{"EnemyKillsTeammate", Who::Enemy2, Who::Mate0, 150, false, false, 1, 0, 2, 0, 1, 1},
        Rule5Case{"EnemyWoundsTeammate", Who::Enemy2, Who::Mate0, 30, false, false, 0, 30, -1, 0, 0, 0},
        Rule5Case{"EnemyKillsPlayer", Who::Enemy2, Who::Player, 150, false, false, 1, 0, -1, 0, 1, 1},
        Rule5Case{"EnemyWoundsPlayer", Who::Enemy2, Who::Player, 30, false, false, 0, 30, -1, 0, 0, 0}),
    [](const ::testing::TestParamInfo<Rule5Case>& event) { return std::string(event.param.name); });

TEST_F(Match, KillFeedNamesAndColoursByTeam) {
    // Set before build() so that match-making finds it. The feed shows it in capitals, as "ACE".
    engine.prefs().setString(keys::PlayerName, "ace");
    build();
    startMatch();
    hit(enemy(0), botShot(*mate(1), 150));   // ours kill theirs
    hit(mate(0), botShot(*enemy(2), 150));   // theirs kill ours
    // The player dies last, so this line is on top of the feed and the first kill is at index 2.
    player->applyDamage(botShot(*enemy(3), 150));
    auto lines = feed();
    ASSERT_EQ(lines.size(), 3u);
    // Newest first.
    EXPECT_EQ(feedText(*lines[0], 1).text(), theirs(3).myName);
    EXPECT_EQ(feedText(*lines[0], 2).text(), "ACE");
    EXPECT_EQ(feedText(*lines[1], 1).text(), theirs(2).myName);
    EXPECT_EQ(feedText(*lines[1], 2).text(), ours(0).myName);
    EXPECT_EQ(feedText(*lines[2], 1).text(), ours(1).myName);
    EXPECT_EQ(feedText(*lines[2], 2).text(), theirs(0).myName);
    // Colour follows the side and not the role: ours is green and theirs white. In these two lines
    // an enemy is the killer, so the victim is the green one.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(feedText(*lines[static_cast<std::size_t>(i)], 1).color(), TDMManager::kWhite);
        EXPECT_EQ(feedText(*lines[static_cast<std::size_t>(i)], 2).color(), TDMManager::kGreen);
    }
    EXPECT_EQ(feedText(*lines[2], 1).color(), TDMManager::kGreen);
    EXPECT_EQ(feedText(*lines[2], 2).color(), TDMManager::kWhite);
}

TEST_F(Match, KillFeedKeepsThreeLinesAndEachLivesItsTime) {
    build();
    startMatch();
    // Four kills in one frame: the oldest goes at once.
    for (int i = 0; i < 4; ++i) hit(enemy(i), playerShot(150));
    auto lines = feed();
    // Victims 3, 2 and 1 remain, newest first; the line for record 0 was pushed out.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(feedText(*lines[2], 2).text(), theirs(1).myName);
    // Together the two runs place a line's life between 2.2 and 2.4 seconds. All three came in the
    // same frame, so they also leave together.
    engine.runFor(2.2);
    EXPECT_EQ(feed().size(), 3u);
    engine.runFor(0.2);
    EXPECT_TRUE(feed().empty());
}

TEST_F(Match, StreakMedalFromTheThirdKillAndAgainAfterADeath) {
    build();
    startMatch();
    const auto medalShown = [&] { return tdm->StreakMedalObj->activeSelf(); };
    const auto kill = [&](int record) {
        // A bot is back between 1.4 and 1.6 seconds after its death. With a shorter wait
        // enemy(record) could be null and hit() would fail.
        engine.runFor(1.6);  // the last body is back
        hit(enemy(record), playerShot(150));
    };
    kill(0);
    kill(1);
    EXPECT_FALSE(medalShown());
    kill(2);
    EXPECT_TRUE(medalShown());
    // The medal goes after a short while but the streak display stays, since the streak itself is
    // still running.
    engine.runFor(1.5);
    EXPECT_FALSE(medalShown());
    EXPECT_TRUE(tdm->StreakObject->activeSelf());
    // A fourth kill shows the medal again: it comes with each kill from the third on, not just
    // once.
    kill(3);
    EXPECT_TRUE(medalShown());

    // The player's death ends the streak: the number returns to 0 and both displays go at once.
    player->applyDamage(botShot(*enemy(0), 150));
    EXPECT_EQ(tdm->streakNumber, 0);
    EXPECT_FALSE(medalShown());
    EXPECT_FALSE(tdm->StreakObject->activeSelf());
    // Longer than the three-second respawn countdown, so the new streak is scored by a living
    // player.
    engine.runFor(5.0);  // respawned
    for (int i = 0; i < 3; ++i) kill(i);
    EXPECT_TRUE(medalShown()) << "the second streak's third kill shows the medal again";
}

// A score to put in place, and the panel it should lead to. A panel of -1 also means that the
// match must not be completed.
struct DecisionCase {
    int ours;
    int theirs;
    bool timed;
    int panel;  // results panel shown, -1 none
};

class Decision : public Match, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(Decision, TargetOrClockDecides) {
    const DecisionCase& c = GetParam();
    build(c.timed);
    startMatch();
    // Scores are written straight in and the check called by hand, which avoids playing out twenty
    // kills. In a timed match this direct call stands for the clock running out.
    tdm->PlayerTeamKills = c.ours;
    tdm->EnemyTeamKills = c.theirs;
    tdm->checkTargetStatus();
    EXPECT_EQ(tdm->GameCompleted, c.panel >= 0);
    // Results appear about five seconds after the decision, so ten seconds also proves that an
    // undecided match shows neither panel.
    engine.runFor(10.0);
    EXPECT_EQ(panelShown(TDMManager::VictoryResults), c.panel == TDMManager::VictoryResults);
    EXPECT_EQ(panelShown(TDMManager::DefeatResults), c.panel == TDMManager::DefeatResults);
}

// Untimed, 20 or more wins and 19 to 19 goes on. Timed, the higher score wins whatever its size,
// and a draw counts as victory: 12 to 12 and even 0 to 0 show the victory panel.
INSTANTIATE_TEST_SUITE_P(Scores, Decision,
                         ::testing::Values(DecisionCase{20, 19, false, TDMManager::VictoryResults},
                                           DecisionCase{3, 20, false, TDMManager::DefeatResults},
                                           DecisionCase{22, 5, false, TDMManager::VictoryResults},
                                           DecisionCase{19, 19, false, -1},
                                           DecisionCase{12, 12, true, TDMManager::VictoryResults},
                                           DecisionCase{11, 12, true, TDMManager::DefeatResults},
                                           DecisionCase{0, 0, true, TDMManager::VictoryResults}));

TEST_F(Match, TimedMatchPlaysPastTheTarget) {
    build(true);
    startMatch();
    // One kill takes this to 20, which would end an untimed match. With the timer on, a kill adds
    // to the score without deciding anything.
    tdm->PlayerTeamKills = 19;
    hit(enemy(0), playerShot(150));
    EXPECT_EQ(tdm->PlayerTeamKills, 20);
    EXPECT_FALSE(tdm->GameCompleted);
}

TEST_F(Match, NothingChangesOnceDecided) {
    build();
    startMatch();
    // Re-entry is due 1.4 to 1.6 seconds after a death, so this bot's return falls about half a
    // second after the decision, the case checked further down.
    hit(enemy(1), botShot(*mate(0), 150));  // dies 1 s before the decision
    engine.runFor(1.0);
    // Overwrites the point just scored by the teammate, so that the next kill is exactly the
    // twentieth.
    tdm->PlayerTeamKills = 19;
    hit(enemy(0), playerShot(150));
    ASSERT_TRUE(tdm->GameCompleted);
    EXPECT_EQ(tdm->PlayerTeamKills, 20);
    EXPECT_EQ(ours(3).kills, 1) << "the deciding kill is still the player's";

    // A death in the deciding frame: no score, no credit, no respawn.
    const int kills = theirs(2).kills;
    // The player still loses all health, which the last check relies on, but the enemy gains
    // neither a point nor a kill and no respawn panel opens.
    player->applyDamage(botShot(*enemy(2), 150));
    hit(enemy(3), playerShot(150));
    EXPECT_EQ(tdm->EnemyTeamKills, 0);
    EXPECT_EQ(tdm->PlayerTeamKills, 20);
    EXPECT_EQ(theirs(2).kills, kills);
    EXPECT_EQ(ours(3).kills, 1);
    EXPECT_FALSE(panelShown(TDMManager::RespawnPanel));
    for (const auto& body : tdm->TDM_Enemies)
        if (body) {
            EXPECT_FALSE(body->getComponent<kit::SoldierAI>()->enabled()) << "bots hold fire";
        }

    // Counted after the decision and before the pending re-entry, so the second that follows
    // covers the moment it falls due.
    const std::size_t bodies = tdm->TDM_Enemies.size();
    engine.runFor(1.0);
    // The re-entry made its body, and left it out.
    EXPECT_EQ(tdm->TDM_Enemies.size(), bodies);
    // Four first entries and no more: the late return must not be counted as a spawn.
    EXPECT_EQ(tdm->EnemySpawnIndex, 4);
    // Far longer than both the wait for the results and the respawn countdown, so a respawn still
    // pending would have happened by now.
    engine.runFor(20.0);
    EXPECT_TRUE(panelShown(TDMManager::VictoryResults));
    EXPECT_FALSE(spawn->isInvoking("respawnPlayer"));
    EXPECT_FLOAT_EQ(player->hitPoints, 0.0f) << "nobody respawned the player after the end";
}

TEST_F(Match, APlayerGrenadeInFlightScoresNothingAfterTheDecision) {
    build();
    startMatch();
    tdm->PlayerTeamKills = 20;
    tdm->checkTargetStatus();
    // The decision comes from the score alone, so no hit has landed before this one. Any kill or
    // streak found below could only come from this late blast.
    kit::Damage blast = playerShot(150);
    blast.grenade = true;
    hit(enemy(0), blast);
    EXPECT_EQ(ours(3).kills, 0);
    EXPECT_EQ(tdm->streakNumber, 0);
    EXPECT_EQ(tdm->PlayerTeamKills, 20);
}

TEST_F(Match, BotsReenterAfterADelayNearThePlayer) {
    build();
    startMatch();
    eng::GameObject* first = enemy(0);
    hit(first, botShot(*mate(1), 150));
    // Still out at 1.4 seconds and back at 1.6: the two checks fix the delay from both sides.
    engine.runFor(1.4);
    EXPECT_EQ(enemy(0), nullptr);
    engine.runFor(0.2);
    eng::GameObject* second = enemy(0);
    ASSERT_NE(second, nullptr);
    // The bot returns as a new body and the old one is not revived, so pointers kept from before a
    // death are stale.
    EXPECT_NE(second, first);
    // The ring points are 20 away and the far one 500, so a limit of 50 tells a near draw from a
    // far one.
    EXPECT_LE(glm::length(second->transform().position() - player->transform().position()), 50.0f);

    hit(mate(2), botShot(*enemy(1), 150));
    engine.runFor(1.6);
    eng::GameObject* mateBack = mate(2);
    ASSERT_NE(mateBack, nullptr);
    EXPECT_LE(glm::length(mateBack->transform().position()), 50.0f);
    // The enemy who died and came back is counted once: the total is four again, not five.
    EXPECT_EQ(CountManager::currentEnemies, 4);
}

TEST_F(Match, SpawnDrawEndsWithOnePointNearOrNone) {
    build();
    engine.runFrames(1);
    // Only point 0 is near: the draw cannot find another, and still ends.
    for (int i = 1; i < 6; ++i) tdm->spawnPoints[static_cast<std::size_t>(i)]->transform().setPosition(glm::vec3(900.0f));
    // Forbids the only near point. The draw must give up on nearness and return another index,
    // where waiting for a second near point would loop forever.
    tdm->lastEnemyIndex = 0;
    const int p = tdm->chooseSpawnPoint();
    EXPECT_NE(p, 0);
    EXPECT_GE(p, 0);
    // No point has index 200, so nothing is excluded and only the near point qualifies. Getting 0
    // twenty times running also shows that the call does not store its result in lastEnemyIndex,
    // or the second draw would have to avoid 0.
    tdm->lastEnemyIndex = 200;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(tdm->chooseSpawnPoint(), 0);
    // With a single point there is no alternative, so repeating the last one is allowed. With an
    // empty list the answer is -1, which a caller must check before indexing.
    tdm->spawnPoints.resize(1);
    tdm->lastEnemyIndex = 0;
    EXPECT_EQ(tdm->chooseSpawnPoint(), 0);
    tdm->spawnPoints.clear();
    EXPECT_EQ(tdm->chooseSpawnPoint(), -1);
}

TEST_F(Match, PlayerRespawnsAfterTheCountdownIsUntouchableAWhileAndCanBeKilledAgain) {
    build();
    startMatch();
    player->applyDamage(botShot(*enemy(0), 150));
    EXPECT_TRUE(player->dead);
    EXPECT_TRUE(panelShown(TDMManager::RespawnPanel));
    EXPECT_FALSE(gameplay->activeSelf());
    // The countdown starts at 3. The player is still dead after 2.9 seconds and back after 3.1.
    EXPECT_EQ(tdm->respawnCounterText->text(), "3");
    engine.runFor(2.9);
    EXPECT_TRUE(player->dead);
    engine.runFor(0.2);
    EXPECT_FALSE(player->dead);
    EXPECT_FALSE(panelShown(TDMManager::RespawnPanel));
    EXPECT_TRUE(gameplay->activeSelf());
    // This mark stops one death from being scored twice. If it stayed set after the respawn, the
    // later kill would not count.
    EXPECT_FALSE(tdm->playerCountedDead());
    // Untouchable for fifteen seconds after coming back, through the refill's own end.
    engine.runFor(2.0);
    EXPECT_TRUE(player->invulnerable);
    // Lands about two seconds after the respawn: the player lives and the enemy score stays at 1.
    player->applyDamage(botShot(*enemy(1), 150));
    EXPECT_FALSE(player->dead);
    EXPECT_EQ(tdm->EnemyTeamKills, 1);
    // About 15.6 seconds have now passed since the respawn, just over the fifteen of protection.
    engine.runFor(13.5);
    EXPECT_FALSE(player->invulnerable);
    player->applyDamage(botShot(*enemy(1), 150));
    EXPECT_EQ(tdm->EnemyTeamKills, 2) << "the counted-dead mark cleared on respawn";
    // Enemy 1 shot twice but has one kill, because the shot at the protected player earned
    // nothing.
    EXPECT_EQ(theirs(1).kills, 1);
}

TEST_F(Match, HealthBarsFollowHealthWithTheirThresholds) {
    build();
    startMatch();
    eng::ui::Image& mateBar = *tdm->teammatesHealthSlide[0];
    EXPECT_EQ(mateBar.color(), TDMManager::kGreen);
    struct Step { float damage; float fill; glm::vec4 colour; };
    // Damage adds up over the steps: 30, 45, then 70 of 100 leaves 0.7, 0.55 and 0.3. The bot
    // never dies, so the bar follows the same body throughout.
    for (const Step& s : {Step{30, 0.7f, TDMManager::kGreen}, Step{15, 0.55f, TDMManager::kYellow},
                          Step{25, 0.3f, TDMManager::kRed}}) {
        hit(mate(0), botShot(*enemy(0), s.damage));
        EXPECT_NEAR(mateBar.fillAmount(), s.fill, 1e-5f);
        EXPECT_EQ(mateBar.color(), s.colour);
    }
    eng::ui::Image& mine = *tdm->teammatesHealthSlide[3];
    // Tests the edge of the yellow band: after 39 the bar is at 0.61 and still green, and one more
    // point brings it to 0.6, already yellow. A total of 75 leaves 0.25, in red.
    for (const Step& s : {Step{39, 0.61f, TDMManager::kGreen}, Step{1, 0.6f, TDMManager::kYellow},
                          Step{35, 0.25f, TDMManager::kRed}}) {
        player->applyDamage(botShot(*enemy(0), s.damage));
        EXPECT_NEAR(mine.fillAmount(), s.fill, 1e-5f);
        EXPECT_EQ(mine.color(), s.colour);
    }
}

TEST_F(Match, DefeatContinuesByItselfUnlessAButtonWasPressed) {
    build();
    startMatch();
    tdm->EnemyTeamKills = 20;
    tdm->checkTargetStatus();
    engine.runFor(6.0);
    ASSERT_TRUE(panelShown(TDMManager::DefeatResults));
    // Time keeps running after a defeat, and the automatic continue counts on it.
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f);
    // The results come up about 5 s after the decision; the continue 15 s after that.
    engine.runFor(13.0);
    EXPECT_FALSE(ui->TDM_Continue);
    // Before this the clock stood at 19 seconds since the decision, just short of the 20 due; now
    // it is at 21.
    engine.runFor(2.0);
    EXPECT_TRUE(ui->TDM_Continue);
}

TEST_F(Match, VictoryWaitsForAButtonAndRematchCancelsTheAutoContinue) {
    build();
    startMatch();
    tdm->PlayerTeamKills = 20;
    tdm->checkTargetStatus();
    engine.runFor(8.0);
    ASSERT_TRUE(panelShown(TDMManager::VictoryResults));
    // A victory stops game time, and no continue is pending, so even thirty more seconds change
    // nothing.
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_FALSE(tdm->isInvoking("autoMoveToModeSel"));
    engine.runFor(30.0);
    EXPECT_FALSE(ui->TDM_Continue);

    // Called by hand, because a victory does not schedule the continue itself and the rematch
    // needs one to cancel.
    tdm->invokeAutoDecision();
    tdm->TDMRematch();
    EXPECT_FALSE(tdm->isInvoking("autoMoveToModeSel"));
}

TEST_F(Match, ResultButtonsAdBreakFollowsItsSwitch) {
    // The four rows pair each button with both states of the switch. The results depend on the
    // switch alone: rematch and continue must behave alike.
    struct Case {
        bool rematch, orbixOn;
        int orbix, mediation, isAdNumber;
    };
    const Case cases[] = {
        {true, true, 1, 0, 5},
        {true, false, 0, 1, 0},
        {false, true, 1, 0, 5},
        {false, false, 0, 1, 0},
    };
    build();
    engine.runFrames(1);
    for (const Case& c : cases) {
        // All rows share one match, so the counters start again at zero for each. The stored
        // number starts at -1, which neither outcome writes, so 5 or 0 afterwards proves that it
        // was set.
        Ads_Manager::reset();
        engine.prefs().setInt(keys::IsAdNumber, -1);
        RemoteConfig::setIsAdsnumber(engine.prefs(), 5);
        RemoteConfig::setShowOrbixonadbrake(engine.prefs(), c.orbixOn);
        if (c.rematch)
            tdm->TDMRematch();
        else
            tdm->TDMContinue();
        EXPECT_EQ(Ads_Manager::orbixInterstitials, c.orbix) << c.rematch << c.orbixOn;
        EXPECT_EQ(Ads_Manager::mediationInterstitials, c.mediation) << c.rematch << c.orbixOn;
        EXPECT_EQ(engine.prefs().getInt(keys::IsAdNumber), c.isAdNumber) << c.rematch << c.orbixOn;
    }
}

TEST_F(Match, RandomRematchesNeverReplayTheSameMap) {
    build();
    engine.runFrames(1);
    LevelAndModeHandler::random_Mode = true;
    // The choice is random, so one pass proves little. Forty in a row, each starting from the mode
    // the last one chose, make a repeat or a value outside 4 to 7 likely to show.
    for (int i = 0; i < 40; ++i) {
        const int before = LevelAndModeHandler::currentMode;
        tdm->TDMRematch();
        EXPECT_NE(LevelAndModeHandler::currentMode, before);
        EXPECT_GE(LevelAndModeHandler::currentMode, 4);
        EXPECT_LE(LevelAndModeHandler::currentMode, 7);
    }
}

TEST_F(Match, MatchMakingFillsBothTeams) {
    engine.prefs().setString(keys::PlayerName, "ace");
    build();
    engine.runFrames(6);
    // The player's record takes the stored name in capitals and the pool's first avatar, but its
    // object keeps the name "Me"; bot objects are renamed.
    EXPECT_EQ(ours(3).myName, "ACE");
    EXPECT_EQ(ours(3).gameObject().name(), "Me");
    EXPECT_EQ(ours(3).avatar, "alpha");
    EXPECT_EQ(tdm->matchMakingPlayerTexts[3]->text(), "ACE");
    // A set drops duplicates, so three entries at the end mean that no two teammates share a name.
    std::set<std::string> names;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ours(i).gameObject().name(), ours(i).myName);
        // A teammate is named after the avatar drawn, so distinct names also mean distinct
        // avatars.
        EXPECT_EQ(ours(i).myName, ours(i).avatar);
        EXPECT_NE(ours(i).myName, "foxtrot") << "the pool's last sprite is never drawn";
        names.insert(ours(i).myName);
    }
    EXPECT_EQ(names.size(), 3u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(theirs(i).myName.empty());
        // Enemy objects carry the name in capitals while the record keeps its own spelling;
        // teammates' objects match their record exactly.
        EXPECT_EQ(theirs(i).gameObject().name(), eng::toUpper(theirs(i).myName));
    }
}

// Pools too short to give three teammates a sprite each by the normal draw, which must still end
// and leave no name empty.
class SmallPool : public Match, public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(SmallPool, MatchMakingStillFillsTheTeams) {
    build(false, GetParam());
    engine.runFrames(6);
    std::set<std::string> names;
    for (int i = 0; i < 3; ++i) names.insert(ours(i).myName);
    for (int i = 0; i < 4; ++i) names.insert(theirs(i).myName);
    EXPECT_EQ(names.count(""), 0u);
    EXPECT_EQ(ours(3).gameObject().name(), "Me");
    tdm->startLevel();
    engine.runFor(4.0);
    // All four enemies and three teammates took the field, so a short pool does not hold up
    // spawning either.
    EXPECT_EQ(tdm->EnemySpawnIndex, 4);
    EXPECT_EQ(tdm->teammateSpawnIndex, 3);
}

INSTANTIATE_TEST_SUITE_P(Pools, SmallPool,
                         ::testing::Values(std::vector<std::string>{},
                                           std::vector<std::string>{"solo"},
                                           std::vector<std::string>{"a", "b", "c"}));

// These helpers are static and need no scene, so this is a plain test without the fixture. Only
// the first character is raised, so "aCE" gives "ACE", and a digit or an empty string passes
// unchanged. Scores are padded to two digits: 7 becomes "07" and 23 stays.
TEST(MatchText, FirstLetterCapAndScores) {
    struct { const char* in; const char* out; } caps[] = {
        {"", ""}, {"a", "A"}, {"ace", "Ace"}, {"aCE", "ACE"}, {"9lives", "9lives"}};
    for (const auto& c : caps) EXPECT_EQ(TDMManager::firstLetterCap(c.in), c.out) << c.in;
    struct { int score; const char* shown; } scores[] = {{0, "00"}, {7, "07"}, {9, "09"}, {10, "10"}, {23, "23"}};
    for (const auto& s : scores) EXPECT_EQ(TDMManager::scoreText(s.score), s.shown);
}

}  // namespace
