#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/signal.h"

namespace eng {
class GameObject;
namespace ui {
class Text;
}
}  // namespace eng

// One aircraft of the shop, in the order the mission scenes list theirs.
struct players {
    eng::Ref<eng::GameObject> playerObject;
    std::int32_t price = 0;
    std::vector<std::string> info;
};

// The turntable aircraft shop: browse with "Next" / "Previous", buy with the mission coins,
// pick an owned one with "Select". Whatever is on display is the stored choice, so the mission
// scene must still check ownership before flying it.
class PlayerSelection : public eng::Component {
public:
    std::vector<players> AllPlayers;
    // The object whose transform the turntable turns.
    eng::Ref<eng::GameObject> RotationTransform;
    // Degrees per second about x, y and z.
    glm::vec3 RotationSpeed{0.0f, 30.0f, 0.0f};
    std::vector<eng::Ref<eng::ui::Text>> infoTexts;
    eng::Ref<eng::ui::Text> priceText;
    std::int32_t playerIndex = 0;
    eng::Ref<eng::ui::Text> selectButtonText;
    eng::Ref<eng::ui::Text> popUpPriceText;
    eng::Ref<eng::GameObject> NextMenuObject;
    eng::Ref<eng::GameObject> backButton;
    eng::Ref<eng::GameObject> selectionMenu;
    eng::Ref<eng::GameObject> purchasePopUp;
    eng::Ref<eng::GameObject> InsufficientFundsPopUp;
    bool canRotate = true;
    float startMousePosX = 0.0f;

    // A keyboard or controller submit: a press of the selected object's name.
    void OnSubmit();
    void OnNext();
    void OnPrevious();
    // The handler on the buttons' presses; names are compared whole.
    void onButtonDown(const std::string& name);

    bool owned(int aircraft) const;

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void refresh();
    void show();
    void wrapIndex();
    void onSelect();
    void purchase();
    void setActive(const eng::Ref<eng::GameObject>& object, bool active);

    eng::ConnectionId down_ = 0;
};
