/*
 * Checks how stored progress becomes open, marked and scrolled level entries, and how picking a
 * level or a map becomes a stored selection and a scene load. Progress is written to the
 * preferences before the scene loads and a map is picked, because the list is drawn from them.
 * Maps and levels count from 0 in the lists and in the stored mode, but maps count from 1 in the
 * progress keys.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/store/pref_store.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/rect.h"
#include "platform/engine/ui/scroll.h"
#include "platform/engine/ui/text.h"
#include "scenes/menu/menu_ui.h"
#include "state/LevelAndModeHandler.h"
#include "state/PrefKeys.h"
#include "tests/menu/menu_scene_fixture.h"

namespace {

namespace mu = scenes::menu_ui;

class Selection : public MenuScene {
protected:
    std::string level(int i, const char* child = nullptr) {
        std::string path = std::string(mu::LevelList) + "/" + std::to_string(i);
        return child ? path + "/" + child : path;
    }
    // Both signs have to agree: a hidden lock over a dead button does not count as open.
    bool open(int i) {
        return !active(level(i, "Lock")) &&
               object(level(i)).getComponent<eng::ui::Button>()->interactable();
    }
    // Marks of a level: Played, Next, Latest, as "PNL" with "-" for a hidden one.
    std::string marks(int i) {
        return std::string(active(level(i, "Played")) ? "P" : "-") +
               (active(level(i, "Next")) ? "N" : "-") + (active(level(i, "Latest")) ? "L" : "-");
    }
    // Starts from home, since the move hides panel 0; from another panel that one would stay shown
    // as well.
    void pickMap(int map) {
        menu().onClickButton("0,5");
        tap(std::string(mu::MapList) + "/" + std::to_string(map));
        engine.runFor(0.05);  // the list settles, then scrolls
    }
    float scrolled() { return object(mu::LevelScrollbar).getComponent<eng::ui::Scrollbar>()->value(); }
};

TEST_F(Selection, TheLevelListFollowsTheStoredProgress) {
    struct Case {
        const char* what;
        int map;
        std::optional<int> unlock;
        int completed, allLevels;
        int openLevels;
        std::string latestMarks, earlierMarks;  // the last open level, and level 1 if earlier
        float scroll;
    };
    // The stored index counts from 0, so 7 opens 8 levels. Indexes outside the list are held to
    // its ends: 40 opens all 20 and -3 opens one. The prize opens 20 whatever the index and marks
    // the last of them, yet the list stays at the top. A completed map's last level is marked
    // played, not next, and a completion of 7 gives neither a next nor a latest mark.
    const std::vector<Case> cases = {
        {"fresh", 0, 0, 0, 0, 1, "-NL", "", 0.0f},
        {"level 8 next", 1, 7, 0, 0, 8, "-NL", "P--", 0.35f},
        {"map completed", 2, 19, 1, 0, 20, "P-L", "P--", 1.0f},  // 19 x 0.053 held at the end
        {"all levels prize", 3, 3, 0, 1, 20, "-NL", "P--", 0.0f},
        {"index past the list", 0, 40, 0, 0, 20, "-NL", "P--", 1.0f},
        {"negative index", 0, -3, 0, 0, 1, "-NL", "", 0.0f},
        {"garbage completion", 1, 2, 7, 0, 3, "P--", "P--", 0.0f},
    };
    for (const Case& c : cases) {
        eng::PrefStore& prefs = engine.prefs();
        prefs.setInt(keys::mapLevelUnlock(c.map + 1), *c.unlock);
        prefs.setInt(keys::mapCompleted(c.map + 1), c.completed);
        prefs.setInt(keys::UnlockAllLevels, c.allLevels);
        load();
        pickMap(c.map);
        EXPECT_EQ(shownPanels(), "1") << c.what;
        EXPECT_EQ(prefs.getInt(keys::GameMode), c.map) << c.what;
        EXPECT_EQ(prefs.getInt(keys::Map), c.map) << c.what;
        EXPECT_EQ(LevelAndModeHandler::currentMode, c.map) << c.what;
        for (int i = 0; i < 20; ++i) EXPECT_EQ(open(i), i < c.openLevels) << c.what << " level " << i;
        EXPECT_EQ(marks(c.openLevels - 1), c.latestMarks) << c.what;
        // With one open level, level 0 is itself the latest and there is no earlier one to check.
        if (c.openLevels > 1) {
            EXPECT_EQ(marks(0), c.earlierMarks) << c.what;
        }
        for (int i = c.openLevels; i < 20; ++i) EXPECT_EQ(marks(i), "---") << c.what;
        EXPECT_NEAR(scrolled(), c.scroll, 1e-5f) << c.what;
    }
}

TEST_F(Selection, APressOnAnOpenLevelStoresItAndLoadsItsMap) {
    engine.prefs().setInt(keys::mapLevelUnlock(3), 4);
    UIManager::MapSel = true;
    load();
    // MapSel made the scene open on panel 5, so the test goes home first for pickMap to start from
    // there.
    menu().onClickButton("5,0");
    pickMap(2);
    // Index 4 opens levels 0 to 4, which makes 5 the first locked one.
    EXPECT_FALSE(eng::ui::tap(engine, level(5)));  // locked levels take no press
    engine.frame();
    EXPECT_FALSE(active(mu::LoadingScreen));
    tap(level(0));
    // The pressed level is stored, not the latest open one, which is 4 here.
    EXPECT_EQ(engine.prefs().getInt(keys::LevelSelected), 0);
    EXPECT_FALSE(UIManager::MapSel);
    EXPECT_TRUE(active(mu::LoadingScreen));
    engine.runFor(2.1);  // the loading screen runs its course, then loads map 3's scene
    EXPECT_EQ(engine.activeSceneIndex(), 4);
}

TEST_F(Selection, OnClickLevelIgnoresNoSelectionAndALockedLevel) {
    load();
    pickMap(0);
    auto& events = engine.service<eng::ui::EventSystem>();
    // The cast gives both entries one pointer type, which the braced list needs to form its range.
    for (eng::GameObject* selected : {static_cast<eng::GameObject*>(nullptr), &object(level(6))}) {
        // A marker that neither selection would write, so it shows that nothing was stored.
        engine.prefs().setInt(keys::LevelSelected, 11);
        events.setSelected(selected);
        menu().onClickLevel();
        EXPECT_EQ(engine.prefs().getInt(keys::LevelSelected), 11);
        EXPECT_FALSE(active(mu::LoadingScreen));
    }
}

TEST_F(Selection, DeathmatchPicksNeverRepeatTheLastAndEndTheReturnTarget) {
    load();
    // Read before the loop, so that even the first pick is held against the last one.
    int last = UIManager::lastSelectedTDM_Mode;
    for (int i = 0; i < 40; ++i) {
        UIManager::MapSel = true;
        // Each third pick is a timed one, so the rule against repeats is tested across both
        // variants, which share the last pick.
        const bool timed = i % 3 == 0;
        if (timed)
            menu().SelectTimer_Mode();
        else
            menu().selectRandomTDM_Mode();
        const int mode = LevelAndModeHandler::currentMode;
        EXPECT_NE(mode, last) << i;
        EXPECT_GE(mode, 4);
        EXPECT_LE(mode, 7);
        EXPECT_EQ(UIManager::lastSelectedTDM_Mode, mode);
        EXPECT_EQ(engine.prefs().getInt(keys::GameMode), mode);
        EXPECT_EQ(LevelAndModeHandler::TimerMode, timed);
        EXPECT_EQ(LevelAndModeHandler::random_Mode, !timed);
        EXPECT_FALSE(UIManager::MapSel);
        last = mode;
    }
    // A fixed map clears both variants.
    load();
    UIManager::MapSel = true;
    LevelAndModeHandler::currentMode = 5;
    load();
    EXPECT_EQ(shownPanels(), "13");
    // The buttons count from 1 and the deathmatch modes from 4, so Map3 is mode 6.
    tap(std::string(mu::DeathmatchReturn) + "/Map3");
    EXPECT_EQ(LevelAndModeHandler::currentMode, 6);
    EXPECT_FALSE(LevelAndModeHandler::TimerMode || LevelAndModeHandler::random_Mode || UIManager::MapSel);
    EXPECT_TRUE(active(mu::LoadingScreen));
}

TEST_F(Selection, LevelCaptionsCountFromOne) {
    load();
    menu().onClickButton("0,1");
    const std::vector<std::pair<int, std::string>> captions = {
        {0, "LEVEL 01"}, {8, "LEVEL 09"}, {9, "LEVEL 10"}, {19, "LEVEL 20"}};
    for (const auto& [i, text] : captions)
        EXPECT_EQ(object(level(i) + "/Frame/Label").getComponent<eng::ui::Text>()->text(), text);
}

TEST_F(Selection, LevelsAndMapsAreFoundUnderTheirOwnLists) {
    load();
    menu().latestLevelUnlock = 2;
    menu().onClickRight();
    const auto highlight = object(mu::LevelHighlight).getComponent<eng::ui::Rect>()->anchoredPosition();
    EXPECT_EQ(highlight, object(level(2)).getComponent<eng::ui::Rect>()->anchoredPosition());
    // The map list also has a child named "2"; a search that met it first would put the highlight
    // there.
    EXPECT_NE(highlight, object(std::string(mu::MapList) + "/2").getComponent<eng::ui::Rect>()->anchoredPosition());

    // All locks are put on first, so an open map below can only come from the call.
    for (int map = 0; map < 4; ++map)
        object(std::string(mu::MapList) + "/" + std::to_string(map) + "/Lock").setActive(true);
    menu().unlockMapsTill(1);
    for (int map = 0; map < 4; ++map)
        EXPECT_EQ(active(std::string(mu::MapList) + "/" + std::to_string(map) + "/Lock"), map > 1) << map;
    // Levels 0 and 1 share their names with the unlocked maps and must keep their frames.
    EXPECT_TRUE(active(level(0, "Frame")));
    EXPECT_TRUE(active(level(1, "Frame")));
}

}  // namespace
