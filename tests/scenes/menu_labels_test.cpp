#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/UIManager.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/text.h"
#include "scenes/build_lists.h"
#include "state/CashManager.h"
#include "state/ClassWideState.h"

namespace {

// Every label a shown panel of the menu draws, with its path, when it reads nothing.
void blankLabels(eng::GameObject& o, const std::string& path, std::vector<std::string>& out) {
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
        const bool was = p->activeSelf();
        p->setActive(true);
        engine.frame();
        blankLabels(*p, p->name(), blank);
        p->setActive(was);
    }
    for (const auto& path : blank) ADD_FAILURE() << path;
    resetClassWideState();
}

}  // namespace
