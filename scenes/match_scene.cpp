#include "scenes/match_scene.h"

#include <string>

#include "deathmatch/CountdownTimer.h"
#include "deathmatch/NamesManager.h"
#include "deathmatch/DisplayTeamsData.h"
#include "deathmatch/MVP_Info_Display.h"
#include "deathmatch/TDMManager.h"
#include "deathmatch/TDMStanding.h"
#include "deathmatch/matchMakingSounds.h"
#include "deathmatch/playRandomVoiceOvers.h"
#include "deathmatch/setArmsInvincibleState.h"
#include "deathmatch/TDMPlayerInfo.h"
#include "mission/SpawnManager.h"
#include "platform/engine/anim/renderer.h"
#include "platform/engine/anim/timeline.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/kits/fps/fps_player.h"
#include "platform/kits/soldier/soldier_ai.h"
#include "platform/kits/soldier/soldier_template.h"
#include "scenes/match_ui.h"
#include "scenes/mission_scene.h"
#include "scenes/tables/soldier_tables.h"
#include "scenes/ui_builder.h"

namespace scenes {

namespace {

// The match-making screen's animation.
constexpr float kMatchMakingSeconds = 4.0f;

// A bot of either side, with its name over its head; a rival carries the aim-assist points.
// The controller sets the team and the link to its record.
eng::Template botTemplate(bool rival) {
    return {"Bot", [rival](eng::Engine& e) -> eng::GameObject& {
                eng::GameObject& body = kit::buildSoldier(e, matchSoldier());
                if (rival) addAimAssist(e, body);
                e.create("Name", body).addComponent<eng::ui::Text>();
                return body;
            }};
}

// One kill-feed line: row / {icon, killer, victim}.
eng::Template feedLine() {
    return {"Line", [](eng::Engine& e) -> eng::GameObject& {
                eng::GameObject& line = e.create("Line");
                eng::GameObject& row = e.create("Row", line);
                e.create("Icon", row).addComponent<eng::ui::Image>("kill_icon");
                e.create("Killer", row).addComponent<eng::ui::Text>();
                e.create("Victim", row).addComponent<eng::ui::Text>();
                return line;
            }};
}

// Where the match stands, as the results views read it.
TDMStanding standingNow() {
    const TDMManager* m = TDMManager::Instance.get();
    return m ? TDMStanding{m->PlayerTeamRankingList, m->EnemyTeamRankingList, m->PlayerTeamKills}
             : TDMStanding{};
}

// The results' table: a row for each of the eight, the team totals.
void buildScoreboard(eng::Engine& e, eng::GameObject& results) {
    auto& board = results.addComponent<DisplayTeamsData>();
    board.youBase = "row_you";
    board.redTeamTotalKills = label(e, results, "OursTotal");
    board.blueTeamTotalKills = label(e, results, "TheirsTotal");
    for (std::size_t i = 0; i < 4; ++i) {
        auto& ours = e.create("Ours" + std::to_string(i), results);
        board.redTeamBases[i] = ours.addComponent<eng::ui::Image>("row_base");
        board.redTeamNames[i] = label(e, ours, "Name");
        board.redTeamKills[i] = label(e, ours, "Kills");
        board.redTeamDamage[i] = label(e, ours, "Damage");
        board.redTeamScores[i] = label(e, ours, "Score");
        auto& theirs = e.create("Theirs" + std::to_string(i), results);
        board.blueTeamNames[i] = label(e, theirs, "Name");
        board.blueTeamKills[i] = label(e, theirs, "Kills");
        board.blueTeamDamage[i] = label(e, theirs, "Damage");
        board.blueTeamScores[i] = label(e, theirs, "Score");
    }
    board.standing = standingNow;
}

// The most valuable player and the team's portraits.
void buildMostValuable(eng::Engine& e, eng::GameObject& results) {
    auto& mvpObject = e.create("MostValuable", results);
    auto& mvp = mvpObject.addComponent<MVP_Info_Display>();
    for (std::size_t i = 0; i < 4; ++i) mvp.MVP_Team_Names[i] = label(e, mvpObject, "Name" + std::to_string(i));
    mvp.MVP_Kills = label(e, mvpObject, "Kills");
    for (std::size_t i = 0; i < 3; ++i)
        mvp.teammatesImgs[i] = e.create("Mate" + std::to_string(i), mvpObject).addComponent<eng::ui::Image>();
    mvp.standing = standingNow;
}

// Every shot a bot fires may set a voice off.
eng::Template withVoices(eng::Template bot) {
    return {bot.name, [bot](eng::Engine& en) -> eng::GameObject& {
                eng::GameObject& body = bot.build(en);
                if (auto* ai = body.getComponent<kit::SoldierAI>())
                    ai->onShot.connect(body, [](kit::SoldierAI&, const kit::Shot&) {
                        if (auto* v = playRandomVoiceOvers::instance.get()) v->playRandomVoices();
                    });
                return body;
            }};
}

}  // namespace

void buildMatch(eng::Engine& e, const MatchParts& parts) {
    eng::GameObject& canvas = *parts.canvas;
    auto& tdm = parts.controller->addComponent<TDMManager>();
    tdm.player = *parts.player;
    tdm.Teammate_template = botTemplate(false);
    tdm.Enemy_template = botTemplate(true);

    // Panels by index: 2 and 3 the results, 4 and 5 the banners, 6 the respawn count, 7 the
    // count-in; 0 and 1 hold the match-making screen and the scoreboard.
    auto& match = e.create("Match", canvas);
    for (int i = 0; i < static_cast<int>(ui::MatchPanels.size()); ++i)
        tdm.Panels.emplace_back(panel(e, match, ui::leafOf(ui::MatchPanels[static_cast<std::size_t>(i)]), false));
    for (int results : {TDMManager::VictoryResults, TDMManager::DefeatResults}) {
        eng::GameObject& p = *tdm.Panels[static_cast<std::size_t>(results)];
        button(e, p, ui::leafOf(ui::MatchRematch), tdm, "TDMRematch");
        button(e, p, ui::leafOf(ui::MatchContinue), tdm, "TDMContinue");
        button(e, p, ui::leafOf(ui::MatchArmoury), tdm, "TDMArmoury");
    }
    tdm.respawnCounterText = label(e, *tdm.Panels[TDMManager::RespawnPanel], "Count");
    tdm.startingGameTimer = label(e, *tdm.Panels[TDMManager::StartPanel], "Count");
    eng::GameObject& makingPanel = *tdm.Panels[0];
    for (int i = 0; i < 4; ++i) {
        tdm.matchMakingPlayerTexts.emplace_back(label(e, makingPanel, "Ally" + std::to_string(i)));
        tdm.matchMakingEnemyTexts.emplace_back(label(e, makingPanel, "Rival" + std::to_string(i)));
        tdm.matchMakingPlayerAvatars.emplace_back(
            e.create("AllyAvatar" + std::to_string(i), makingPanel).addComponent<eng::ui::Image>());
        tdm.matchMakingEnemyAvatars.emplace_back(
            e.create("RivalAvatar" + std::to_string(i), makingPanel).addComponent<eng::ui::Image>());
    }
    // A portrait's name is its bot's name: the pools are the names of "bot_names", half a side.
    NamesManager::ensureLoaded(e);
    const auto& names = NamesManager::botnames;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!names[i].empty()) (i % 2 ? tdm.enemyAvatarList : tdm.playerAvatarList).push_back(names[i]);

