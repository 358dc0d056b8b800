/*
 * Builds a complete deathmatch scene in memory and gives tests the handles to drive it. A test
 * calls build() to create and wire the objects, then startMatch() to get past match-making and the
 * count-in. It then deals hits through hit() or the player's own applyDamage(), and moves time on
 * with the engine. Results are read back from the team records, the panels and the feed. The raw
 * pointers point into objects that belong to the engine, so they are null before build() and must
 * not outlive the fixture.
 */
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "deathmatch/TDMManager.h"
#include "deathmatch/TDMPlayerInfo.h"
#include "deathmatch/TdmInfoContainer.h"
#include "mission/InGameUIManager.h"
#include "mission/SpawnManager.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/kits/fps/fps_player.h"
#include "platform/kits/soldier/hitbox.h"
#include "platform/kits/soldier/soldier_ai.h"
#include "platform/kits/soldier/soldier_health.h"
#include "platform/kits/soldier/soldier_template.h"
#include "state/ClassWideState.h"
#include "state/LevelAndModeHandler.h"

namespace match {

// A bot that stands still: the tests deal every hit themselves.
inline eng::Template bot(kit::Team team) {
    // The lambda runs later, whenever the match makes a body from the template, so it captures the
    // team by value and not by reference.
    return {"Bot", [team](eng::Engine& e) -> eng::GameObject& {
                kit::SoldierDef def;
                def.team = team;
                eng::GameObject& body = kit::buildSoldier(e, def);
                body.getComponent<kit::SoldierAI>()->setEnabled(false);
                e.create("Name", body).addComponent<eng::ui::Text>();
                return body;
            }};
}

// One kill-feed line: row / {icon, killer, victim}.
inline eng::Template feedLine() {
    // Creation order matters: feedText() finds the texts by position, so the killer must stay
    // child 1 and the victim child 2 of the row.
    return {"Line", [](eng::Engine& e) -> eng::GameObject& {
                eng::GameObject& line = e.create("Line");
                eng::GameObject& row = e.create("Row", line);
                e.create("Icon", row);
                e.create("Killer", row).addComponent<eng::ui::Text>();
                e.create("Victim", row).addComponent<eng::ui::Text>();
                return line;
            }};
}

// A flat field: the player at the origin, spawn points in a ring of 20 and one far away,
// eight records, the panels, texts and bars of a match, and the controller.
class Match : public ::testing::Test {
protected:
    // Class-wide state outlives one test in the same process, so it is cleared before anything is
    // built on it.
    Match() {
        resetClassWideState();
        // Loads are only asked for here; the tests never apply them.
        eng::BuildList list;
        // Ten empty scenes, S0 to S9, so that a load request has a real entry to name.
        for (int i = 0; i < 10; ++i) list.add("S" + std::to_string(i), [](eng::Engine&) {});
        engine.setBuildList(list);
    }
    // Clears the class-wide state again, so that a later test from another fixture does not
    // inherit this match's mode, timer or counters.
    ~Match() override { resetClassWideState(); }

