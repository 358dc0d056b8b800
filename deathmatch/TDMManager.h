/*
 * Keeps a team match's state in one component: participant records, the bodies fighting for them,
 * two team scores and the screens around them. Hits, kills and deaths come in through private
 * handlers taking the kit's damage data. Tallies such as kills and damage sit in TDMPlayerInfo
 * records rather than in bodies, so a bot that dies can come back as a new body for the same
 * record. Steps that take time are routines; the rest are plain calls. The match starts once the
 * match-making screen signals its end.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/template.h"
#include "platform/kits/damage.h"

namespace eng {
// Names are enough here because these types are held through Ref, pointers or references; a source
// file that uses their members needs the full headers.
class GameObject;
class Transform;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace eng
namespace kit {
class FPSPlayer;
class SoldierHealth;
}  // namespace kit
class TDMPlayerInfo;
class TdmInfoContainer;

// Runs one four-against-four match: match-making, count-in, bots in and out, the two scores,
// streaks, the kill feed, the decision and the way out to the results.
class TDMManager : public eng::Component {
public:
    static constexpr int kKillTarget = 20;
    static constexpr float kSpawnRadius = 50.0f;
    static constexpr float kReentryDelay = 1.5f;
    static constexpr float kFeedLineLife = 2.32f;
    static constexpr int kFeedLines = 3;
    static constexpr int kStreakMedalFrom = 3;
    static constexpr float kAutoContinue = 15.0f;
    // Random draws before the nearest other point is taken.
    static constexpr int kSpawnDraws = 32;
    // With four a side the positions run 0 to 3, so this is the last one.
    static constexpr int kPlayerSlot = 3;

    // Positions in Panels, unscoped so that they pass as the int which panel() and showPanel()
    // take. The order of Panels has to match, and StartPanel = 7 needs at least eight entries.
    // Results and banners come in victory and defeat pairs, 2 with 3 and 4 with 5.
    enum PanelIndex {
        VictoryResults = 2,
        DefeatResults = 3,
        VictoryBanner = 4,
        DefeatBanner = 5,
        RespawnPanel = 6,
        StartPanel = 7
    };

    // Shared by the whole program and so longer-lived than any scene. A Ref reads absent once its
    // object is gone, so test it before use.
    static inline eng::Ref<TDMManager> Instance;
    eng::Template Teammate_template;
    std::vector<std::string> Teammates_materials;
    eng::Ref<eng::GameObject> timerObject;
    eng::Ref<eng::GameObject> ObjectiveKillsObj;
    eng::Template Enemy_template;
    std::vector<eng::Ref<eng::GameObject>> Panels;
    std::vector<eng::Ref<eng::GameObject>> gameplayObjects;
    eng::Ref<eng::GameObject> damageDirectionParent;
    eng::Template whwElement;
    eng::Ref<eng::GameObject> whwGrid;
    std::vector<std::string> startingGameSounds;
    std::vector<eng::Ref<TDMPlayerInfo>> playerTeamInfoList;
    std::vector<eng::Ref<TDMPlayerInfo>> EnemyTeamInfoList;
    // Kept apart from the info lists, so sorting by damage leaves their order alone.
    std::vector<eng::Ref<TDMPlayerInfo>> PlayerTeamRankingList;
    std::vector<eng::Ref<TDMPlayerInfo>> EnemyTeamRankingList;
    std::vector<eng::Ref<eng::GameObject>> Teammates;
    std::vector<eng::Ref<eng::GameObject>> TDM_Enemies;
    std::vector<std::string> playerAvatarList;
    std::vector<std::string> enemyAvatarList;
    std::vector<eng::Ref<eng::ui::Image>> matchMakingPlayerAvatars;
    std::vector<eng::Ref<eng::ui::Image>> matchMakingEnemyAvatars;
    std::vector<std::string> tempPlayerAvatarList;
    std::vector<std::string> tempEnemyAvatarList;
    std::vector<eng::Ref<eng::ui::Text>> teammatesGameplayNames;
    std::vector<eng::Ref<eng::ui::Image>> teammatesHealthSlide;
    std::vector<eng::Ref<eng::ui::Text>> matchMakingPlayerTexts;
    std::vector<eng::Ref<eng::ui::Text>> matchMakingEnemyTexts;
    eng::Ref<eng::ui::Text> playerTeamKillsText;
    eng::Ref<eng::ui::Text> EnemyTeamKillsText;
    eng::Ref<eng::ui::Text> respawnCounterText;
    eng::Ref<eng::ui::Text> startingGameTimer;
    // chooseSpawnPoint() gives -1 when this is empty, so check its result before using it as an
    // index.
    std::vector<eng::Ref<eng::GameObject>> spawnPoints;
    eng::Ref<eng::GameObject> StreakObject;
    eng::Ref<eng::GameObject> StreakMedalObj;
    std::int32_t lastEnemyIndex = 200;
    std::int32_t EnemySpawnIndex = 0;
    std::int32_t teammateSpawnIndex = 0;
    std::int32_t streakNumber = 0;
    eng::RoutineHandle playerRespawnRoutine;
    eng::RoutineHandle invincible_;  // the 15 s after a respawn
    std::int32_t EnemyTeamKills = 0;
    std::int32_t PlayerTeamKills = 0;
    bool GameCompleted = false;
    bool grenadeDamage = false;
    // The human player; the spawn manager's player when unset.
    eng::Ref<kit::FPSPlayer> player;

    // Only declared here; the values need one definition in a source file.
    static const glm::vec4 kGreen;
    static const glm::vec4 kWhite;
    static const glm::vec4 kYellow;
    static const glm::vec4 kRed;

    void matchMakingScreen();
    void startLevel();
    void enableDisableGameplay(bool status);
    void initialTeammatesSpawner();
    void initialEnemiesSpawner();
    void spawn(int EnemiesToSpawn);
    // The record comes as a Ref by value, so the routine keeps its own handle while it waits
    // instead of a reference to a caller's variable that may be gone.
    eng::Routine spawnTeammateOnDeath(eng::Ref<TDMPlayerInfo> tpi);
    eng::Routine spawnEnemyOnDeath(eng::Ref<TDMPlayerInfo> tpi);
    void enemyKilledPlayer(TDMPlayerInfo& tpi);
    void instantiatWhwElement(const TDMPlayerInfo& killer, const TDMPlayerInfo& victom,
                              bool enemyKilled);
    void destroyKillFeeds();
    void updatePlayerTeamKills();
    void updateEnemyTeamKills();
    void checkTargetStatus();
    void CheckStreakFunc();
    eng::Routine targetAchieved(float wait);
    eng::Routine matchFailed();
    eng::Routine respawnDelay();
    void destroyTeammatesAndEnemies();
    // Reorders the caller's own vector, most damage first, the order TDMStanding expects.
    static void getArrangedListByBuiltInSort(std::vector<eng::Ref<TDMPlayerInfo>>& list);
    static std::string firstLetterCap(const std::string& str);
    bool getDamageBoolValue() const { return grenadeDamage; }
    void TDMRematch();
    void TDMContinue();
    void TDMArmoury();  // the results' way to the menu's armoury
    void invokeAutoDecision();
    void autoMoveToModeSel();
    eng::Routine playerInvincibleTimer();
    // The body is empty, so calling it has no effect.
    void TDM_EventLog_MissionComplete() {}
    void TDM_EventLog_MissionFailed() {}

    // Rule 4, bounded: -1 only without any spawn point.
    int chooseSpawnPoint();
    // Two digits at least.
    static std::string scoreText(std::int32_t score);
    // A teammate's bar colour for its fill; false keeps the colour it has.
    static bool teammateBarColour(float fill, glm::vec4& colour);
    // Takes hit points rather than a fill and always gives a colour, unlike teammateBarColour(),
    // which can leave the current one in place.
    static glm::vec4 playerBarColour(float hitPoints);
    bool playerCountedDead() const { return playerCountedDead_; }
    // The record whose object is named "Me". It comes as a pointer, so allow for null.
    TDMPlayerInfo* playerRecord() const;

    static void reset();

protected:
    void awake() override;
    void start() override;

private:
    eng::Routine selectRandomPlayers();
    eng::Routine selectRandomEnemies();
    eng::Routine startingGameDelay();
    eng::Routine activeTeammates();
    eng::Routine streakFunc();
    eng::Routine matchEnd(bool victory, float wait);

    eng::GameObject* panel(int index) const;
    void showPanel(int index, bool shown) const;
    // Go through this rather than reading player directly, since that field may be unset and the
    // spawn manager's player then stands in.
    kit::FPSPlayer* thePlayer() const;
    // The body's TdmInfoContainer reads its record once, in start(), to fill the name label. The
    // record must be linked before then; linked later, the label keeps its old text.
    eng::GameObject& makeBody(const eng::Template& t, kit::Team team, TDMPlayerInfo* tpi);
    void activateBody(eng::GameObject& body) const;
    void decide(bool victory);
    void rankTeams();
    void payAdStep();
    // The pool is a non-const reference, so a draw can change the list passed in; pass a working
    // copy if the full list must survive.
    std::string drawAvatar(std::vector<std::string>& pool);

    // The kit's hooks, in the deathmatch.
    void onBotHit(kit::SoldierHealth& victim, const kit::Damage& hit, bool headShot);
    void onBotKilled(kit::SoldierHealth& victim, const kit::Damage& hit);
    void onPlayerDamaged(const kit::Damage& hit, float hitPoints);
    void onPlayerDeath();
    void onPlayerRespawn();

    // The human player's counterpart of markedDead on a bot's body; other classes can read it
    // through playerCountedDead() but not set it.
    bool playerCountedDead_ = false;
    // Streak value the medal last showed; 0 after a death, so a new streak shows again.
    std::int32_t streakShown_ = 0;
};
