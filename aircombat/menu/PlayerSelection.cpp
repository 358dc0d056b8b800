/*
 * Lets the player browse aircraft, buy one and go on to the next menu with it. Button names arrive
 * through ZorvButton or OnSubmit and meet in onButtonDown; browsing changes playerIndex at once,
 * and refresh has show redraw 0.1 s later. Buying takes two steps: onSelect compares price and
 * balance and opens one of two pop-ups, then purchase repeats the checks before it charges.
 * Ownership and the chosen index are kept in the preferences, while update separately turns the
 * display.
 */
#include "aircombat/menu/PlayerSelection.h"

#include <algorithm>

#include "aircombat/AirKeys.h"
#include "aircombat/Vibration.h"
#include "aircombat/ZorvButton.h"
#include "aircombat/ZorvEvents.h"
#include "aircombat/ZorvHelper.h"
#include "aircombat/menu/TotalCurrency.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/math.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/text.h"

namespace {

void setLabel(const eng::Ref<eng::ui::Text>& label, std::string text) {
    if (label) label->setText(std::move(text));
}

}  // namespace

void PlayerSelection::setActive(const eng::Ref<eng::GameObject>& object, bool active) {
    if (object) object->setActive(active);
}

bool PlayerSelection::owned(int aircraft) const {
    // A key that was never written reads as 0, so an aircraft counts as not owned until 1 is
    // stored.
    return engine().prefs().getInt(airkeys::purchaseStatus(aircraft), 0) == 1;
}

void PlayerSelection::onEnable() {
    setLabel(priceText, "Free");
    playerIndex = 0;
    // Aircraft 0 is recorded as owned before the first refresh, so it can be selected without a
    // purchase.
    engine().prefs().setInt(airkeys::purchaseStatus(0), 1);
    refresh();
    down_ = ZorvButton::buttonDown.connect(*this, [this](const std::string& n) { onButtonDown(n); });
    setActive(purchasePopUp, false);
    setActive(InsufficientFundsPopUp, false);
    setActive(selectionMenu, true);
    setActive(backButton, true);
}

void PlayerSelection::onDisable() {
    ZorvButton::buttonDown.disconnect(down_);
    down_ = 0;
}

void PlayerSelection::wrapIndex() {
    const int count = static_cast<int>(AllPlayers.size());
    // With three aircraft, 3 becomes 0 and -1 becomes 2. An empty list always ends at 0, which is
    // why users of the list still check for empty.
    if (playerIndex > count - 1)
        playerIndex = 0;
    else if (playerIndex < 0)
        playerIndex = std::max(count - 1, 0);
}

void PlayerSelection::refresh() {
    // Wrapped at once, so a press in the moment before the display catches up never reads
    // past the list.
    wrapIndex();
    if (!ZorvEvents::ZorvTweenCall.empty()) ZorvEvents::ZorvTweenCall.emit("OnPlayerInfoUpdate");
    // Quick presses queue several redraws, but each one reads playerIndex when it runs, so the
    // last press decides what is shown.
    startRoutine(ZorvHelper::waitThenCallback(0.1f, [this] { show(); }, true));
}

void PlayerSelection::show() {
    wrapIndex();
    if (AllPlayers.empty()) return;
    // All models are switched off before one is switched on, so whichever was shown before needs
    // no tracking.
    for (const players& p : AllPlayers)
        if (p.playerObject) p.playerObject->setActive(false);
    const players& shown = AllPlayers[static_cast<std::size_t>(playerIndex)];
    const std::string price = std::to_string(shown.price);
    setLabel(priceText, price);
    setLabel(popUpPriceText, "Do you want to purchase this For " + price + "?");
    // Slots beyond this aircraft's info are blanked, or lines from the previous one would remain.
    for (std::size_t i = 0; i < infoTexts.size(); ++i)
        setLabel(infoTexts[i], i < shown.info.size() ? shown.info[i] : std::string());
    if (owned(playerIndex)) {
        setLabel(selectButtonText, "Select");
        setLabel(priceText, "Purchased");
    } else {
        setLabel(selectButtonText, "Buy");
    }
    // The price label is written in rising priority: the number, then Purchased if owned, then
    // Free for aircraft 0, which is owned as well and would otherwise read Purchased.
    if (playerIndex == 0) setLabel(priceText, "Free");
    if (shown.playerObject) shown.playerObject->setActive(true);
    engine().prefs().setInt(airkeys::PlayerIndex, playerIndex);
}

void PlayerSelection::OnNext() {
    ++playerIndex;
    refresh();
}

