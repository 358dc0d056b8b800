/*
 * Runs a team deathmatch from match-making through spawning and scoring to the results and the way
 * back to the menus. Each fighter has a lasting TDMPlayerInfo record, while bodies come and go; a
 * TdmInfoContainer on each body links it to its record. Health signals drive the scoring: onBotHit
 * credits a shooter, onBotKilled moves the team score and starts the replacement.
 * checkTargetStatus leads to decide, which sets GameCompleted. That flag stops further counting
 * and spawning, so routines test it again after their waits. matchEnd then ranks the teams, clears
 * the field and opens the results.
 */
#include "deathmatch/TDMManager.h"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

#include "ads/Ads_Manager.h"
#include "ads/RemoteConfig.h"
#include "deathmatch/TDMPlayerInfo.h"
#include "deathmatch/setArmsInvincibleState.h"
#include "deathmatch/TdmInfoContainer.h"
#include "menu/SettingsManager.h"
#include "menu/SoundMananger.h"
#include "mission/CountManager.h"
#include "mission/EnableCamera.h"
#include "mission/HeadShotIcon.h"
#include "mission/InGameUIManager.h"
#include "mission/SpawnController.h"
#include "mission/SpawnManager.h"
#include "mission/TDMController.h"
#include "platform/engine/anim/camera.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/nav/nav_agent.h"
#include "platform/engine/random.h"
#include "platform/engine/text.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/kits/fps/fps_player.h"
#include "platform/kits/fps/grenade.h"
#include "platform/kits/fps/player_weapons.h"
#include "platform/kits/hud/hud_marker.h"
#include "platform/kits/soldier/soldier_ai.h"
#include "platform/kits/soldier/soldier_health.h"
#include "state/LevelAndModeHandler.h"
#include "state/PrefKeys.h"

namespace {
constexpr float kCountStep = 1.0f;
constexpr float kMusicDelay = 3.0f;
constexpr float kBotsDelay = 0.5f;
constexpr float kEndDelay = 1.5f;
constexpr float kDefeatBanner = 3.5f;
constexpr float kMedalTime = 1.2f;
constexpr float kCounterGap = 0.2f;
constexpr float kInvincibleSeconds = 15.0f;
// A position in InGameUIManager's panels, a list kept by another class: reordering it there
// changes which panel opens with the results.
constexpr int kResultsEffectsPanel = 8;
// A position in TDMController's maps, with the same dependence on that list's order.
constexpr int kMapToDestroy = 2;

void setActive(const eng::Ref<eng::GameObject>& object, bool active) {
    if (object) object->setActive(active);
}

// An index outside the list or an unset label is skipped, so a scene may wire fewer labels than
// there are fighters.
void setText(const std::vector<eng::Ref<eng::ui::Text>>& texts, int i, const std::string& s) {
    if (i < 0 || i >= static_cast<int>(texts.size())) return;
    if (auto* t = texts[static_cast<std::size_t>(i)].get()) t->setText(s);
}

void setSprite(const std::vector<eng::Ref<eng::ui::Image>>& images, int i, const std::string& s) {
    if (i < 0 || i >= static_cast<int>(images.size())) return;
    if (auto* image = images[static_cast<std::size_t>(i)].get()) image->setSprite(s);
}

eng::ui::Image* bar(const std::vector<eng::Ref<eng::ui::Image>>& bars, int i) {
    if (i < 0 || i >= static_cast<int>(bars.size())) return nullptr;
    return bars[static_cast<std::size_t>(i)].get();
}

// The index is signed and checked at both ends because it can come from a record's
// lastBulletFromIndex, which need not name a slot in this list.
TDMPlayerInfo* at(const std::vector<eng::Ref<TDMPlayerInfo>>& list, int i) {
    if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(i)].get();
}

TdmInfoContainer* linkOf(const eng::GameObject* body) {
    return body ? body->getComponent<TdmInfoContainer>() : nullptr;
}

// The record of the bot whose bullet (or blast) this is; null for the human player's hits.
TDMPlayerInfo* shooterOf(const kit::Damage& hit) {
    const TdmInfoContainer* link = linkOf(hit.source.get());
    return link ? link->tpi.get() : nullptr;
}

// The kill handlers skip checkTargetStatus in this mode, so a timed match is not decided by a
// kill.
bool timed() { return LevelAndModeHandler::TimerMode; }
}  // namespace

const glm::vec4 TDMManager::kGreen{0.0f, 1.0f, 0.0f, 1.0f};
const glm::vec4 TDMManager::kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 TDMManager::kYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
const glm::vec4 TDMManager::kRed{1.0f, 0.0f, 0.0f, 1.0f};

// ---------------------------------------------------------------- creation and match-making

void TDMManager::awake() {
    Instance = *this;
    operation("startLevel", [this] { startLevel(); });
    operation("TDMRematch", [this] { TDMRematch(); });
    operation("TDMContinue", [this] { TDMContinue(); });
    operation("TDMArmoury", [this] { TDMArmoury(); });
    // invokeAutoDecision and payAdStep use this same string to schedule and cancel the move, so a
    // new name has to be changed in all three places.
    operation("autoMoveToModeSel", [this] { autoMoveToModeSel(); });
    matchMakingScreen();
}

