#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/signal.h"

namespace eng {
class GameObject;
class PrefStore;
namespace ui {
class Button;
class Slider;
}  // namespace ui
}  // namespace eng

class InGameUIManager;
class SmoothMouseLook;

// The settings screen's switches: stored the moment they change, applied again whenever a
// settings controller comes up (the menu and every gameplay scene), which is also what brings
// the volume back after an exit turned it down.
class SettingsManager;

// On the settings panel: each time it opens, its faces are drawn from the store, so a panel
// built but never set up by a level (the menu's) shows one face a switch.
class SettingsPanelFaces : public eng::Component {
public:
    eng::Ref<SettingsManager> settings;

protected:
    void onEnable() override;
};

class SettingsManager : public eng::Component {
public:
    static inline eng::Ref<SettingsManager> instance;
    bool musicStatusBool = false;  // true: music off
    bool soundStatusBool = false;  // true: sound effects off
    bool autoShotstatusBool = false;
    eng::Ref<InGameUIManager> inGameUIManager;
    std::vector<eng::Ref<eng::ui::Button>> qualityBtns;  // low, medium, high
    eng::Ref<eng::GameObject> AutoFireEnable;
    eng::Ref<eng::GameObject> AutoFireDisabled;
    // Pairs: element 0 the on button, element 1 the off button.
    std::vector<eng::Ref<eng::ui::Button>> musicBtnSet;
    std::vector<eng::Ref<eng::ui::Button>> aimAssistBtnSet;
    std::vector<eng::Ref<eng::ui::Button>> soundBtnSet;
    eng::Ref<eng::ui::Slider> slider;
    eng::Ref<SmoothMouseLook> senstivityComponent;
    bool status = false;  // automatic fire as last applied

    // A look that is not wired here listens instead.
    eng::Signal<float> sensitivityChanged;

    // The slider's range, which every stored sensitivity is brought into.
    static constexpr float MinSensitivity = 0.5f;
    static constexpr float MaxSensitivity = 6.0f;

    // The stored options as play may use them: whatever the store holds (a value written by
    // another build, by hand or by QA), these read something playable.
    static float storedSensitivity(const eng::PrefStore& prefs);
    static bool storedAimAssist(const eng::PrefStore& prefs);
    static bool storedAutoShoot(const eng::PrefStore& prefs);
    static std::int32_t storedQuality(const eng::PrefStore& prefs);
    static bool storedMusicOff(const eng::PrefStore& prefs);
    static bool storedSoundOff(const eng::PrefStore& prefs);

    void onClickMusic(bool status);
    void onClickSound(bool status);
    void onClickAimAssist(bool status);
    void aimAssitEnabler();
    void aimAssitDisabler();
    void onClickQuality(int q);
    void AutoShootstate(bool state);
    void getAndSetAutoShootBool();
    void onClickAutoShoot(bool status);
    void changeSenstivityValue();
    // Every switch's face, the quality buttons and the slider as the store has them.
    void drawFaces();
    static void shiftButtonInteractability(const std::vector<eng::Ref<eng::ui::Button>>& pair,
                                           bool status);

    static void reset();

protected:
    void awake() override;
    void start() override;

private:
    void applySensitivity(float value);
    void showFireButtons(bool shown) const;
    void registerOperations();
};
