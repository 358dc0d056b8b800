#pragma once
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "state/PrefKeys.h"

namespace eng {
class GameObject;
namespace ui {
class Image;
class Rect;
class ScrollRect;
class Text;
}  // namespace ui
}  // namespace eng
class UIWeapon;
class WeaponUIManager;

// A reduced controller of the armoury screen, driving the gun list of the armoury on its
// object: display, loadout and the model view, and no purchase of any kind.
class UIMainWeapon : public eng::Component {
public:
    eng::Ref<WeaponUIManager> weaponUIManager;
    std::vector<eng::Ref<UIWeapon>> weapons;
    std::int32_t currentIndex = 0;
    eng::Ref<eng::GameObject> unlockButton;  // shown for a locked gun
    eng::Ref<eng::GameObject> nextButton;    // shown for an owned one
    eng::Ref<eng::GameObject> LoadingScreen;
    eng::Ref<eng::ui::Text> priceText;
    eng::Ref<eng::ui::Text> weaponName;
    eng::Ref<eng::ui::Text> weaponHeading;
    std::vector<eng::Ref<eng::ui::Image>> specifications;
    std::vector<eng::Ref<eng::ui::Text>> specsPercent;
    eng::Ref<eng::ui::Rect> weaponSelector;
    eng::Ref<eng::ui::ScrollRect> scroll;
    eng::Ref<eng::GameObject> rotationAxis;
    glm::quat originalAxisRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<eng::Ref<eng::GameObject>> elementsToDisableForRotation;
    static constexpr int numberOfWeaponTypes = keys::SlotCount;
    static inline bool weaponRotate = false;
    bool anyTypeSelected = false;
    bool isrotate = false;

    void onClickNextItem();
    void onClickPreviousItem();
    void checkUnlockStatus();
    void selectWeaponNumber(int number);
    void onClickNext();
    void onClickBuy() {}  // this screen sells nothing
    void onClickAdd() {}
    void onClickWeapon();
    void disableRotation();
    void returnToOriginalRotation();

    static void reset() { weaponRotate = false; }

protected:
    void awake() override;
    void start() override;

private:
    void step(int by);
    void slideElements(bool viewOn);
    UIWeapon* gun(int index) const;
    eng::Routine returnRotationRoutine();
};