// Hooks up the player's signals once. A player who cannot be found yet gets no listeners here, so
// the player or the spawner's reference must be in place by now.
void TDMManager::start() {
    if (kit::FPSPlayer* p = thePlayer()) {
        p->onDamaged.connect(gameObject(), [this](const kit::Damage& hit, float hp) {
            onPlayerDamaged(hit, hp);
        });
        p->onDeath.connect(gameObject(), [this] { onPlayerDeath(); });
        if (auto* weapons = p->gameObject().getComponent<kit::PlayerWeapons>())
            weapons->onGrenadeThrown.connect(gameObject(), [this](kit::Grenade& grenade) {
                // Each grenade needs its own listener, since it is a new object per throw. The
                // extra streak check is harmless: streakShown_ filters out a value already shown.
                grenade.onExploded.connect(gameObject(),
                                           [this](kit::Grenade&, const auto&) { CheckStreakFunc(); });
            });
    }
    if (auto* spawner = SpawnManager::sharedInstance.get())
        spawner->onRespawn.connect(gameObject(), [this] { onPlayerRespawn(); });
}

void TDMManager::matchMakingScreen() {
    // Working copies, because drawAvatar removes what it draws; the lists set in the scene stay
    // whole. Each team has its own pool, so the two routines do not compete for sprites.
    tempPlayerAvatarList = playerAvatarList;
    tempEnemyAvatarList = enemyAvatarList;
    startRoutine(selectRandomPlayers());
    startRoutine(selectRandomEnemies());
}

std::string TDMManager::drawAvatar(std::vector<std::string>& pool) {
    if (pool.empty()) return {};
    // The last sprite is never drawn; a pool too small for that draws from all of it.
    const int size = static_cast<int>(pool.size());
    // The upper bound is exclusive. Three sprites give index 0 or 1; a single one left gives index
    // 0.
    const int k = size > 1 ? engine().random().range(0, size - 1) : 0;
    std::string sprite = pool[static_cast<std::size_t>(k)];
    // Removing the drawn sprite keeps two bots of a team from sharing that entry, and so from
    // sharing the name made from it.
    pool.erase(pool.begin() + k);
    return sprite;
}

namespace {
constexpr std::string_view kGuestName = "Guest";
}  // namespace

eng::Routine TDMManager::selectRandomPlayers() {
    co_await eng::WaitRealtime{0.0};
    // The player is served before the bots and takes the front avatar out of the pool, so that
    // entry cannot go to a teammate as well.
    if (TDMPlayerInfo* me = at(playerTeamInfoList, kPlayerSlot)) {
        // A profile never opened has no name yet; the profile screen would call it "Guest".
        std::string name = engine().prefs().getString(keys::PlayerName);
        if (name.empty()) name = kGuestName;
        me->myName = eng::toUpper(name);
        setText(teammatesGameplayNames, kPlayerSlot, me->myName);
        if (!tempPlayerAvatarList.empty()) {
            me->avatar = tempPlayerAvatarList.front();
            tempPlayerAvatarList.erase(tempPlayerAvatarList.begin());
        }
    }
    for (int i = 0; i < kPlayerSlot; ++i) {
        TDMPlayerInfo* record = at(playerTeamInfoList, i);
        if (!record) continue;
        record->avatar = drawAvatar(tempPlayerAvatarList);
        // An exhausted pool still fills the team.
        record->myName = record->avatar.empty() ? "Bot " + std::to_string(i + 1) : record->avatar;
        setText(teammatesGameplayNames, i, record->myName);
        setText(matchMakingPlayerTexts, i, record->myName);
        setSprite(matchMakingPlayerAvatars, i, record->avatar);
        // The record's object takes the bot's name too. The player's record is left out of this on
        // purpose of lookup: DisplayTeamsData finds it by its object name.
        record->gameObject().setName(record->myName);
    }
    if (const TDMPlayerInfo* me = at(playerTeamInfoList, kPlayerSlot)) {
        setText(matchMakingPlayerTexts, kPlayerSlot, firstLetterCap(me->myName));
        setSprite(matchMakingPlayerAvatars, kPlayerSlot, me->avatar);
    }
}

eng::Routine TDMManager::selectRandomEnemies() {
    for (int i = 0; i < static_cast<int>(EnemyTeamInfoList.size()); ++i) {
        // Waits once per record, so the enemy names appear one after another rather than together.
        // Real time is used, so a stopped game clock does not hold them up.
        co_await eng::WaitRealtime{0.0};
        TDMPlayerInfo* record = at(EnemyTeamInfoList, i);
        if (!record) continue;
        record->avatar = drawAvatar(tempEnemyAvatarList);
        record->myName = record->avatar.empty() ? "Bot " + std::to_string(i + 5) : record->avatar;
        setText(matchMakingEnemyTexts, i, eng::toUpper(record->myName));
        setSprite(matchMakingEnemyAvatars, i, record->avatar);
        record->gameObject().setName(eng::toUpper(record->myName));
    }
}

// Changes the first letter and leaves the rest as it is: "bob" becomes "Bob" and "bOB" becomes
// "BOB". A single letter works too, as substr(1) is then empty.
std::string TDMManager::firstLetterCap(const std::string& str) {
    if (str.empty()) return {};
    return eng::toUpper(str.substr(0, 1)) + str.substr(1);
}

// ---------------------------------------------------------------- start and spawning

void TDMManager::startLevel() {
    showPanel(StartPanel, true);
    startRoutine(startingGameDelay());
    // The player is spawned before the bots because chooseSpawnPoint measures its distances from
    // the player.
    if (auto* spawner = SpawnManager::sharedInstance.get()) spawner->Spawn_Player();
    enableDisableGameplay(false);
    initialTeammatesSpawner();
    initialEnemiesSpawner();
}

