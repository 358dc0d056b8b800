#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

enum class WeaponCategory { PISTOL = 0, SMG = 1, ASSAULTRIFLE = 2, SHOTGUN = 3, MACHINEGUN = 4, SNIPER = 5, ITEM = 6 };

// One gun of the armoury's catalogue, on its 3D model. Its ownership is stored under the
// model's object name, which is also what the loadout slots hold.
class UIWeapon : public eng::Component {
public:
    UIWeapon() = default;
    UIWeapon(eng::GameObject& model, bool owned, std::int32_t cashPrice);

    std::string name;  // shown upper-cased; also the stem of its video counter's key
    eng::Ref<eng::GameObject> weapon;
    bool unlocked = false;
    std::int32_t price = 0;
    std::int32_t Gems = 0;
    std::int32_t TargetAds = 0;
    std::int32_t WatchedAds = 0;
    std::vector<float> specifications;  // 0..1, in the order of the screen's bars
    std::int32_t selection = -1;        // loadout slot, -1 for none
    eng::Ref<eng::GameObject> scrollItem;  // its list entry; child 0 of child 1 is the lock
    WeaponCategory category = WeaponCategory::PISTOL;

    // Takes the stored state; a stored value other than 0 or 1 leaves the entry as it is.
    void getUnlockStatus();
    void unlockWeapon();
    void lockWeapon();
    void savePlayerPrefrence(std::int32_t unlockStatus);

    void activate();
    void deactivate();
    void rotateItem();
    std::string getName() const;
    void setPrice(std::int32_t value) { price = value; }
    void setWeaponType(std::int32_t slot) { selection = slot; }
    std::int32_t getWeaponType() const { return selection; }

private:
    eng::GameObject* lockIcon() const;
};
