#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "state/PrefKeys.h"

namespace eng {
class Animator;
class GameObject;
class PrefStore;
namespace ui {
class Button;
class Image;
class Rect;
class ScrollRect;
class Text;
}  // namespace ui
}  // namespace eng
class CameraOrbitController;
class UIWeapon;

// The armoury: a carousel of gun models with their statistics, price and unlock state, buying
// with cash or crystals, unlocking by videos, the loadout the gameplay scenes read, and a close
// look at the model that the camera orbits and zooms in on.
class WeaponUIManager : public eng::Component {
public:
    static inline eng::Ref<WeaponUIManager> instance;

    std::vector<eng::Ref<UIWeapon>> weapons;
    eng::Ref<eng::GameObject> Equipted;  // the equipped badge
    std::vector<eng::Ref<eng::ui::Text>> specsPercent;
    std::int32_t currentIndex = 0;
    eng::Ref<eng::GameObject> canvas;
    std::int32_t weaponsAmount = 0;

    eng::Ref<eng::GameObject> BuyButton;
    eng::Ref<eng::GameObject> unlockWithDiamondBtn;
    eng::Ref<eng::GameObject> VideoUnlockBtn;
    eng::Ref<eng::GameObject> nextButton;  // shown for an owned gun: go on with it
    eng::Ref<eng::GameObject> LoadingScreen;
    eng::Ref<eng::GameObject> weapon;  // the gun display, hidden while a refusal is shown
    eng::Ref<eng::GameObject> notEnoughCash;
    eng::Ref<eng::GameObject> notEnoughDiamonds;

    eng::Ref<eng::ui::Text> priceText;
    eng::Ref<eng::ui::Text> gemPriceText;
    eng::Ref<eng::ui::Text> TargetAdsText;
    eng::Ref<eng::ui::Text> WatchedAdsText;

    eng::Ref<eng::GameObject> rotationAxis;
    static constexpr int numberOfWeaponTypes = keys::SlotCount;
    eng::Ref<eng::ui::Button> primaryWeaponBtn;
    eng::Ref<eng::ui::Button> secondaryWeaponBtn;
    bool anyTypeSelected = false;  // a loadout has been saved before

    std::vector<eng::Ref<eng::ui::Image>> specifications;  // the statistics bars
    eng::Ref<eng::ui::Text> weaponName;
    eng::Ref<eng::ui::Text> weaponHeading;
    eng::Ref<eng::ui::Rect> weaponSelector;
    eng::Ref<eng::GameObject> weaponEquipted;
    eng::Ref<eng::ui::ScrollRect> scroll;

    // Slide away (each with a UIElementAnimation) while the model is looked at.
    std::vector<eng::Ref<eng::GameObject>> elementsToDisableForRotation;
    eng::Ref<eng::Animator> elementAnimation;  // the armoury panel's own animation
    static inline bool weaponRotate = false;   // the model view is on
    eng::Ref<eng::GameObject> backFromViewBtn;

    glm::quat originalAxisRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 originalAxisPosition{0.0f};
    eng::Ref<eng::GameObject> weaponRotationAxis;
    float lerpZoomingDuration = 10.0f;
    glm::vec3 startingPosition{0.0f};
    eng::Ref<eng::GameObject> UnlockWeapon;  // shown while the gun on show is locked
    bool isrotate = false;
    glm::vec3 Original_Pos_Z{0.0f};
    float lerp = 0.0f;  // zoom progress, 0..1
    eng::Ref<CameraOrbitController> orbitCamera;

    // Where the camera stands when the model view is left, and the zoom's two ends.
    static constexpr glm::vec3 kCameraHome{-7.6f, 1.0f, -10.0f};
    static constexpr float kFarDistance = 48.0f;
    static constexpr float kNearDistance = 35.0f;

    // Carousel.
    void onClickNextItem();
    void onClickPreviousItem();
    void selectWeapon(int index);
    // Shows the gun stored as "SelectedGun".
    void LatestSelectedGun();

    // Buying, videos and the loadout.
    void onClickBuy();
    void BuyWithDiamond();
    void selectWeaponNumber(int number);
    void onClickNext();
    void setWeaponsPrefs(int number);
    // Counts one watched video for the gun on show.
    void UpdateGunVideoAdDetails();
    void UpdateGunsAdsTextDetails();

    // Redraw.
    void checkUnlockStatus();
    void updatePriceUI();
    void checkEquipment(const UIWeapon& gun);
    void checkSelectorMovement();
    void SelectorPosition(float pos);
    void setFalseAllGuns();

    // The model view.
    void onClickWeapon();
    void enableRotation();
    // Ends the model view.
    void disableRotation();
    void onClickBackFromView();
    void setUIActiveStatus(bool status);
    void returnToOriginalRotation();

    void loadLevel();
    // Development aids, bound to nothing in a release scene.
    void onClickAdd();
    void clearPrefs();

    UIWeapon* current() const;

    // The stored keys that say a gun of the armoury's list is owned: none for the pistol,
    // both spellings for the shotgun, none past the end of the table.
    static std::vector<std::string_view> ownershipKeys(int index);
    static void writeOwnership(eng::PrefStore& prefs, int index, bool owned);
    // Reads slots "0" and "1" into the guns' selection; whether slot "0" was ever saved.
    static bool restoreLoadout(eng::PrefStore& prefs, const std::vector<eng::Ref<UIWeapon>>& guns);
    // Puts the gun at index into loadout slot number, the gun there taking its old slot.
    static void equip(eng::PrefStore& prefs, const std::vector<eng::Ref<UIWeapon>>& guns,
                      int index, int number, bool& anyTypeSelected);

    static void reset() {
        instance.reset();
        weaponRotate = false;
    }

protected:
    void awake() override;
    void update() override;

private:
    void registerOperations();
    void setGunsPrefs();
    void step(int by);
    void startUIAnimations(bool viewOn);
    void refuse(eng::GameObject* popUp);
    void buy(bool withCrystals);
    eng::Routine autoCloseGunGiftPanel();
    eng::Routine returnRotationRoutine();
    bool valid(int index) const { return index >= 0 && index < static_cast<int>(weapons.size()); }
};
