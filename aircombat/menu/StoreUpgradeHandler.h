#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/signal.h"

namespace eng {
class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace eng

// One upgrade row of the store: sells its levels one at a time for coins and fills its bar.
// Its level is stored under the row's object name; a press of any button whose name contains
// BuyButtonName buys.
class StoreUpgradeHandler : public eng::Component {
public:
    // The price of the next level, by the current level.
    std::vector<std::int32_t> purchaseCurrency;
    // The bar at each level (level 0 always shows empty).
    std::vector<float> ProgressFillAmount;
    eng::Ref<eng::ui::Image> ProgressFill;
    eng::Ref<eng::ui::Text> CurrentUpgradeCurrency;
    std::string BuyButtonName = "BUY";
    eng::Ref<eng::GameObject> NoCurrenPopUp;
    eng::Ref<eng::GameObject> backbuttonhandler;
    eng::Ref<eng::GameObject> DeactivateMenu;
    eng::Ref<eng::GameObject> OnCompleteDisableObject;
    eng::Ref<eng::ui::Text> onCompleteStringText;
    std::string stringToWriteOnComplete;

    void ShowProgress();
    void OnButtonDown(const std::string& name);

    // The stored level, never below 0.
    std::int32_t level() const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    float fillAt(std::int32_t level) const;

    eng::ConnectionId down_ = 0;
};