void PlayerSelection::OnPrevious() {
    --playerIndex;
    refresh();
}

void PlayerSelection::OnSubmit() {
    auto* selected = engine().service<eng::ui::EventSystem>().selected();
    // The selected object's name stands in for a button's, so OnSubmit follows the same branches
    // as a press.
    const std::string name = selected ? selected->name() : std::string();
    engine().log().line(name);
    onButtonDown(name);
}

void PlayerSelection::onButtonDown(const std::string& name) {
    if (name == "Select") {
        onSelect();
    } else if (name == "Next") {
        OnNext();
    } else if (name == "Previous") {
        OnPrevious();
    } else if (name == "Ok") {
        setActive(InsufficientFundsPopUp, false);
        setActive(selectionMenu, true);
    } else if (name == "Yes") {
        // Must run before the pop-up closes, because purchase refuses to act unless purchasePopUp
        // is active.
        purchase();
        setActive(purchasePopUp, false);
        setActive(selectionMenu, true);
    } else if (name == "No") {
        setActive(purchasePopUp, false);
        setActive(selectionMenu, true);
    }
    // Outside the branches, so a name that matches none of them still clicks and vibrates.
    if (!ZorvEvents::playSingleshotsounds.empty()) ZorvEvents::playSingleshotsounds.emit("Click");
    Vibration::Vibrate(engine(), 5);
}

void PlayerSelection::onSelect() {
    if (AllPlayers.empty()) return;
    // Ownership, not the button's wording: the wording lags a press by the display's delay.
    if (!owned(playerIndex)) {
        const std::int32_t price = AllPlayers[static_cast<std::size_t>(playerIndex)].price;
        // A balance equal to the price is enough: 500 coins for a price of 500 opens the purchase
        // pop-up. Either pop-up replaces the selection menu until it is answered.
        if (TotalCurrency::balance(engine()) < price)
            setActive(InsufficientFundsPopUp, true);
        else
            setActive(purchasePopUp, true);
        setActive(selectionMenu, false);
        return;
    }
    // Stored again although show does so too, since a press can come before the delayed redraw.
    engine().prefs().setInt(airkeys::PlayerIndex, playerIndex);
    setActive(NextMenuObject, true);
    setActive(backButton, true);
    gameObject().setActive(false);
}

void PlayerSelection::purchase() {
    // Only a confirmation of the offer on screen buys, once, and only with the coins for it:
    // any other "Yes" (a quit dialog, a second tap) must not charge.
    if (AllPlayers.empty() || !purchasePopUp || !purchasePopUp->activeInHierarchy()) return;
    if (owned(playerIndex)) return;
    // A negative price is raised to 0, as subtracting it would hand out coins.
    const std::int32_t price = std::max(AllPlayers[static_cast<std::size_t>(playerIndex)].price, 0);
    // Checked again because the balance may have changed since onSelect opened the offer.
    if (TotalCurrency::balance(engine()) < price) return;
    engine().prefs().setInt(airkeys::purchaseStatus(playerIndex), 1);
    // Exactly one of the two paths charges, depending on whether a TotalCurrency instance is
    // registered.
    if (TotalCurrency::Static)
        TotalCurrency::Static->SubtractCurrency(price);
    else
        TotalCurrency::credit(engine(), -price);
    refresh();
}

void PlayerSelection::update() {
    const eng::Input& input = engine().input();
    const float x = input.pointerPosition().x;
    if (input.pointerDown()) {
        canRotate = false;
        // Anchoring at the press makes the first drag distance zero, so the model does not jump
        // when touched.
        startMousePosX = x;
    }
    if (input.pointerUp()) canRotate = true;
    if (!RotationTransform) return;
    const float dt = engine().time().deltaTime();
    // The idle spin stops from press to release, even when the pointer is outside the drag band.
    if (canRotate)
        RotationTransform->transform().rotate(eng::math::fromEulerDegrees(RotationSpeed * dt * -0.6f));
    if (input.pointerHeld()) {
        const int width = engine().service<eng::Device>().screenWidth();
        // Drags count only in the middle of the screen: on a width of 1920, between 240 and about
        // 1684.
        const float low = static_cast<float>(width / 8);
        const float high = static_cast<float>(width) / 1.14f;
        if (x > low && x < high) {
            RotationTransform->transform().rotate(
                eng::math::fromEulerDegrees(RotationSpeed * dt * (startMousePosX - x)));
            // Moving the anchor each time makes the turn follow the distance since the last
            // handled frame, not since the press.
            startMousePosX = x;
        }
    }
}