    // The in-match HUD: scores, the team's names and bars, the streak, the kill feed.
    eng::GameObject& controls = *parts.controls;
    tdm.gameplayObjects = {eng::Ref<eng::GameObject>(controls)};
    auto& scores = e.create("Scores", controls);
    tdm.playerTeamKillsText = label(e, scores, "Ours", "00");
    tdm.EnemyTeamKillsText = label(e, scores, "Theirs", "00");
    auto& team = e.create("Team", controls);
    for (int i = 0; i < 4; ++i) {
        auto& slot = e.create("Mate" + std::to_string(i), team);
        tdm.teammatesGameplayNames.emplace_back(label(e, slot, "Name"));
        tdm.teammatesHealthSlide.emplace_back(e.create("Bar", slot).addComponent<eng::ui::Image>("team_bar"));
    }
    auto& streak = panel(e, controls, "Streak", false);
    label(e, streak, "Count");
    tdm.StreakObject = streak;
    auto& medal = panel(e, controls, "StreakMedal", false);
    label(e, medal, "Value");
    tdm.StreakMedalObj = medal;
    tdm.whwElement = feedLine();
    tdm.whwGrid = e.create("KillFeedGrid", controls);
    tdm.ObjectiveKillsObj = e.create("KillTarget", controls);
    label(e, *tdm.ObjectiveKillsObj, "Target", std::to_string(TDMManager::kKillTarget));
    // Beside the controls, not under them: hiding the controls at a death would stop its count.
    tdm.timerObject = panel(e, match, "Clock", false);
    tdm.timerObject->addComponent<eng::ui::Text>("05:00");