    // Call once per test, before startMatch() and before any use of the pointers below. The mode
    // and timer flags are class-wide values, set first so that they are in place before the
    // manager exists.
    void build(bool timedMatch = false, std::vector<std::string> pool = defaultPool()) {
        LevelAndModeHandler::currentMode = 4;
        LevelAndModeHandler::TimerMode = timedMatch;
        // Held in a named local so that it lasts until build() returns and spans every create and
        // assignment below. As an unnamed temporary it would end on this line, with the scene
        // still unwired.
        auto batch = engine.batch();
        eng::GameObject& p = engine.create("Player");
        p.setTag("Player");
        player = &p.addComponent<kit::FPSPlayer>();

        eng::GameObject& uiObject = engine.create("UI");
        ui = &uiObject.addComponent<InGameUIManager>();
        // Panels are looked up by position, so the list gets its full length from PanelCount. All
        // start hidden, which lets a test read a shown panel as the match's doing.
        for (int i = 0; i < InGameUIManager::PanelCount; ++i) {
            eng::GameObject& panel = engine.create("UIPanel" + std::to_string(i));
            panel.setActive(false);
            ui->panels.emplace_back(panel);
        }

        eng::GameObject& spawner = engine.create("Spawner");
        spawn = &spawner.addComponent<SpawnManager>();
        spawn->player = *player;
        eng::GameObject& home = engine.create("Home");
        engine.create("Marker", home).setActive(false);
        spawn->PlayerSpawnPoints = {home};

        eng::GameObject& c = engine.create("TDM");
        tdm = &c.addComponent<TDMManager>();
        // Both sides use the same bot; only the team differs, and botShot() later reads that team
        // back from the body.
        tdm->Teammate_template = bot(kit::Team::Player);
        tdm->Enemy_template = bot(kit::Team::Enemy);
        // The tests index this list with the TDMManager panel constants, so all eight entries must
        // exist even where a test looks at only one.
        for (int i = 0; i < 8; ++i) {
            eng::GameObject& panel = engine.create("Panel" + std::to_string(i));
            panel.setActive(false);
            tdm->Panels.emplace_back(panel);
        }
        gameplay = &engine.create("Controls");
        tdm->gameplayObjects = {*gameplay};
        tdm->whwElement = feedLine();
        tdm->whwGrid = engine.create("Feed");
        // Both teams draw from copies of the same pool; SmallPool passes very short ones to test
        // the fill.
        tdm->playerAvatarList = pool;
        tdm->enemyAvatarList = pool;
        // Each team gets records with index 0 to 3. Our record 3 is the player's own, named "Me";
        // the other seven belong to bots.
        for (int team = 0; team < 2; ++team)
            for (int i = 0; i < 4; ++i) {
                eng::GameObject& r = engine.create(team == 0 && i == 3 ? "Me" : "Record");
                auto& record = r.addComponent<TDMPlayerInfo>();
                record.index = i;
                (team == 0 ? tdm->playerTeamInfoList : tdm->EnemyTeamInfoList).emplace_back(record);
            }
        // One slot per record in each list. Slot 3 of the health bars follows the player, slots 0
        // to 2 the teammates.
        for (int i = 0; i < 4; ++i) {
            tdm->teammatesGameplayNames.emplace_back(text("Name"));
            tdm->matchMakingPlayerTexts.emplace_back(text("MMPlayer"));
            tdm->matchMakingEnemyTexts.emplace_back(text("MMEnemy"));
            tdm->teammatesHealthSlide.emplace_back(engine.create("Bar").addComponent<eng::ui::Image>());
        }
        tdm->playerTeamKillsText = text("Ours");
        tdm->EnemyTeamKillsText = text("Theirs");
        tdm->respawnCounterText = text("Respawn");
        tdm->startingGameTimer = text("Start");
        for (int i = 0; i < 6; ++i) {
            eng::GameObject& point = engine.create("Spawn" + std::to_string(i));
            // The step is a sixth of a full turn in radians. Point 0 lies at (20, 0, 0) and point
            // 1 at about (10, 0, 17.3), so all six are 20 from the player.
            const float a = static_cast<float>(i) * 1.0471976f;
            point.transform().setPosition(glm::vec3(20.0f * std::cos(a), 0.0f, 20.0f * std::sin(a)));
            tdm->spawnPoints.emplace_back(point);
        }
        // This becomes spawn point 6. At 500 from the player it is well outside the 50 that the
        // re-entry test allows, so drawing it by mistake would show up.
        eng::GameObject& far = engine.create("FarSpawn");
        far.transform().setPosition(glm::vec3(500.0f, 0.0f, 0.0f));
        tdm->spawnPoints.emplace_back(far);
        eng::GameObject& streak = engine.create("Streak");
        engine.create("Count", streak).addComponent<eng::ui::Text>();
        // Hidden at the start, like the medal below, so that a test seeing it active knows a kill
        // switched it on.
        streak.setActive(false);
        tdm->StreakObject = streak;
        eng::GameObject& medal = engine.create("Medal");
        engine.create("Value", medal).addComponent<eng::ui::Text>();
        medal.setActive(false);
        tdm->StreakMedalObj = medal;
    }

