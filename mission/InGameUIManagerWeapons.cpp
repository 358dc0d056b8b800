// The weapon half of the level controller: the weapon bar, melee and fire buttons, automatic
// fire, crosshairs and the gift-gun progress.
#include <any>
#include <array>

#include "menu/SoundMananger.h"
#include "mission/InGameUIManager.h"
#include "mission/giftGunsProgress.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/kits/fps/fps_player.h"
#include "platform/kits/fps/player_weapons.h"
#include "platform/kits/fps/weapon_behavior.h"
#include "state/GameModes.h"
#include "state/LevelAndModeHandler.h"
#include "state/PrefKeys.h"

namespace {

// The preview object carries its variants as children: child 0 holds a gun picture, and the two
// marks below are the child indices 1 and 2, used by showPreview.
constexpr int kGunCount = static_cast<int>(keys::Guns.size());
constexpr int kNoFurtherGunMark = 1;
constexpr int kBlasterMark = 2;
constexpr int kBlasterWeapon = 22;

// Kit weapons count down while the armoury counts up, so one subtraction converts: weapon 29 is
// armoury gun 0, weapon 22 is 7 and weapon 18 is 11. Call isGunWeapon first, since a melee index
// such as the knife's 30 would give -1.
int armouryOf(int weapon) { return InGameUIManager::PistolWeapon - weapon; }
bool isGunWeapon(int w) {
    return w >= InGameUIManager::LastGunWeapon && w <= InGameUIManager::PistolWeapon;
}

// Bounds-checked lookup in a list of references. An index outside the list gives null, so a scene
// with fewer buttons than expected is tolerated, and callers may pass -1 for "none".
template <class T>
T* at(const std::vector<eng::Ref<T>>& list, int i) {
    if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(i)].get();
}
// The same lookup for plain values. The pointer leads into the vector itself, so use it before the
// list can change.
template <class T>
const T* at(const std::vector<T>& list, int i) {
    if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<std::size_t>(i)];
}

void show(eng::GameObject* object, bool shown) {
    if (object) object->setActive(shown);
}
void show(const eng::Ref<eng::GameObject>& object, bool shown) { show(object.get(), shown); }
template <class C>
void showObjectOf(const eng::Ref<C>& component, bool shown) {
    if (component) component->gameObject().setActive(shown);
}

// Null for a null parent or a child that is not there, so the result can go straight into show.
eng::GameObject* childOf(eng::GameObject* parent, int i) {
    if (!parent) return nullptr;
    eng::Transform* child = parent->transform().child(static_cast<std::size_t>(i));
    return child ? &child->gameObject() : nullptr;
}
eng::GameObject* firstChild(eng::GameObject* parent) { return childOf(parent, 0); }

void enableImage(const eng::Ref<eng::ui::Image>& image, bool enabled) {
    if (image) image->setEnabled(enabled);
}

// Crosshair picture per kit weapon, for the guns that have one.
int crossHairOf(int w) {
    // Weapons without a picture give -1, which at() turns into null, and the crosshair then keeps
    // its present sprite.
    switch (w) {
        case 29: case 26: case 19: case 18: return 0;
        case 27: case 21: return 1;
        case 28: case 25: case 22: return 2;
        case 24: case 20: return 3;
        case 23: return 4;
        default: return -1;
    }
}

}  // namespace

std::string InGameUIManager::shownGunName(int a) {
    static constexpr std::array<const char*, 12> names = {
        "Pistol", "AK-47", "SMG",     "CQ16", "Vector", "Slugger",
        "QK",     "Blaster", "Shortgun", "HMG", "Sniper", "AMRifle"};
    if (a < 0 || a >= static_cast<int>(names.size())) return {};
    return names[static_cast<std::size_t>(a)];
}

// Both handlers ignore the index the signal carries and read the state from playerWeapons, so that
// field has to be set to the same kit before the signals arrive.
void InGameUIManager::attachWeapons(kit::PlayerWeapons& weapons) {
    playerWeapons = weapons;
    const eng::Ref<InGameUIManager> self(*this);
    weapons.onWeaponChanged.connect(*this, [self, kit = eng::Ref<kit::PlayerWeapons>(weapons)](int) {
        self->changeGunSprite();
        self->setCrossHairRandomly();
        // This runs last because changeGunSprite ends with setControl(false) for a gun; here the
        // held weapon's own melee flag decides. With nothing held, the gun controls are shown.
        const auto* held = kit ? kit->heldWeapon() : nullptr;
        self->setControl(held && held->melee);
    });
    // The second call overrides the first while a gun is held. With a melee weapon in hand
    // setNextGunSprite returns early, and the picture chosen by nextGunSprite stays.
    weapons.onWeaponCycled.connect(*this, [self](int) {
        self->nextGunSprite();
        self->setNextGunSprite();
    });
}