eng::Routine TDMManager::startingGameDelay() {
    // Shows 3, 2, 1 and plays the starting sounds at index 2, 1, 0, one second of game time apart.
    for (int i = 3; i >= 1; --i) {
        if (startingGameTimer) startingGameTimer->setText(std::to_string(i));
        if (auto* sound = SoundMananger::instance.get()) sound->playStartingSounds(i - 1);
        co_await eng::WaitSeconds{kCountStep};
    }
    co_await eng::WaitRealtime{0.0};
    enableDisableGameplay(true);
    // The auto-shoot setting is applied after the gameplay objects are back on, the same order as
    // in onPlayerRespawn.
    if (auto* settings = SettingsManager::instance.get()) settings->getAndSetAutoShootBool();
    showPanel(StartPanel, false);
}

void TDMManager::enableDisableGameplay(bool status) {
    for (const auto& object : gameplayObjects) setActive(object, status);
}

// Builds a fighter's body, hooks its health signals to the scoring and links it to its record. The
// record may be null; onBotHit then ignores hits on the body. Activation and placement are left to
// the caller.
eng::GameObject& TDMManager::makeBody(const eng::Template& t, kit::Team team, TDMPlayerInfo* tpi) {
    eng::GameObject& body = engine().instantiate(t);
    if (auto* health = body.getComponent<kit::SoldierHealth>()) {
        health->team = team;
        if (!health->hudMarker)
            if (auto* marker = body.getComponentInChildren<kit::HudMarker>(true))
                health->hudMarker = *marker;
        // Connected per body, since each replacement is a fresh object. A template without
        // SoldierHealth would take no part in the scoring.
        health->onHit.connect(gameObject(), [this](kit::SoldierHealth& h, const kit::Damage& d,
                                                   bool head) { onBotHit(h, d, head); });
        health->onKilled.connect(gameObject(), [this](kit::SoldierHealth& h, const kit::Damage& d) {
            onBotKilled(h, d);
        });
    }
    TdmInfoContainer* link = body.getComponent<TdmInfoContainer>();
    // Adding the link when the template has none means a body from here has one for certain; the
    // spawners rely on that and call setRadar without a null check.
    if (!link) link = &body.addComponent<TdmInfoContainer>();
    // The body refers to the shared record, so kills and damage carry on from one body to the
    // next.
    if (tpi) link->tpi = *tpi;
    if (team == kit::Team::Player && tpi)
        if (auto* b = bar(teammatesHealthSlide, tpi->index)) b->setColor(kGreen);
    return body;
}

// Callers set the position first, so the navigation agent is switched on where the body is meant
// to stand.
void TDMManager::activateBody(eng::GameObject& body) const {
    body.setActive(true);
    if (auto* agent = body.getComponent<eng::NavAgent>()) agent->setEnabled(true);
}

void TDMManager::initialTeammatesSpawner() {
    for (int i = 0; i < kPlayerSlot; ++i) {
        TDMPlayerInfo* tpi = at(playerTeamInfoList, i);
        eng::GameObject& body = makeBody(Teammate_template, kit::Team::Player, tpi);
        const int point = chooseSpawnPoint();
        if (point >= 0) {
            const eng::Transform& t = spawnPoints[static_cast<std::size_t>(point)]->transform();
            body.transform().setPosition(t.position());
            body.transform().setRotation(t.rotation());
            // Remembering the point keeps the next draw off it, so two bodies in a row do not land
            // on the same spot while another point is available.
            lastEnemyIndex = point;
        }
        body.getComponent<TdmInfoContainer>()->setRadar(i);
        // Stays hidden until activeTeammates wakes it after the countdown.
        body.setActive(false);
        Teammates.emplace_back(body);
    }
    startRoutine(activeTeammates());
}

void TDMManager::initialEnemiesSpawner() {
    for (int i = 0; i < 4; ++i) {
        eng::GameObject& body = makeBody(Enemy_template, kit::Team::Enemy, at(EnemyTeamInfoList, i));
        // Enemies get no position yet: spawn picks one when it wakes them.
        body.setActive(false);
        TDM_Enemies.emplace_back(body);
        // Counted on creation, before the body is visible. onBotKilled takes one off and
        // spawnEnemyOnDeath adds one for the replacement.
        ++CountManager::currentEnemies;
    }
}

eng::Routine TDMManager::activeTeammates() {
    // Three seconds of game time, the length of the 3, 2, 1 countdown; the bots follow half a
    // second later, at 3.5 seconds.
    co_await eng::WaitSeconds{kMusicDelay};
    if (auto* sound = SoundMananger::instance.get())
        if (sound->musicSource) sound->musicSource->play();
    if (timed()) {
        // The clock runs from when its object is first shown, so showing it here starts a timed
        // match after the countdown.
        setActive(timerObject, true);
        // A timed match has no kill target, so the objective's image and first child are hidden
        // while the object itself stays active.
        if (ObjectiveKillsObj) {
            if (auto* image = ObjectiveKillsObj->getComponent<eng::ui::Image>())
                image->setEnabled(false);
            if (eng::Transform* first = ObjectiveKillsObj->transform().child(0))
                first->gameObject().setActive(false);
        }
        engine().log().line("obj kills disabled");
    }
    co_await eng::WaitSeconds{kBotsDelay};
    // The match may have ended during the waits; bodies woken now would walk into the results.
    if (GameCompleted) co_return;
    spawn(4);
    for (int n = 0; n < kPlayerSlot; ++n) {
        if (teammateSpawnIndex >= static_cast<int>(Teammates.size())) break;
        if (auto* body = Teammates[static_cast<std::size_t>(teammateSpawnIndex)].get())
            activateBody(*body);
        ++teammateSpawnIndex;
    }
}