    // The eight records; the human player's is named "Me".
    auto& records = e.create("Records");
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 4; ++i) {
            const bool me = side == 0 && i == TDMManager::kPlayerSlot;
            auto& r = e.create(me ? "Me" : (side == 0 ? "Ally" : "Rival") + std::to_string(i), records);
            auto& record = r.addComponent<TDMPlayerInfo>();
            record.index = i;
            (side == 0 ? tdm.playerTeamInfoList : tdm.EnemyTeamInfoList).emplace_back(record);
        }

    // The bots come in at the map's points of both sides.
    if (parts.spawner) tdm.spawnPoints = parts.spawner->spawnPoints;

    // The match-making screen opens the scene; its animation's end starts the match.
    eng::GameObject& screen = *tdm.Panels[0];
    screen.setActive(true);
    auto& making = screen.addComponent<matchMakingSounds>();
    making.matchMakingParent = screen;
    making.onEndMatchMaking.connect(tdm, [self = eng::Ref<TDMManager>(tdm)] {
        if (self) self->startLevel();
    });
    auto& animation = screen.addComponent<eng::Timeline>();
    eng::Clip clip{"MatchMaking", kMatchMakingSeconds, false, {}, {}};
    clip.events.push_back({0.5f, "playWooshSound", {}});
    clip.events.push_back({kMatchMakingSeconds - 0.5f, "playTransitionSound", {}});
    clip.events.push_back({kMatchMakingSeconds, "endMatchMaking", {}});
    animation.addClip(std::move(clip));
    animation.setPlayOnEnable("MatchMaking");

    // The timed variant's clock decides the match when it runs out.
    auto& clock = tdm.timerObject->addComponent<CountdownTimer>();
    clock.onTimerEnded.connect(tdm, [self = eng::Ref<TDMManager>(tdm)] {
        if (self) self->checkTargetStatus();
    });

    // Both results panels carry the scoreboard, which pays the player's row, and the most
    // valuable player's view.
    for (int results : {TDMManager::VictoryResults, TDMManager::DefeatResults}) {
        eng::GameObject& p = *tdm.Panels[static_cast<std::size_t>(results)];
        buildScoreboard(e, p);
        buildMostValuable(e, p);
    }

    // The player's arms show the invincible look through the fifteen seconds after a respawn.
    eng::GameObject* hands = e.find("Player/MainCamera/Hands", true);
    if (auto* renderer = hands ? hands->getComponent<eng::Renderer>() : nullptr) {
        auto& arms = hands->addComponent<setArmsInvincibleState>();
        arms.fPSPlayer = *parts.player;
        arms.invincibleMaterial = eng::Material("arms_invincible");
        arms.invincibleHands = eng::Material("hands_invincible");
        arms.invincibleSleeve = eng::Material("sleeve_invincible");
        arms.normalMaterial = eng::Material("arms");
        arms.normalHands = eng::Material("hands");
        arms.normalSleeve = eng::Material("sleeve");
        arms.skinnedMesh = {eng::Ref<eng::Renderer>(*renderer)};
    }

    // The battle voice-overs, at most one every one to five seconds of a fire fight.
    auto& voices = parts.controller->addComponent<playRandomVoiceOvers>();
    voices.voiceOverSource = parts.controller->addComponent<eng::AudioSource>("battle_voice");
    voices.audioClipArray = {"voice_cover_me", "voice_enemy_spotted", "voice_move_up",
                             "voice_reloading", "voice_taking_fire"};
    for (eng::Template* side : {&tdm.Teammate_template, &tdm.Enemy_template})
        *side = withVoices(*side);
}

}  // namespace scenes
