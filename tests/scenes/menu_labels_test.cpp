/*
 * Loads whole scenes from the build lists and walks their object trees to find text or buttons
 * that would tell the player nothing. Two recursive walkers collect the paths of offenders into a
 * list, and the tests report those paths. A third kind of check runs frames on the main menu and
 * watches its animation. Each engine starts from reset static state, because the managers keep
 * their instances and balances in statics.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "aircombat/ZorvButton.h"
#include "menu/UIManager.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "scenes/build_lists.h"
#include "state/CashManager.h"
#include "state/ClassWideState.h"

namespace {

// Every label a shown panel of the menu draws, with its path, when it reads nothing.
void blankLabels(eng::GameObject& o, const std::string& path, std::vector<std::string>& out) {
    // An inactive object ends the walk for its whole subtree, so a blank label that is hidden
    // inside a shown panel is not reported.
    if (!o.activeSelf()) return;
    if (const auto* t = o.getComponent<eng::ui::Text>(); t && t->text().empty()) out.push_back(path);
    for (eng::Transform* child : o.transform().children())
        blankLabels(child->gameObject(), path + "/" + child->gameObject().name(), out);
}

TEST(MenuLabels, NoPanelOfTheMenuShowsABlankLabel) {
    resetClassWideState();
    eng::Engine engine;
    engine.log().setSink(eng::Log::silent());
    engine.setBuildList(scenes::shooterBuildList());
    engine.loadScene(1);
    engine.applyPendingLoad();
    for (int i = 0; i < 3; ++i) engine.frame();
    UIManager& menu = *UIManager::UIInstance;
    // The reward notice is only ever shown with its reward's words.
    menu.cashCongratsUpdate(2000);
    std::vector<std::string> blank;
    for (int panel = 0; panel < UIManager::PanelCount; ++panel) {
        eng::GameObject* p = menu.panel(panel);
        if (!p) continue;
        // Each panel is shown for one frame so its components can fill their labels before the
        // walk, then put back as it was, so that panels do not pile up on one another.
        const bool was = p->activeSelf();
        p->setActive(true);
        engine.frame();
        blankLabels(*p, p->name(), blank);
        p->setActive(was);
    }
    // One failure for each path, so a single run lists every blank label.
    for (const auto& path : blank) ADD_FAILURE() << path;
    resetClassWideState();
}

// The main menu moves: its play buttons pulse in turn and the banner slides through once.
TEST(MenuLabels, ThePlayButtonsPulseAndTheBannerSlidesThroughOnce) {
    resetClassWideState();
    eng::Engine engine;
    engine.log().setSink(eng::Log::silent());
    engine.setBuildList(scenes::shooterBuildList());
    engine.loadScene(1);
    engine.applyPendingLoad();
    engine.frame();
    // The main menu is put up in place of the daily calendar before its buttons are watched.
    UIManager::UIInstance->showPanel(UIManager::DailyReward, false);
    UIManager::UIInstance->showPanel(UIManager::MainMenu, true);
    eng::GameObject& mission = *engine.find("Canvas/Menu/Main/Mission", true);
    eng::GameObject& deathmatch = *engine.find("Canvas/Menu/Main/Deathmatch", true);
    // A pulse rises and falls back, so the largest scale seen is kept; the scale at the last frame
    // could miss it.
    float missionMost = 0.0f, deathmatchMost = 0.0f;
    for (int f = 0; f < 48; ++f) {  // the first button's beat, before the second's
        engine.frame();
        missionMost = std::max(missionMost, mission.transform().localScale().x);
        deathmatchMost = std::max(deathmatchMost, deathmatch.transform().localScale().x);
    }
    EXPECT_GT(missionMost, 1.1f);
    EXPECT_FLOAT_EQ(deathmatchMost, 1.0f);
    EXPECT_TRUE(engine.find("Canvas/Welcome", true)->activeSelf());
    // The banner was still up after the 48 frames above; five more seconds must see it gone.
    engine.runFor(5.0);
    EXPECT_FALSE(engine.find("Canvas/Welcome", true)->activeSelf());
    resetClassWideState();
}

}  // namespace

namespace {

// Buttons, shown or not, that neither say nor picture what they do.
void mute(eng::GameObject& o, const std::string& path, std::vector<std::string>& out) {
    // Any Text counts, even an empty one, while an Image counts only if it names a sprite.
    const auto says = [](const eng::GameObject& g) {
        if (g.getComponent<eng::ui::Text>()) return true;
        const auto* image = g.getComponent<eng::ui::Image>();
        return image && !image->sprite().empty();
    };
    // The caption may sit on the button or on a direct child; anything deeper is not looked at. Of
    // the exceptions below, two match anywhere in the path, but GunDisplay/ must begin it, which
    // works because paths start at a root's name.
    if (o.getComponent<eng::ui::Button>() || o.getComponent<ZorvButton>()) {
        bool shown = says(o);
        for (eng::Transform* child : o.transform().children()) shown = shown || says(child->gameObject());
        // A level's frame draws its number, the menu's avatar the stored picture, and a gun
        // on the armoury's display is tapped on the model itself.
        if (!shown && path.find("/Levels/") == std::string::npos && path.find("PlayerAvatar") == std::string::npos &&
            path.rfind("GunDisplay/", 0) != 0)
            out.push_back(path);
    }
    // Unlike blankLabels, this walk does not stop at inactive objects, so buttons on closed panels
    // are checked too.
    for (eng::Transform* child : o.transform().children())
        mute(child->gameObject(), path + "/" + child->gameObject().name(), out);
}

TEST(ButtonCaptions, EveryButtonOfEveryScreenSaysWhatItDoes) {
    struct Case {
        bool air;
        int scene;
    };
    for (const Case c : {Case{false, 0}, Case{false, 1}, Case{false, 2}, Case{false, 6}, Case{true, 0},
                         Case{true, 1}}) {
        // Every case gets a new engine and fresh statics, so nothing from the previous scene can
        // reach the next.
        resetClassWideState();
        eng::Engine engine;
        engine.log().setSink(eng::Log::silent());
        engine.setBuildList(c.air ? scenes::airCombatBuildList() : scenes::shooterBuildList());
        engine.loadScene(c.scene);
        engine.applyPendingLoad();
        engine.frame();
        std::vector<std::string> silent;
        for (eng::GameObject* root : engine.roots()) mute(*root, root->name(), silent);
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list. It names just the first mute button.
        EXPECT_TRUE(silent.empty()) << (c.air ? "air " : "shooter ") << c.scene << ": " << silent.front();
    }
    resetClassWideState();
}

}  // namespace