// Wakes the next bodies in TDM_Enemies. The list grows at the end and the index moves forward: the
// opening four leave it at 4, the first death appends a body at position 4, and spawn(1) wakes
// that one.
void TDMManager::spawn(int EnemiesToSpawn) {
    for (int n = 0; n < EnemiesToSpawn; ++n) {
        if (EnemySpawnIndex >= static_cast<int>(TDM_Enemies.size())) return;
        eng::GameObject* body = TDM_Enemies[static_cast<std::size_t>(EnemySpawnIndex)].get();
        const int point = chooseSpawnPoint();
        if (body && point >= 0) {
            const eng::Transform& t = spawnPoints[static_cast<std::size_t>(point)]->transform();
            body->transform().setPosition(t.position());
            body->transform().setRotation(t.rotation());
            lastEnemyIndex = point;
        }
        if (body) activateBody(*body);
        // Moves on even when the body is gone, so one lost body cannot block those behind it.
        ++EnemySpawnIndex;
    }
}

// Picks a point near the player that differs from the last one used, first by random draws and
// then by search. The result is -1 when no point is set; otherwise it names a point that exists,
// so callers need not check the reference right after the call.
int TDMManager::chooseSpawnPoint() {
    const int count = static_cast<int>(spawnPoints.size());
    if (count == 0) return -1;
    // Without a player or a tagged object, distances are measured from the world's origin.
    glm::vec3 from(0.0f);
    if (const kit::FPSPlayer* p = thePlayer())
        from = p->transform().position();
    else if (const eng::GameObject* tagged = engine().findWithTag("Player"))
        from = tagged->transform().position();
    // A missing point counts as infinitely far, which fails both the radius test and the
    // nearest-point test.
    const auto distance = [&](int i) {
        const eng::GameObject* p = spawnPoints[static_cast<std::size_t>(i)].get();
        return p ? glm::distance(p->transform().position(), from)
                 : std::numeric_limits<float>::infinity();
    };
    // The number of draws is capped because there may be no point that qualifies, and the loop
    // would then not end.
    for (int draw = 0; draw < kSpawnDraws; ++draw) {
        const int i = engine().random().range(0, count);
        if (i != lastEnemyIndex && distance(i) <= kSpawnRadius) return i;
    }
    // Too few points near the player: the nearest other one, else whatever there is.
    int best = -1;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (int i = 0; i < count; ++i) {
        const float d = distance(i);
        if (i != lastEnemyIndex && d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    if (best >= 0) return best;
    // Reached when the last used point is the sole one left: using it again is better than having
    // no place at all.
    for (int i = 0; i < count; ++i)
        if (spawnPoints[static_cast<std::size_t>(i)]) return i;
    return -1;
}

// ---------------------------------------------------------------- kills and damage

void TDMManager::onBotHit(kit::SoldierHealth& victim, const kit::Damage& hit, bool headShot) {
    // The link and record belong to the victim; the shooter's record is looked up separately from
    // the hit's source.
    TdmInfoContainer* link = linkOf(&victim.gameObject());
    TDMPlayerInfo* record = link ? link->tpi.get() : nullptr;
    if (!link || !record) return;
    // Hit points are read after the hit has been taken off, so zero or less means this hit killed.
    const bool killing = victim.hitPoints <= 0.0f;
    if (victim.team == kit::Team::Player)
        if (auto* b = bar(teammatesHealthSlide, record->index)) {
            // The test on the maximum avoids a division by zero; such a body shows an empty bar.
            const float fill = victim.maxHitPoints > 0.0f ? victim.hitPoints / victim.maxHitPoints : 0.0f;
            b->setFillAmount(fill);
            glm::vec4 colour;
            if (teammateBarColour(b->fillAmount(), colour)) b->setColor(colour);
        }
    // Comes after the bar update, so health bars still follow hits that land once the match is
    // decided, while records stay as they are.
    if (GameCompleted) return;
    if (TDMPlayerInfo* shooter = shooterOf(hit)) {
        if (!killing) {
            record->damage += hit.amount;
        } else if (!link->markedDead) {
            ++shooter->kills;
            record->lastBulletFromIndex = shooter->index;
            // Marks the kill as credited. More bullets striking the same body would otherwise
            // count it again, and onBotKilled reads the mark for blasts.
            link->markedDead = true;
        }
        return;
    }
    // The human player's own bullets; blasts are credited when they kill.
    if (hit.fromTeam != kit::Team::Player || hit.grenade) return;
    if (headShot) record->lastBulletFromIndex = kPlayerSlot;
    if (killing && !link->markedDead) {
        if (headShot)
            if (auto* icon = HeadShotIcon::instance.get()) icon->randomTDMHeadshotMedals();
        if (TDMPlayerInfo* me = playerRecord()) ++me->kills;
        ++streakNumber;
        record->lastBulletFromIndex = kPlayerSlot;
        link->markedDead = true;
        if (headShot && !timed()) checkTargetStatus();
    }
    CheckStreakFunc();
}

void TDMManager::onBotKilled(kit::SoldierHealth& victim, const kit::Damage& hit) {
    eng::GameObject& body = victim.gameObject();
    TdmInfoContainer* link = linkOf(&body);
    // A reference of its own to the record, handed to the respawn routine, which goes on using it
    // after this body has been destroyed.
    const eng::Ref<TDMPlayerInfo> record = link ? link->tpi : eng::Ref<TDMPlayerInfo>{};
    // Saved first, because checkTargetStatus below can set GameCompleted within this same call. It
    // tells a kill that decided the match from one that came afterwards.
    const bool decidedBefore = GameCompleted;
    // The body stays for its fall, then goes; its record passes to the next body.
    engine().destroy(&body, 3.0f);
    if (victim.team == kit::Team::Player) {
        if (GameCompleted) return;
        ++EnemyTeamKills;
        updateEnemyTeamKills();
        if (!timed()) checkTargetStatus();
        // Started after the score check, so a teammate's death that ends the match is already
        // decided when the routine tests GameCompleted after its wait.
        startRoutine(spawnTeammateOnDeath(record));
        return;
    }
    // A grenade hit from the player's team with no bot record behind it is taken as the human
    // player's.
    const bool playerBlast = hit.grenade && !shooterOf(hit) && hit.fromTeam == kit::Team::Player;
    if (playerBlast) engine().log().line("Killed by Explosive");
    --CountManager::currentEnemies;
    if (!GameCompleted) {
        ++PlayerTeamKills;
        updatePlayerTeamKills();
        if (!timed()) checkTargetStatus();
        // Set just before the routine starts, because spawnEnemyOnDeath reads it ahead of its
        // first wait to leave out its feed line, and then clears it.
        grenadeDamage = victim.damageByGrenade;
        startRoutine(spawnEnemyOnDeath(record));
    }
    // A set mark means onBotHit has already credited this kill. When the blast itself brings the
    // score to the target, decidedBefore is false and the thrower still gets the kill.
    if (!playerBlast || decidedBefore || (link && link->markedDead)) return;
    // The deciding blast still counts for the thrower; nothing after the decision does.
    if (link) link->markedDead = true;
    if (TDMPlayerInfo* me = playerRecord()) ++me->kills;
    ++streakNumber;
    updatePlayerTeamKills();
    if (!timed()) checkTargetStatus();
    // The feed line for a blast is written here, and left out once the match is decided.
    if (!GameCompleted)
        if (TDMPlayerInfo* me = playerRecord(); me && record)
            instantiatWhwElement(*me, *record, true);
    CheckStreakFunc();
}

void TDMManager::onPlayerDamaged(const kit::Damage& hit, float hitPoints) {
    if (auto* b = bar(teammatesHealthSlide, kPlayerSlot)) {
        // Player hit points are on a scale of 100: 45 fills the bar to 0.45 and colours it yellow.
        b->setFillAmount(hitPoints / 100.0f);
        b->setColor(playerBarColour(hitPoints));
    }
    TDMPlayerInfo* shooter = shooterOf(hit);
    TDMPlayerInfo* me = playerRecord();
    // A hit that comes from no bot's record, or after the decision, changes the health bar and
    // nothing else.
    if (!shooter || GameCompleted) return;
    if (hitPoints > 0.0f) {
        if (me) me->damage += hit.amount;
        return;
    }
    // Further hits can arrive while the player is already down. This lets one death count once;
    // onPlayerRespawn clears it for the next life.
    if (playerCountedDead_) return;
    playerCountedDead_ = true;
    ++shooter->kills;
    enemyKilledPlayer(*shooter);
    ++EnemyTeamKills;
    updateEnemyTeamKills();
    if (!timed()) checkTargetStatus();
}

void TDMManager::onPlayerDeath() {
    streakNumber = 0;
    // Cleared together with the streak, so that a new streak reaching the same number as the last
    // one is shown again.
    streakShown_ = 0;
    setActive(StreakObject, false);
    setActive(StreakMedalObj, false);
    if (auto* spawner = SpawnManager::sharedInstance.get())
        if (spawner->weaponCameraMain) spawner->weaponCameraMain->setEnabled(false);
    enableDisableGameplay(false);
    // A death in the deciding frame finds the panel not yet gone: no respawn after the end.
    if (GameCompleted) return;
    if (eng::GameObject* p = panel(RespawnPanel)) {
        p->setActive(true);
        // The handle is kept so that matchEnd can stop the countdown and the player does not come
        // back during the results.
        playerRespawnRoutine = startRoutine(respawnDelay());
    }
}

void TDMManager::onPlayerRespawn() {
    playerCountedDead_ = false;
    // Fifteen seconds untouchable after coming back, so a respawn is not a second death.
    stopRoutine(invincible_);
    invincible_ = startRoutine(playerInvincibleTimer());
    enableDisableGameplay(true);
    if (auto* b = bar(teammatesHealthSlide, kPlayerSlot)) {
        b->setFillAmount(1.0f);
        b->setColor(kGreen);
    }
    if (auto* settings = SettingsManager::instance.get()) settings->getAndSetAutoShootBool();
}

eng::Routine TDMManager::respawnDelay() {
    for (int i = 3; i >= 1; --i) {
        if (respawnCounterText) respawnCounterText->setText(std::to_string(i));
        co_await eng::WaitSeconds{kCountStep};
    }
    if (GameCompleted) co_return;
    showPanel(RespawnPanel, false);
    // The spawner's onRespawn signal, connected in start, then leads to onPlayerRespawn, which
    // restores the bar, the gameplay objects and the shield.
    if (auto* spawner = SpawnManager::sharedInstance.get()) spawner->respawnPlayer();
}

eng::Routine TDMManager::playerInvincibleTimer() {
    engine().log().line("Invincible start");
    // Held every frame: the respawn's one-second refill drops the shield as it ends.
    for (float held = 0.0f; held < kInvincibleSeconds; held += engine().time().deltaTime()) {
        if (GameCompleted) break;
        // Acts when the shield is found down, so the arms are refreshed on a change and not on
        // each frame.
        if (kit::FPSPlayer* p = thePlayer(); p && !p->invulnerable) {
            p->invulnerable = true;
            if (auto* arms = setArmsInvincibleState::armsInvincibleState.get()) arms->checkAndSetInvincible();
        }
        co_await eng::NextFrame{};
    }
    // Also reached when the match ends early and breaks the loop, so the shield does not outlast
    // the match.
    if (kit::FPSPlayer* p = thePlayer()) p->invulnerable = false;
    if (auto* arms = setArmsInvincibleState::armsInvincibleState.get()) arms->checkAndSetInvincible();
    engine().log().line("Invincible End");
}

// ---------------------------------------------------------------- feed, scores, streaks

eng::Routine TDMManager::spawnTeammateOnDeath(eng::Ref<TDMPlayerInfo> tpi) {
    // The killer is looked up by the slot number stored in the victim's record. A number that fits
    // no enemy simply gives no feed line.
    if (tpi)
        if (const TDMPlayerInfo* killer = at(EnemyTeamInfoList, tpi->lastBulletFromIndex))
            instantiatWhwElement(*killer, *tpi, false);
    eng::GameObject& body = makeBody(Teammate_template, kit::Team::Player, tpi.get());
    // The place is chosen at the death and used after the delay, so it is near where the player
    // was then.
    const int point = chooseSpawnPoint();
    if (tpi) body.getComponent<TdmInfoContainer>()->setRadar(tpi->index);
    body.setActive(false);
    Teammates.emplace_back(body);
    co_await eng::WaitSeconds{kReentryDelay};
    if (GameCompleted) co_return;
    if (teammateSpawnIndex >= static_cast<int>(Teammates.size())) co_return;
    // Wakes the first body not used yet, which need not be the one made above: when two teammates
    // fall close together, the routines take the bodies in the order they were added.
    if (eng::GameObject* next = Teammates[static_cast<std::size_t>(teammateSpawnIndex)].get()) {
        if (point >= 0 && spawnPoints[static_cast<std::size_t>(point)])
            next->transform().setPosition(spawnPoints[static_cast<std::size_t>(point)]->transform().position());
        lastEnemyIndex = point;
        activateBody(*next);
    }
    ++teammateSpawnIndex;
}

eng::Routine TDMManager::spawnEnemyOnDeath(eng::Ref<TDMPlayerInfo> tpi) {
    if (!grenadeDamage && tpi)
        if (const TDMPlayerInfo* killer = at(playerTeamInfoList, tpi->lastBulletFromIndex))
            instantiatWhwElement(*killer, *tpi, true);
    // Cleared at once so that the next kill, by a bullet perhaps, gets its feed line again.
    grenadeDamage = false;
    eng::GameObject& body = makeBody(Enemy_template, kit::Team::Enemy, tpi.get());
    body.setActive(false);
    TDM_Enemies.emplace_back(body);
    // The replacement counts as a current enemy from here, although it appears after the delay.
    ++CountManager::currentEnemies;
    co_await eng::WaitSeconds{kReentryDelay};
    if (GameCompleted) co_return;
    // The spawn point is picked now, after the delay, from where the player stands at this moment.
    spawn(1);
}

void TDMManager::enemyKilledPlayer(TDMPlayerInfo& tpi) {
    if (const TDMPlayerInfo* me = playerRecord()) instantiatWhwElement(tpi, *me, false);
}

void TDMManager::instantiatWhwElement(const TDMPlayerInfo& killer, const TDMPlayerInfo& victom,
                                      bool enemyKilled) {
    if (!whwElement || !whwGrid) return;
    eng::Transform& grid = whwGrid->transform();
    eng::GameObject& line = engine().instantiate(whwElement, glm::vec3(0.0f),
                                                 glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &grid);
    // The newest line goes on top, which makes the last child the oldest; the trimming below
    // depends on that.
    line.transform().setAsFirstSibling();
    line.transform().setLocalPosition(glm::vec3(0.0f));
    if (eng::Transform* row = line.transform().child(0)) {
        const auto paint = [&](int child, const std::string& name, bool green) {
            eng::Transform* slot = row->child(child);
            auto* text = slot ? slot->gameObject().getComponent<eng::ui::Text>() : nullptr;
            if (!text) return;
            text->setText(name);
            // Green marks the member of the player's team, whether killer or victim. If the
            // player's side scored, the killer's name is green and the victim's white; if the
            // enemy scored, it is the other way round.
            text->setColor(green ? kGreen : kWhite);
        };
        paint(1, killer.myName, enemyKilled);
        paint(2, victom.myName, !enemyKilled);
    }
    engine().destroy(&line, kFeedLineLife);
    // Counts only live lines, so several kills in one frame still keep three.
    if (grid.childCount() > kFeedLines)
        if (eng::Transform* oldest = grid.child(grid.childCount() - 1))
            engine().destroy(&oldest->gameObject());
    // Shown last, once the names, colours and scale are set, so no half-filled line is seen.
    line.transform().setLocalScale(glm::vec3(1.0f));
    line.setActive(true);
}

void TDMManager::destroyKillFeeds() {
    if (!whwGrid) return;
    for (eng::Transform* line : whwGrid->transform().children()) engine().destroy(&line->gameObject());
}

std::string TDMManager::scoreText(std::int32_t score) { return eng::pad2(score); }

void TDMManager::updatePlayerTeamKills() {
    if (playerTeamKillsText) playerTeamKillsText->setText(scoreText(PlayerTeamKills));
}

void TDMManager::updateEnemyTeamKills() {
    if (EnemyTeamKillsText) EnemyTeamKillsText->setText(scoreText(EnemyTeamKills));
}

void TDMManager::CheckStreakFunc() {
    // This runs after many of the player's hits, not just kills. Below the threshold it simply
    // keeps the medal and the counter hidden.
    if (streakNumber < kStreakMedalFrom) {
        setActive(StreakMedalObj, false);
        setActive(StreakObject, false);
        return;
    }
    // Kept here rather than read back from the counter, which lags the medal and survives a
    // death: a new streak shows again and a value shows once.
    if (streakShown_ == streakNumber) return;
    streakShown_ = streakNumber;
    if (StreakMedalObj)
        if (auto* text = StreakMedalObj->getComponentInChildren<eng::ui::Text>(true))
            text->setText(std::to_string(streakNumber));
    if (auto* sound = SoundMananger::instance.get()) sound->playTDMHeadShotSound();
    setActive(StreakMedalObj, true);
    startRoutine(streakFunc());
}

// The medal stays for 1.2 seconds and the counter follows 0.2 seconds later. The counter's text is
// read after the first wait, so it shows the streak as it is then, including kills made meanwhile.
eng::Routine TDMManager::streakFunc() {
    co_await eng::WaitSeconds{kMedalTime};
    setActive(StreakMedalObj, false);
    setActive(StreakObject, false);
    if (StreakObject)
        if (eng::Transform* first = StreakObject->transform().child(0))
            if (auto* text = first->gameObject().getComponent<eng::ui::Text>())
                text->setText(std::to_string(streakNumber));
    co_await eng::WaitSeconds{kCounterGap};
    // A death in between hid the streak for good.
    if (streakNumber >= kStreakMedalFrom) setActive(StreakObject, true);
}

// From 0.6 up it returns false and leaves the colour untouched, so the bar keeps the one it has.
// Below that 0.45 is yellow, and 0.3 exactly is red.
bool TDMManager::teammateBarColour(float fill, glm::vec4& colour) {
    if (fill >= 0.6f) return false;
    colour = fill > 0.3f ? kYellow : kRed;
    return true;
}

// The limits belong to the lower colour: 60 is yellow and 25 is red. They differ from the
// teammates' limits, which are shares of the bar rather than points.
glm::vec4 TDMManager::playerBarColour(float hitPoints) {
    if (hitPoints > 60.0f) return kGreen;
    if (hitPoints > 25.0f) return kYellow;
    return kRed;
}

// ---------------------------------------------------------------- the decision and the end

void TDMManager::checkTargetStatus() {
    // Keeps the match from being decided twice, since several handlers can call this for the same
    // kill.
    if (GameCompleted) return;
    if (timed()) {
        // A draw on time goes to the player: 12 to 12 is a victory.
        decide(PlayerTeamKills >= EnemyTeamKills);
        return;
    }
    // At or past the target: a score that ever skips a check still decides.
    if (PlayerTeamKills >= kKillTarget) decide(true);
    else if (EnemyTeamKills >= kKillTarget) decide(false);
}

void TDMManager::decide(bool victory) {
    // Set before anything else, so code triggered by the steps below already sees a finished
    // match.
    GameCompleted = true;
    setActive(timerObject, false);
    enableDisableGameplay(false);
    // The bots hold their fire from the decision on.
    for (const auto* bodies : {&Teammates, &TDM_Enemies})
        for (const auto& body : *bodies)
            if (body)
                if (auto* ai = body->getComponent<kit::SoldierAI>()) ai->setEnabled(false);
    if (victory) startRoutine(targetAchieved(3.0f));
    else startRoutine(matchFailed());
}

// Sorts copies. The original lists must keep their order, because kPlayerSlot and
// lastBulletFromIndex are positions in them. The copies refer to the same records, so a kill
// credited after the sort still shows in the results.
void TDMManager::rankTeams() {
    EnemyTeamRankingList = EnemyTeamInfoList;
    PlayerTeamRankingList = playerTeamInfoList;
    getArrangedListByBuiltInSort(EnemyTeamRankingList);
    getArrangedListByBuiltInSort(PlayerTeamRankingList);
}

void TDMManager::getArrangedListByBuiltInSort(std::vector<eng::Ref<TDMPlayerInfo>>& list) {
    // Stable, so equal damage keeps the team order and runs repeat.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        // A missing record is ranked as if it had zero damage. The comparison must stay strict,
        // since std::stable_sort requires that equal items do not come before each other.
        const float da = a ? a->damage : 0.0f;
        const float db = b ? b->damage : 0.0f;
        return da > db;
    });
}

