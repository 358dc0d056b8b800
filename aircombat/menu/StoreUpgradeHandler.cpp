/*
 * Sells one upgrade row a level at a time. A button press reaches OnButtonDown, which reads the
 * level from the prefs, weighs its price against the coin balance, charges, stores the next level
 * and redraws through ShowProgress. The level is never cached, so the redraw must come after the
 * store. Presses are heard only between onEnable and onDisable.
 */
#include "aircombat/menu/StoreUpgradeHandler.h"

#include <algorithm>

#include "aircombat/ZorvButton.h"
#include "aircombat/menu/TotalCurrency.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

void StoreUpgradeHandler::onEnable() {
    down_ = ZorvButton::buttonDown.connect(*this, [this](const std::string& n) { OnButtonDown(n); });
    ShowProgress();
}

void StoreUpgradeHandler::onDisable() {
    ZorvButton::buttonDown.disconnect(down_);
    down_ = 0;
}

std::int32_t StoreUpgradeHandler::level() const {
    return std::max(engine().prefs().getInt(gameObject().name(), 0), 0);
}

float StoreUpgradeHandler::fillAt(std::int32_t at) const {
    // With fills {0, 0.5, 1}, level 1 gives 0.5 and level 5 is held to index 2, giving 1.
    if (at <= 0 || ProgressFillAmount.empty()) return 0.0f;
    const auto last = static_cast<std::int32_t>(ProgressFillAmount.size()) - 1;
    return ProgressFillAmount[static_cast<std::size_t>(std::min(at, last))];
}

void StoreUpgradeHandler::ShowProgress() {
    const std::int32_t at = level();
    const float fill = fillAt(at);
    if (ProgressFill) ProgressFill->setFillAmount(fill);
    // The completion changes are only ever applied here, not undone when the fill is lower.
    if (fill >= 1.0f) {
        if (OnCompleteDisableObject) OnCompleteDisableObject->setActive(false);
        if (onCompleteStringText) onCompleteStringText->setText(stringToWriteOnComplete);
    }
    if (CurrentUpgradeCurrency && !purchaseCurrency.empty()) {
        const auto last = static_cast<std::int32_t>(purchaseCurrency.size()) - 1;
        // With prices {100, 200, 300}, level 1 shows 200; level 3, past the end, keeps showing
        // 300.
        CurrentUpgradeCurrency->setText(
            std::to_string(purchaseCurrency[static_cast<std::size_t>(std::clamp(at, 0, last))]));
    }
}

void StoreUpgradeHandler::OnButtonDown(const std::string& name) {
    if (name.find(BuyButtonName) == std::string::npos) return;
    const std::int32_t at = level();
    const float fill = ProgressFill ? ProgressFill->fillAmount() : fillAt(at);
    if (fill == 1.0f) return;
    // Past the last price the row is complete, whatever its bar was configured to show.
    if (static_cast<std::size_t>(at) >= purchaseCurrency.size()) return;
    // A negative price counts as free, so a purchase cannot add coins.
    const std::int32_t price = std::max(purchaseCurrency[static_cast<std::size_t>(at)], 0);
    // A balance equal to the price is enough. On a shortfall neither coins nor level change.
    if (TotalCurrency::balance(engine()) < price) {
        if (NoCurrenPopUp) NoCurrenPopUp->setActive(true);
        if (DeactivateMenu) DeactivateMenu->setActive(false);
        if (backbuttonhandler) backbuttonhandler->setActive(false);
        return;
    }
    if (TotalCurrency::Static)
        TotalCurrency::Static->SubtractCurrency(price);
    else
        TotalCurrency::credit(engine(), -price);
    engine().prefs().setInt(gameObject().name(), at + 1);
    ShowProgress();
}
