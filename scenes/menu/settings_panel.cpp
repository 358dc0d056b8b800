#include <string>

#include "menu/SettingsManager.h"
#include "menu/UIManager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "scenes/menu/menu_build.h"
#include "scenes/menu/menu_ui.h"
#include "scenes/settings_controls.h"
#include "scenes/ui_builder.h"

namespace scenes {

// The menu's settings: the same controller and stored options as the pause menu's settings in
// a level, so a choice made in either is what the other shows. No level runs here, so there is
// no look to steer and no fire buttons to hide.
void buildSettingsPanel(MenuBuild& build) {
    namespace mu = menu_ui;
    eng::Engine& e = build.engine;
    eng::GameObject& settingsPanel = *build.panels[4];
    // On an object that is live from the start, so the stored options are applied at once.
    auto& settings = e.create("SettingsManager").addComponent<SettingsManager>();
    addSettingsControls(e, settingsPanel, settings);
    button(e, settingsPanel, std::string(mu::leaf(mu::SettingsBack)), build.ui, "onClickButton", std::string("4,0"));
}

}  // namespace scenes