eng::Routine TDMManager::targetAchieved(float wait) { return matchEnd(true, wait); }
eng::Routine TDMManager::matchFailed() { return matchEnd(false, 0.0f); }

// The shared ending for both results. Victory shows its banner while game time still runs and
// stops the clock just before the results; defeat stops the clock first and shows its banner in
// real time.
eng::Routine TDMManager::matchEnd(bool victory, float wait) {
    // A respawn countdown still running would otherwise bring the player back while the field is
    // being cleared.
    stopRoutine(playerRespawnRoutine);
    checkLoadout(engine().prefs());
    engine().destroy(panel(RespawnPanel));
    EnableCamera* fade = engine().findObjectOfType<EnableCamera>();
    SoundMananger* sound = SoundMananger::instance.get();
    const auto stopMusic = [&] {
        // The instance is fetched again on each use, because waits lie between the calls and the
        // sound object may have changed or gone by then.
        if ((sound = SoundMananger::instance.get()) && sound->musicSource) sound->musicSource->stop();
    };
    if (!victory) {
        rankTeams();
        if (fade) fade->justFadeOut();
    }
    co_await eng::WaitSeconds{kEndDelay};
    engine().destroy(damageDirectionParent.get());
    destroyKillFeeds();
    if (victory) {
        if ((fade = engine().findObjectOfType<EnableCamera>())) fade->justFadeOut();
        stopMusic();
        showPanel(VictoryBanner, true);
        rankTeams();
        destroyTeammatesAndEnemies();
        co_await eng::WaitSeconds{wait};
        stopMusic();
        showPanel(VictoryBanner, false);
    } else {
        engine().time().setTimeScale(0.0f);
        stopMusic();
        destroyTeammatesAndEnemies();
        showPanel(DefeatBanner, true);
        // With the time scale at zero a wait in game time would not end, so this one is in real
        // time.
        co_await eng::WaitRealtime{kDefeatBanner};
    }
    InGameUIManager* ui = InGameUIManager::instance.get();
    if (ui) ui->destroyPlayer();
    if (auto* counter = TDMController::instance.get())
        if (static_cast<int>(counter->maps.size()) > kMapToDestroy)
            engine().destroy(counter->maps[kMapToDestroy].get());
    if ((sound = SoundMananger::instance.get())) sound->addAudioListner();
    if (victory) {
        destroyKillFeeds();
        // Set after the banner's wait, which is in game time and needs a running clock.
        engine().time().setTimeScale(0.0f);
        showPanel(VictoryResults, true);
    } else {
        showPanel(DefeatResults, true);
    }
    if (ui && static_cast<int>(ui->panels.size()) > kResultsEffectsPanel)
        setActive(ui->panels[kResultsEffectsPanel], true);
    if (victory) {
        TDM_EventLog_MissionComplete();
    } else {
        showPanel(DefeatBanner, false);
        // Starts the clock again and schedules the move to mode selection. A victory gets no such
        // timer and stays on its results until a button is pressed.
        invokeAutoDecision();
        TDM_EventLog_MissionFailed();
    }
    engine().releaseUnusedAssets();
    co_await eng::WaitRealtime{1.0};
}

