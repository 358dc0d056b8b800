/*
 * Runs the screen shown before a mission, from the tilt choice to the handover to the game.
 * Buttons set mode, while "Start" or the Space key leads to lateStart, which slides and fades the
 * screen once and launches the startUp routine. That routine announces the mode, swaps the panels,
 * waits HudTime, shows the hud and hides this object. Blur follows the component being enabled,
 * and the routine also ends it early.
 */
#include "aircombat/flight/AccelerationUI.h"

#include <any>

#include "aircombat/ZorvEvents.h"
#include "aircombat/ZorvTweener.h"
#include "platform/engine/anim/blur.h"
#include "platform/engine/anim/camera.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"

namespace {

// The two images are exclusive: turning the highlighted one on turns the plain one off.
void highlight(const std::array<eng::Ref<eng::ui::Image>, 2>& button, bool on) {
    if (button[0]) button[0]->setEnabled(on);
    if (button[1]) button[1]->setEnabled(!on);
}

}  // namespace

void AccelerationUI::awake() {
    operation("OnButtonPressed", [this](const std::any& a) {
        // The pointer form of any_cast yields null for another type, so a payload that is not a
        // std::string is ignored rather than throwing.
        if (const auto* s = std::any_cast<std::string>(&a)) OnButtonPressed(*s);
    });
    operation("lateStart", [this] { lateStart(); });
    fadeBackground(0.0f, 0.01f);
    fadeBackground(0.6f, 1.0f);
}

void AccelerationUI::onEnable() {
    if (!blurScript) {
        if (eng::Camera* cam = eng::Camera::main(engine()))
            blurScript = cam->gameObject().getComponent<eng::BlurEffect>();
    }
    setBlur(true);
}

void AccelerationUI::onDisable() { setBlur(false); }

void AccelerationUI::update() {
    if (engine().input().keyDown("Space")) OnButtonPressed("Start");
}

void AccelerationUI::setBlur(bool on) {
    if (blurScript) blurScript->setEnabled(on);
}

void AccelerationUI::fadeBackground(float alpha, float seconds) {
    if (!blackbg) return;
    for (eng::ui::Image* image : blackbg->getComponentsInChildren<eng::ui::Image>(true))
        image->crossFadeAlpha(alpha, seconds, false);
}

void AccelerationUI::OnButtonPressed(const std::string& buttonName) {
    if (buttonName == "30") {
        highlight(button30, true);
        highlight(button70, false);
        mode = 30;
    } else if (buttonName == "70") {
        highlight(button70, true);
        highlight(button30, false);
        mode = 70;
    } else if (buttonName == "Start") {
        lateStart();
    }
}

void AccelerationUI::lateStart() {
    // Both the button and the Space key lead here, and repeated presses must not launch a second
    // startUp.
    if (doOnce) return;
    doOnce = true;
    if (slideTweener) {
        const float width = static_cast<float>(engine().service<eng::Device>().screenWidth());
        slideTweener->tweenBegin = glm::vec3(0.0f);
        // The slide ends one and a half screen widths to the side: 1620 on a screen 1080 wide.
        slideTweener->tweenFinish = glm::vec3(1.5f * width, 0.0f, 0.0f);
        slideTweener->beginTween();
    }
    fadeBackground(0.0f, 0.9f);
    startRoutine(startUp());
}

eng::Routine AccelerationUI::startUp() {
    // Leaves time for the 0.9 second fade to finish before the panels are switched off. The mode
    // is read after this wait, so a choice changed during it still counts.
    co_await eng::WaitSeconds{1.0f};
    if (!ZorvEvents::OnGameStart.empty()) ZorvEvents::OnGameStart.emit(std::int32_t{mode});
    if (Accelui) Accelui->setActive(false);
    if (blackbg) blackbg->setActive(false);
    setBlur(false);
    if (missionUi) missionUi->setActive(true);
    co_await eng::WaitSeconds{HudTime};
    if (hud) hud->setActive(true);
    // Put back inside the screen, which is itself hidden now, for the next time it shows.
    gameObject().setActive(false);
    // No co_await stands between hiding the screen and these lines, so they run in the same
    // resumption.
    if (Accelui) Accelui->setActive(true);
    if (blackbg) blackbg->setActive(true);
}
