/*
 * Sends the Escape key and matching on-screen buttons to one handler, which closes the active menu
 * and opens the one paired with it. The button connection lasts only while the component is
 * enabled.
 */
#include "aircombat/hud/BackButtonHandler.h"

#include "aircombat/Vibration.h"
#include "aircombat/ZorvButton.h"
#include "aircombat/ZorvEvents.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"

void BackButtonHandler::onEnable() {
    buttons_ = ZorvButton::buttonDown.connect(*this, [this](const std::string& name) {
        engine().log().line(name);
        // A substring match, so with "Back" a button called "ShopBack" also counts.
        if (name.find(backButtoName) != std::string::npos) OnBackButtonPress();
    });
}

void BackButtonHandler::onDisable() {
    ZorvButton::buttonDown.disconnect(buttons_);
    buttons_ = 0;
}

void BackButtonHandler::update() {
    if (engine().input().keyUp("Escape")) OnBackButtonPress();
}

void BackButtonHandler::OnBackButtonPress() {
    ZorvEvents::playSingleshotsounds.emit("Click");
    Vibration::Vibrate(engine(), 5);
    if (MenusCombinations.empty()) return;
    if (QuitMenu && QuitMenu->activeInHierarchy()) {
        engine().service<eng::Device>().quit();
        return;
    }
    // List order decides: the first step whose DeactivateMenu is showing wins. Returning at once
    // matters, because the menu just opened may be the DeactivateMenu of a later step and would be
    // closed by the same press.
    for (const ActivateAndDeactivateMenu& step : MenusCombinations) {
        if (!step.DeactivateMenu || !step.DeactivateMenu->activeInHierarchy()) continue;
        if (step.isDisable && backButton) backButton->setActive(false);
        if (step.ActivateMenu) step.ActivateMenu->setActive(true);
        step.DeactivateMenu->setActive(false);
        return;
    }
}