// Brings the kit's cycle and the Unlocked flags in line with the stored purchases. The pistol,
// armoury gun 0, is left out of the loop, so its place in the cycle is not touched here.
void InGameUIManager::setWeaponCycle() {
    if (!playerWeapons) return;
    eng::PrefStore& prefs = engine().prefs();
    // Every gun going out first, then every gun coming in.
    for (const int flag : {0, 1}) {
        for (int a = 1; a < kGunCount; ++a) {
            // A stored value other than 0 or 1 matches neither pass and leaves that gun as it was.
            // With 1 stored for armoury gun 7, the second pass puts weapon 22 into the cycle.
            if (prefs.getInt(keys::Guns[static_cast<std::size_t>(a)]) != flag) continue;
            playerWeapons->setInCycle(PistolWeapon - a, flag == 1);
            if (a < static_cast<int>(gunsDetails.size()))
                gunsDetails[static_cast<std::size_t>(a)].Unlocked = flag == 1;
        }
    }
}

void InGameUIManager::changeGunSprite() {
    if (!playerWeapons) return;
    const int w = playerWeapons->currentWeapon;
    // A melee weapon leaves the bar and the stored selection on the last gun.
    if (!isGunWeapon(w)) return;
    const int a = armouryOf(w);
    if (GunName) GunName->setText(shownGunName(a));
    if (w == PistolWeapon) {
        showObjectOf(PistolSprite, true);
        showObjectOf(selectedGunSprite, false);
        // nextGunSprite reads this field, so it must be set before the call: 28 then leads to the
        // picture at armoury index 1.
        playerWeapons->nextGun = AK47Weapon;
        nextGunSprite();
    } else {
        showObjectOf(PistolSprite, false);
        if (selectedGunSprite) {
            // If the list has no sprite for this gun, the previous picture remains, but the object
            // is still shown in place of the pistol's.
            if (const std::string* sprite = at(GunSprites, a)) selectedGunSprite->setSprite(*sprite);
            selectedGunSprite->gameObject().setActive(true);
        }
    }
    // The armoury index is stored, not the kit index: holding weapon 28 saves 1.
    engine().prefs().setInt(keys::SelectedGun, a);
    setControl(false);
}

// Control 0 belongs to melee and controls 1 to 3 to guns, so the two groups are shown in turn.
// Entries past the fourth are left alone.
void InGameUIManager::setControl(bool meleeWeaponActive) {
    for (int i = 0; i < static_cast<int>(ControlBtns.size()) && i < 4; ++i)
        show(ControlBtns[static_cast<std::size_t>(i)], i == 0 ? meleeWeaponActive : !meleeWeaponActive);
}

namespace {
// The preview: child 0 with a picture, or one of the two marks.
void showPreview(eng::GameObject* preview, int shownChild, const std::string* sprite) {
    // Sets all three children on each call, so a mark from an earlier preview cannot stay visible
    // beside the picture.
    for (int i = 0; i < 3; ++i) show(childOf(preview, i), i == shownChild);
    if (shownChild != 0 || !sprite) return;
    if (auto* picture = childOf(preview, 0))
        if (auto* image = picture->getComponent<eng::ui::Image>()) image->setSprite(*sprite);
}
}  // namespace

// Shows the gun the kit will switch to. A nextGun of 0 or more takes precedence; a negative one
// means the kit is asked. The pistol as next weapon counts as the end of the row and gets the
// mark, while an index that is no gun leaves the preview unchanged.
void InGameUIManager::nextGunSprite() {
    if (!playerWeapons || !nextGun) return;
    const int n = playerWeapons->nextGun >= 0 ? playerWeapons->nextGun
                                              : playerWeapons->nextWeaponIndex();
    eng::GameObject* preview = &nextGun->gameObject();
    if (n >= LastGunWeapon && n <= AK47Weapon && n != kBlasterWeapon)
        showPreview(preview, 0, at(GunSprites, armouryOf(n)));
    else if (n == kBlasterWeapon)
        showPreview(preview, kBlasterMark, nullptr);
    else if (n == PistolWeapon)
        showPreview(preview, kNoFurtherGunMark, nullptr);
}

