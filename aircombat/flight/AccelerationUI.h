#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace eng {
class BlurEffect;
class GameObject;
namespace ui {
class Image;
}
}  // namespace eng
class ZorvTweener;

// The tilt-calibration screen before a mission: the player picks how the phone is held
// ("30" or "70") and starts; the hub hears the choice with OnGameStart.
class AccelerationUI : public eng::Component {
public:
    // Each: the highlighted image, then the plain one.
    std::array<eng::Ref<eng::ui::Image>, 2> button30;
    std::array<eng::Ref<eng::ui::Image>, 2> button70;
    eng::Ref<eng::GameObject> hud;
    eng::Ref<eng::GameObject> missionUi;
    eng::Ref<eng::GameObject> Accelui;
    eng::Ref<eng::GameObject> blackbg;
    float HudTime = 1.0f;
    std::int32_t mode = 30;
    eng::Ref<ZorvTweener> slideTweener;
    eng::Ref<eng::BlurEffect> blurScript;
    bool doOnce = false;

    void OnButtonPressed(const std::string& buttonName);
    void lateStart();

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void fadeBackground(float alpha, float seconds);
    void setBlur(bool on);
    eng::Routine startUp();
};