    static std::vector<std::string> defaultPool() {
        return {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot"};
    }

    // Makes a new object on each call, even for a repeated name such as "MMEnemy". Keep the
    // returned reference, as a lookup by name could not tell the four apart.
    eng::ui::Text& text(const std::string& name) {
        return engine.create(name).addComponent<eng::ui::Text>();
    }

    // Match-making done and the count-in over: every bot on the field.
    void startMatch() {
        // Match-making needs a few frames to fill the records, and must be finished before
        // startLevel() puts bots on the field.
        engine.runFrames(6);
        tdm->startLevel();
        engine.runFor(3.6);
    }

    // Finds the body now playing for a record by comparing record addresses. The team is told from
    // the address of the list, so pass the manager's own Teammates or TDM_Enemies: a copy of
    // Teammates would be checked against the enemy records. Dead or inactive bodies are skipped,
    // so the result is null between a death and the re-entry, and the new body after it.
    eng::GameObject* liveBody(const std::vector<eng::Ref<eng::GameObject>>& bodies, int record) {
        for (const auto& b : bodies)
            if (b && b->activeSelf() && !b->getComponent<kit::SoldierHealth>()->dead &&
                b->getComponent<TdmInfoContainer>()->tpi.get() ==
                    (&bodies == &tdm->Teammates ? tdm->playerTeamInfoList : tdm->EnemyTeamInfoList)
                        [static_cast<std::size_t>(record)].get())
                return b.get();
        return nullptr;
    }
    eng::GameObject* enemy(int record) { return liveBody(tdm->TDM_Enemies, record); }
    // Only records 0 to 2 make sense here. Record 3 is the player's, reached through player
    // instead.
    eng::GameObject* mate(int record) { return liveBody(tdm->Teammates, record); }

    // The source stays unset: a shot from our team with no source is what the match credits to the
    // player.
    static kit::Damage playerShot(float amount) {
        kit::Damage d;
        d.amount = amount;
        d.fromTeam = kit::Team::Player;
        return d;
    }
    // The source lets the match find the shooter's record. The shooter must be a live object with
    // a SoldierHealth, which also supplies the team.
    static kit::Damage botShot(eng::GameObject& shooter, float amount) {
        kit::Damage d;
        d.amount = amount;
        d.fromTeam = shooter.getComponent<kit::SoldierHealth>()->team;
        d.source = eng::Ref<eng::GameObject>(shooter);
        return d;
    }
    // Returns at the first box of the wanted kind, so one call lands exactly one hit; without
    // head, any other body part will do. The assertion leaves only this helper, so a null body
    // fails the test but the test's next lines still run.
    static void hit(eng::GameObject* body, const kit::Damage& d, bool head = false) {
        ASSERT_NE(body, nullptr);
        // Through the hit boxes, as a bullet lands.
        for (auto* box : body->getComponentsInChildren<kit::Hitbox>(true))
            if ((box->part == kit::BodyPart::Head) == head) return box->applyDamage(d);
        FAIL() << "no hit box";
    }

    TDMPlayerInfo& ours(int i) { return *tdm->playerTeamInfoList[static_cast<std::size_t>(i)]; }
    TDMPlayerInfo& theirs(int i) { return *tdm->EnemyTeamInfoList[static_cast<std::size_t>(i)]; }
    // A panel that is gone counts as not shown.
    bool panelShown(int i) const {
        const auto& p = tdm->Panels[static_cast<std::size_t>(i)];
        return p && p->activeSelf();
    }
    // Lines come in child order, newest first. The pointers are good only until a line expires, so
    // call this again after running the engine.
    std::vector<eng::GameObject*> feed() const {
        std::vector<eng::GameObject*> lines;
        for (auto* t : tdm->whwGrid->transform().children()) lines.push_back(&t->gameObject());
        return lines;
    }
    // Goes from the line to its row and then to the given child: 1 is the killer, 2 the victim.
    static const eng::ui::Text& feedText(const eng::GameObject& line, int child) {
        return *line.transform().child(0)->child(child)->gameObject().getComponent<eng::ui::Text>();
    }

    eng::Engine engine;
    kit::FPSPlayer* player = nullptr;
    InGameUIManager* ui = nullptr;
    SpawnManager* spawn = nullptr;
    TDMManager* tdm = nullptr;
    eng::GameObject* gameplay = nullptr;
};

}  // namespace match