// Works from the gun in hand rather than from the kit's nextGun: it searches the armoury upwards
// for the next available gun and does not wrap round to the pistol.
void InGameUIManager::setNextGunSprite() {
    if (!playerWeapons || !nextGun) return;
    const int w = playerWeapons->currentWeapon;
    if (!isGunWeapon(w)) return;
    eng::GameObject* preview = &nextGun->gameObject();
    const int a = armouryOf(w);
    if (w == PistolWeapon) {
        showPreview(preview, 0, at(GunSprites, 1));
        return;
    }
    if (w == LastGunWeapon) {
        showPreview(preview, kNoFurtherGunMark, nullptr);
        return;
    }
    // A gun counts if it is unlocked or was gifted; 6, 7 and 10 are the armoury indices of the QK,
    // the Blaster and the Sniper.
    const auto available = [&](int i) {
        const GunsDetails* entry = at(gunsDetails, i);
        if (entry && entry->Unlocked) return true;
        return (i == 6 && QK_Gifted) || (i == 7 && Blaster_Gifted) || (i == 10 && Sniper_Gifted);
    };
    // Holding weapon 25 gives a = 4; with 5 and 6 unavailable and 7 gifted, the loop skips two
    // entries and shows sprite 7.
    for (int i = a + 1; i < kGunCount; ++i) {
        if (!available(i)) continue;
        const std::string* sprite = at(GunSprites, i);
        // Going from gun 5 to gun 6 takes the picture from the gunsDetails entry; GunSprites
        // remains the fallback when that entry does not exist.
        if (a == 5 && i == 6)
            if (const GunsDetails* qk = at(gunsDetails, 6)) sprite = &qk->gunSprite;
        showPreview(preview, 0, sprite);
        return;
    }
    showPreview(preview, kNoFurtherGunMark, nullptr);
}

void InGameUIManager::setCrossHairRandomly() {
    if (!playerWeapons || !fPSPlayer || !fPSPlayer->crosshair) return;
    if (const std::string* sprite = at(crossHairs, crossHairOf(playerWeapons->currentWeapon)))
        fPSPlayer->crosshair->setSprite(*sprite);
}

namespace {
void showFirstChildOf(const std::vector<eng::Ref<eng::GameObject>>& list, int i, bool shown) {
    show(firstChild(at(list, i)), shown);
}
}  // namespace

// Acts as a toggle. Asking for the weapon already held takes the pan and the knife out of the
// cycle and goes back to the first weapon; otherwise the weapon is selected and the gun selector
// hidden.
void InGameUIManager::selectWeaponByIndex(int index) {
    if (!playerWeapons || !playerWeapons->weapon(index)) return;
    playerWeapons->setInCycle(index, true);
    if (playerWeapons->currentWeapon == index) {
        playerWeapons->setInCycle(PanWeapon, false);
        playerWeapons->setInCycle(KnifeWeapon, false);
        showFirstChildOf(meleeWeaponsDown, 0, false);
        showFirstChildOf(meleeWeaponsDown, 1, false);
        enableImage(gunSelector, true);
        playerWeapons->selectFirstWeapon();
    } else {
        // The knife lights down button 0 and every other index lights button 1.
        showFirstChildOf(meleeWeaponsDown, 0, index == KnifeWeapon);
        showFirstChildOf(meleeWeaponsDown, 1, index != KnifeWeapon);
        playerWeapons->selectWeapon(index);
        enableImage(gunSelector, false);
    }
    // The range test comes first so that a negative mode is not passed to isMission.
    if ((currentMode >= 0 && modes::isMission(currentMode))) {
        eng::GameObject* up = at(meleeWeaponsUP, 2);
        if (up && up->activeSelf()) {
            up->setActive(false);
            show(at(meleeWeaponsDown, 2), true);
        }
    }
}

// The knife (down button 0, up button 1 shown) and the pan (down button 1, up button 0 shown)
// are mirror images.
void InGameUIManager::selectMelee(int weapon, int down, int up) {
    // Here down and up must each be 0 or 1, because 1 - down and 1 - up name the opposite button.
    // The knife passes 0 and 1, so down button 0 and up button 1 are shown while their
    // counterparts are hidden.
    if (!playerWeapons) return;
    playerWeapons->setInCycle(weapon, true);
    show(at(meleeWeaponsDown, down), true);
    showFirstChildOf(meleeWeaponsDown, down, true);
    show(at(meleeWeaponsDown, 1 - down), false);
    showFirstChildOf(meleeWeaponsDown, 1 - down, false);
    show(at(meleeWeaponsUP, 1 - up), false);
    show(at(meleeWeaponsUP, up), true);
    show(at(meleeWeaponsUP, 2), false);
    show(at(meleeWeaponsDown, 2), true);
    enableImage(gunSelector, false);
    playerWeapons->selectWeapon(weapon);
}