// Covers the waiting bodies too, not just the active ones, because replacements are added to these
// lists before they are woken.
void TDMManager::destroyTeammatesAndEnemies() {
    for (const auto* bodies : {&Teammates, &TDM_Enemies})
        for (const auto& body : *bodies) engine().destroy(body.get());
    if (auto* waves = SpawnController::sharedInstance.get()) waves->removeAllEnemies();
}

// ---------------------------------------------------------------- after the match

void TDMManager::payAdStep() {
    eng::PrefStore& prefs = engine().prefs();
    // Done ahead of the ad check, so pressing a button cancels the pending automatic move whether
    // or not an ad is due.
    cancelInvoke("autoMoveToModeSel");
    // Paced like the ads between levels: none within 15 s of the last full-screen one.
    if (!Ads_Manager::InterstitialDue()) return;
    if (RemoteConfig::ShowOrbixonadbrake(prefs)) {
        // The number is stored before the ad is shown, so it is in place when the ad opens; the
        // other branch stores 0.
        prefs.setInt(keys::IsAdNumber, RemoteConfig::IsAdsnumber(prefs));
        Ads_Manager::ShowOrbixInterstitial();
    } else {
        prefs.setInt(keys::IsAdNumber, 0);
        Ads_Manager::ShowInterstitial();
    }
}

