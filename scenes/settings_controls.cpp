/*
 * Creates the settings controls as children of a given panel, binds each button to an operation of
 * the SettingsManager, and stores references to them in that manager's fields.
 */
#include "scenes/settings_controls.h"

#include <string>
#include <vector>

#include "menu/SettingsManager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/slider.h"
#include "scenes/ui_builder.h"
#include "state/PrefKeys.h"

namespace scenes {

void addSettingsControls(eng::Engine& e, eng::GameObject& panel, SettingsManager& settings) {
    // Element 0 is the on button and element 1 the off button.
    const auto pair = [&](const char* on, const char* off, const char* operation) {
        // The operations take "off" as their argument.
        return std::vector<eng::Ref<eng::ui::Button>>{button(e, panel, on, settings, operation, false),
                                                      button(e, panel, off, settings, operation, true)};
    };
    settings.musicBtnSet = pair("MusicOn", "MusicOff", "onClickMusic");
    settings.soundBtnSet = pair("SoundOn", "SoundOff", "onClickSound");
    settings.aimAssistBtnSet = pair("AimAssistOn", "AimAssistOff", "onClickAimAssist");
    // The argument runs opposite to the pairs': a face shows the current choice, so tapping
    // AutoFireOn asks for false.
    settings.AutoFireEnable = button(e, panel, "AutoFireOn", settings, "AutoShootstate", false).gameObject();
    settings.AutoFireDisabled = button(e, panel, "AutoFireOff", settings, "AutoShootstate", true).gameObject();
    // Stays an int because std::any keeps the exact type. The buttons get 0, 1 and 2, which match
    // their places in qualityBtns only if that list was empty before.
    int q = 0;
    for (const char* quality : {"QualityLow", "QualityMedium", "QualityHigh"})
        settings.qualityBtns.emplace_back(button(e, panel, quality, settings, "onClickQuality", q++));
    // Starts at the default sensitivity; no stored value is read here.
    settings.slider = e.create("Sensitivity", panel)
                          .addComponent<eng::ui::Slider>(SettingsManager::MinSensitivity,
                                                         SettingsManager::MaxSensitivity,
                                                         keys::defaults::Sensitivity);
    // Added last, when the manager's control fields are already filled.
    panel.addComponent<SettingsPanelFaces>().settings = settings;
}

}  // namespace scenes