void InGameUIManager::selectKnifeMelee() { selectMelee(KnifeWeapon, 0, 1); }

void InGameUIManager::selectPanMelee() { selectMelee(PanWeapon, 1, 0); }

void InGameUIManager::onClickChangeWeapon() {
    if (!playerWeapons) return;
    // Both melee weapons leave the cycle before the switch, so that nextWeapon does not step onto
    // them.
    playerWeapons->setInCycle(PanWeapon, false);
    playerWeapons->setInCycle(KnifeWeapon, false);
    const bool mission = (currentMode >= 0 && modes::isMission(currentMode));
    if (isMeleeWeapon(playerWeapons->currentWeapon)) {
        playerWeapons->selectFirstWeapon();
        showFirstChildOf(meleeWeaponsDown, 0, false);
        showFirstChildOf(meleeWeaponsDown, 1, false);
        if (mission) {
            show(at(meleeWeaponsUP, 2), false);
            show(at(meleeWeaponsDown, 2), true);
        }
        enableImage(gunSelector, true);
        return;
    }
    playerWeapons->nextWeapon();
    if (mission) {
        eng::GameObject* up = at(meleeWeaponsUP, 2);
        if (up && up->activeSelf()) {
            up->setActive(false);
            show(at(meleeWeaponsDown, 2), true);
        }
    }
}

// Does not flip the option: it shows and stores the present value of autoShoot, so a caller has to
// change that first.
void InGameUIManager::Autoshoot() {
    engine().log().line("coming here");
    show(AutoFireEnable, autoShoot);
    show(AutoFireDisabled, !autoShoot);
    // Stored as the settings store it, so the option and the switch cannot disagree.
    engine().prefs().setInt(keys::AutoShoot, autoShoot ? 1 : 0);
}

void InGameUIManager::fireButtonsOn() {
    for (auto& b : fireButtons) show(b, true);
}

void InGameUIManager::fireButtonsOff() {
    for (auto& b : fireButtons) show(b, false);
}

// Finds the first gift gun not yet owned, in the order of GiftGuns. giftIndex is a position in
// that table, not an armoury index: with entries 0 and 1 owned and 2 missing, it becomes 2. The
// seventh entry is considered once the first six are owned.
void InGameUIManager::checkGift() {
    eng::PrefStore& prefs = engine().prefs();
    const auto owned = [&](int a) { return prefs.getInt(keys::Guns[static_cast<std::size_t>(a)]) == 1; };
    for (int gift = 0; gift < 6; ++gift) {
        if (!owned(giftGunsProgress::GiftGuns[static_cast<std::size_t>(gift)])) {
            giftGunsProgress::giftIndex = gift;
            return;
        }
    }
    if (owned(giftGunsProgress::GiftGuns[6])) {
        engine().log().line("All guns purchased");
        giftGunsProgress::giftIndex = giftGunsProgress::NothingLeft;
    } else {
        giftGunsProgress::giftIndex = 6;
    }
}

void InGameUIManager::checkGiftGunProgress() {
    // Must come first, since the test below reads the giftIndex it sets.
    checkGift();
    if (auto* sound = SoundMananger::instance.get()) sound->addAudioListner();
    eng::GameObject* progress = panel(GiftProgressPanel);
    // A scene without the progress panel ends the level at once, as a skipped panel does.
    if (LevelAndModeHandler::levelGifts > 3 || dontShowGiftProgress ||
        giftGunsProgress::giftIndex == giftGunsProgress::NothingLeft || !progress ||
        !progress->getComponent<giftGunsProgress>()) {
        onCompleteLevel();
        return;
    }
    progress->setActive(true);
}

void InGameUIManager::registerWeaponOperations() {
    const auto intArg = [](const std::any& a) {
        // The cast succeeds for an exact int alone; an empty argument or another number type gives
        // -1, which selectWeaponByIndex then looks up like any other index.
        if (const int* i = std::any_cast<int>(&a)) return *i;
        return -1;
    };
    operation("selectWeaponByIndex", [this, intArg](const std::any& a) { selectWeaponByIndex(intArg(a)); });
    operation("selectKnifeMelee", [this] { selectKnifeMelee(); });
    operation("selectPanMelee", [this] { selectPanMelee(); });
    operation("onClickChangeWeapon", [this] { onClickChangeWeapon(); });
    operation("Autoshoot", [this] { Autoshoot(); });
    operation("fireButtonsOn", [this] { fireButtonsOn(); });
    operation("fireButtonsOff", [this] { fireButtonsOff(); });
}
