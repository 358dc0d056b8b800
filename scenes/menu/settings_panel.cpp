#include <string>
#include <vector>

#include "menu/SettingsManager.h"
#include "menu/UIManager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/slider.h"
#include "scenes/menu/menu_build.h"
#include "scenes/menu/menu_ui.h"
#include "scenes/ui_builder.h"
#include "state/PrefKeys.h"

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
    const auto leafName = [](std::string_view path) { return std::string(mu::leaf(path)); };
    const auto pair = [&](std::string_view on, std::string_view off, const char* operation) {
        // The operations take "off" as their argument.
        return std::vector<eng::Ref<eng::ui::Button>>{
            button(e, settingsPanel, leafName(on), settings, operation, false),
            button(e, settingsPanel, leafName(off), settings, operation, true)};
    };
    settings.musicBtnSet = pair(mu::SettingsMusicOn, mu::SettingsMusicOff, "onClickMusic");
    settings.soundBtnSet = pair(mu::SettingsSoundOn, mu::SettingsSoundOff, "onClickSound");
    settings.aimAssistBtnSet = pair(mu::SettingsAimAssistOn, mu::SettingsAimAssistOff, "onClickAimAssist");
    settings.AutoFireEnable =
        button(e, settingsPanel, leafName(mu::SettingsAutoFireOn), settings, "AutoShootstate", false)
            .gameObject();
    settings.AutoFireDisabled =
        button(e, settingsPanel, leafName(mu::SettingsAutoFireOff), settings, "AutoShootstate", true)
            .gameObject();
    for (int q = 0; q < static_cast<int>(mu::SettingsQuality.size()); ++q)
        settings.qualityBtns.emplace_back(button(e, settingsPanel,
            leafName(mu::SettingsQuality[static_cast<std::size_t>(q)]), settings, "onClickQuality", q));
    settings.slider = e.create(leafName(mu::SettingsSensitivity), settingsPanel)
                          .addComponent<eng::ui::Slider>(SettingsManager::MinSensitivity,
                                                         SettingsManager::MaxSensitivity,
                                                         keys::defaults::Sensitivity);
    button(e, settingsPanel, leafName(mu::SettingsBack), build.ui, "onClickButton", std::string("4,0"));
}

}  // namespace scenes