void TDMManager::TDMRematch() {
    payAdStep();
    if (auto* ui = InGameUIManager::instance.get()) ui->onClickRestartLevel();
}

void TDMManager::TDMContinue() {
    payAdStep();
    // Makes the same move the timer would have made, but at once; payAdStep has just cancelled the
    // scheduled one.
    autoMoveToModeSel();
}

void TDMManager::TDMArmoury() {
    payAdStep();
    if (auto* ui = InGameUIManager::instance.get()) ui->setWepnSelBool(true);
}

void TDMManager::invokeAutoDecision() {
    // The defeat stopped the clock. It has to run again first, or a delay counted in game time
    // would not pass.
    engine().time().setTimeScale(1.0f);
    invoke("autoMoveToModeSel", kAutoContinue);
}

void TDMManager::autoMoveToModeSel() {
    if (auto* ui = InGameUIManager::instance.get()) {
        // Set before setModeBool, so the flag is already in place when that call runs.
        ui->TDM_Continue = true;
        ui->setModeBool(true);
    }
}

// ---------------------------------------------------------------- helpers

TDMPlayerInfo* TDMManager::playerRecord() const { return at(playerTeamInfoList, kPlayerSlot); }

// A player set on this object comes first, then the spawner's. The result can be null, for
// instance before a player exists, so callers test it.
kit::FPSPlayer* TDMManager::thePlayer() const {
    if (player) return player.get();
    if (auto* spawner = SpawnManager::sharedInstance.get()) return spawner->player.get();
    return nullptr;
}

// An index outside the list gives null, and showPanel then does nothing, so a scene may leave out
// panels at the end of the list.
eng::GameObject* TDMManager::panel(int index) const {
    if (index < 0 || index >= static_cast<int>(Panels.size())) return nullptr;
    return Panels[static_cast<std::size_t>(index)].get();
}

void TDMManager::showPanel(int index, bool shown) const {
    if (eng::GameObject* p = panel(index)) p->setActive(shown);
}

// Clears just the shared reference; scores, lists and flags belong to the object and are not
// touched here.
void TDMManager::reset() { Instance.reset(); }
