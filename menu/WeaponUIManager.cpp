/*
 * Runs the armoury screen: browsing the gun list, buying or earning guns, storing the loadout, and
 * the turning close-up of a model. Browsing, buying and completed video counts go through
 * currentIndex, and checkUnlockStatus then rereads that gun's ownership and redraws the buttons,
 * price and bars from it. Ownership, video counts, the last gun shown and the loadout slots live
 * in the preference store, while each gun keeps a working copy in its own fields. awake must run
 * first, because it fills weaponsAmount, registers the named operations and loads the loadout that
 * equip later swaps within.
 */
#include "menu/WeaponUIManager.h"

#include <algorithm>
#include <any>
#include <exception>
#include <limits>

#include "menu/CameraOrbitController.h"
#include "menu/UIElementAnimation.h"
#include "menu/UIManager.h"
#include "menu/UIWeapon.h"
#include "platform/engine/anim/animator.h"
#include "platform/engine/anim/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/text.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect.h"
#include "platform/engine/ui/scroll.h"
#include "platform/engine/ui/text.h"
#include "state/CashManager.h"

namespace {

// Index of the one gun whose ownership is kept under two keys; see ownershipKeys.
constexpr int kShotgun = 8;
constexpr int kFirstCrystalGun = 10;  // 10 and 11 are also sold for crystals
constexpr int kLastCrystalGun = 11;

// Like showLabel and write below, skips an unset reference, so a screen lacking one widget still
// redraws the others.
void show(const eng::Ref<eng::GameObject>& object, bool shown) {
    if (object) object->setActive(shown);
}
void showLabel(const eng::Ref<eng::ui::Text>& label, bool shown) {
    if (label) label->gameObject().setActive(shown);
}
void write(const eng::Ref<eng::ui::Text>& label, std::string text) {
    if (label) label->setText(std::move(text));
}
bool shown(const eng::Ref<eng::GameObject>& object) { return object && object->activeSelf(); }

// Accepts a number or its text, so 3 and "3" both give 3. Text that does not parse, or any other
// type, gives -1.
int intArg(const std::any& a) {
    if (const int* i = std::any_cast<int>(&a)) return *i;
    if (const std::string* s = std::any_cast<std::string>(&a)) return eng::parseInt(*s).value_or(-1);
    return -1;
}

UIManager* menu() { return UIManager::Instance.get(); }

}  // namespace

// --- keys

std::vector<std::string_view> WeaponUIManager::ownershipKeys(int index) {
    // Index 0 has no ownership key here, so writeOwnership does nothing for it, just as for an
    // index past the key table.
    if (index <= 0 || index >= static_cast<int>(keys::Guns.size())) return {};
    if (index == kShotgun) return {keys::Guns[kShotgun], keys::ShotgunAlias};
    return {keys::Guns[static_cast<std::size_t>(index)]};
}

void WeaponUIManager::writeOwnership(eng::PrefStore& prefs, int index, bool owned) {
    // Writes each key of the gun with the same value, so the shotgun's two keys cannot drift apart
    // through this path.
    for (std::string_view key : ownershipKeys(index)) prefs.setInt(key, owned ? 1 : 0);
}

bool WeaponUIManager::restoreLoadout(eng::PrefStore& prefs, const std::vector<eng::Ref<UIWeapon>>& guns) {
    // Tells whether slot 0 was ever stored, not whether a gun matched the name in it.
    const bool saved = prefs.hasKey(keys::slot(0));
    for (int slot = 0; slot < numberOfWeaponTypes; ++slot) {
        const std::string name = prefs.getString(keys::slot(slot));
        if (name.empty()) continue;
        // The search does not stop at the first match. A gun named in two slots ends with the
        // higher one, since later slots overwrite its selection.
        for (const auto& gun : guns)
            if (gun && gun->getName() == name) gun->selection = slot;
    }
    return saved;
}

// Puts the gun in slot `number` and hands its old slot to whichever gun held that one. With A in
// slot 0 and B in slot 1, equipping B to 0 gives A slot 1, and both names are stored. If B had no
// slot, A drops to -1 and only slot 0 is rewritten.
void WeaponUIManager::equip(eng::PrefStore& prefs, const std::vector<eng::Ref<UIWeapon>>& guns, int index,
                            int number, bool& anyTypeSelected) {
    if (index < 0 || index >= static_cast<int>(guns.size()) || !guns[static_cast<std::size_t>(index)]) return;
    UIWeapon& shownGun = *guns[static_cast<std::size_t>(index)];
    if (!shownGun.unlocked) return;
    if (anyTypeSelected) {
        for (const auto& gun : guns) {
            if (!gun || gun.get() == &shownGun || gun->selection != number) continue;
            gun->selection = shownGun.selection;
            // The slot the other gun moved into names it, so the stored loadout stays a swap.
            if (gun->selection >= 0 && gun->selection < numberOfWeaponTypes)
                prefs.setString(keys::slot(gun->selection), gun->getName());
        }
    }
    // Must follow the loop, which still needs this gun's old slot to give away.
    shownGun.selection = number;
    prefs.setString(keys::slot(number), shownGun.getName());
    anyTypeSelected = true;
}

// --- coming up

void WeaponUIManager::awake() {
    instance = *this;
    registerOperations();
    weaponsAmount = static_cast<std::int32_t>(weapons.size());
    if (weaponsAmount >= 3)
        for (int i = 2; i < weaponsAmount; ++i)
            if (weapons[static_cast<std::size_t>(i)]) weapons[static_cast<std::size_t>(i)]->getUnlockStatus();

    // Kept as the pose returnRotationRoutine turns back to.
    if (rotationAxis) originalAxisRotation = rotationAxis->transform().rotation();
    showLabel(priceText, false);
    if (!valid(currentIndex)) currentIndex = 0;
    setFalseAllGuns();
    if (UIWeapon* gun = current()) gun->activate();
    // The first two guns are marked owned at every start. This comes before checkUnlockStatus and
    // setGunsPrefs, which both read the ownership back.
    for (int i = 0; i < 2 && i < weaponsAmount; ++i)
        if (weapons[static_cast<std::size_t>(i)]) weapons[static_cast<std::size_t>(i)]->savePlayerPrefrence(1);
    checkUnlockStatus();
    setGunsPrefs();
}

void WeaponUIManager::registerOperations() {
    operation("onClickNextItem", [this] { onClickNextItem(); });
    operation("onClickPreviousItem", [this] { onClickPreviousItem(); });
    operation("selectWeapon", [this](const std::any& a) { selectWeapon(intArg(a)); });
    operation("LatestSelectedGun", [this] { LatestSelectedGun(); });
    operation("onClickBuy", [this] { onClickBuy(); });
    operation("BuyWithDiamond", [this] { BuyWithDiamond(); });
    // A bad argument arrives as -1 and is raised to 0, so it means the first slot instead of being
    // refused.
    operation("selectWeaponNumber", [this](const std::any& a) { selectWeaponNumber(std::max(intArg(a), 0)); });
    operation("onClickNext", [this] { onClickNext(); });
    operation("onClickWeapon", [this] { onClickWeapon(); });
    operation("onClickBackFromView", [this] { onClickBackFromView(); });
    operation("disableRotation", [this] { disableRotation(); });
    operation("returnToOriginalRotation", [this] { returnToOriginalRotation(); });
    operation("loadLevel", [this] { loadLevel(); });
}

// Brings the guns' fields and the store into step: ownership is copied out to the gun keys, then
// video counts and loadout slots are read in.
void WeaponUIManager::setGunsPrefs() {
    eng::PrefStore& prefs = engine().prefs();
    for (int i = 1; i < weaponsAmount; ++i) {
        UIWeapon* gun = weapons[static_cast<std::size_t>(i)].get();
        if (!gun) continue;
        gun->getUnlockStatus();
        writeOwnership(prefs, i, gun->unlocked);
    }
    for (const auto& gun : weapons) {
        if (!gun) continue;
        // A count from elsewhere may be anything; the screen only needs 0 .. target.
        const std::int32_t stored = prefs.getInt(keys::gunAds(gun->name));
        // With a target of 5, a stored 7 becomes 5 and a stored -2 becomes 0. The inner max keeps
        // the upper bound from falling below the lower one, which clamp does not allow.
        gun->WatchedAds = std::clamp(stored, 0, std::max(gun->TargetAds, 0));
    }
    // equip swaps slots only when this is true; the first successful equip also sets it.
    anyTypeSelected = restoreLoadout(prefs, weapons);
    if (!anyTypeSelected) engine().log().line("player prefs is empty");
}

// Null for an index outside the list and for an empty entry alike, so callers need a single test.
UIWeapon* WeaponUIManager::current() const {
    return valid(currentIndex) ? weapons[static_cast<std::size_t>(currentIndex)].get() : nullptr;
}

// --- carousel

void WeaponUIManager::onClickNextItem() { step(1); }

void WeaponUIManager::onClickPreviousItem() { step(-1); }

void WeaponUIManager::step(int by) {
    if (weapons.empty()) return;
    // Has to run before currentIndex moves, or the old model would stay active.
    if (UIWeapon* gun = current()) gun->deactivate();
    const int n = static_cast<int>(weapons.size());
    // Wraps at both ends: with 12 guns, next from 11 gives 0 and previous from 0 gives 11.
    currentIndex = by > 0 ? (currentIndex + 1 >= n ? 0 : currentIndex + 1)
                          : (currentIndex - 1 < 0 ? n - 1 : currentIndex - 1);
    UIWeapon* gun = current();
    // An empty entry ends the step here with the index already moved, so the next press carries on
    // past it.
    if (!gun) return;
    checkEquipment(*gun);
    gun->activate();
    engine().prefs().setInt(keys::SelectedGun, currentIndex);
    if (gun->scrollItem)
        UIManager::changeSelectionPosition(gun->scrollItem->getComponent<eng::ui::Rect>(), weaponSelector.get());
    checkUnlockStatus();
    // Browsing also equips: an owned gun takes slot 0 as soon as it is shown. selectWeaponNumber
    // ignores a locked one.
    selectWeaponNumber(0);
}

void WeaponUIManager::selectWeapon(int index) {
    if (!valid(index) || !weapons[static_cast<std::size_t>(index)]) return;
    checkSelectorMovement();
    // Deactivating before activating matters when the same gun is selected again, as
    // UpdateGunVideoAdDetails does: the model must end up active.
    if (UIWeapon* gun = current()) gun->deactivate();
    UIWeapon& gun = *weapons[static_cast<std::size_t>(index)];
    gun.activate();
    currentIndex = index;
    checkEquipment(gun);
    engine().prefs().setInt(keys::SelectedGun, currentIndex);
    if (gun.scrollItem)
        UIManager::changeSelectionPosition(gun.scrollItem->getComponent<eng::ui::Rect>(), weaponSelector.get());
    checkUnlockStatus();
    selectWeaponNumber(0);
}

void WeaponUIManager::LatestSelectedGun() {
    const std::int32_t stored = engine().prefs().getInt(keys::SelectedGun, keys::defaults::SelectedGun);
    // An index this list does not have shows the gun a fresh profile starts with.
    const int fallback = std::min(keys::defaults::SelectedGun, std::max(weaponsAmount - 1, 0));
    selectWeapon(valid(stored) ? stored : fallback);
}

// --- buying, videos, loadout

void WeaponUIManager::onClickBuy() { buy(false); }

void WeaponUIManager::BuyWithDiamond() { buy(true); }

void WeaponUIManager::buy(bool withCrystals) {
    UIWeapon* gun = current();
    // Checked before any payment, so a repeated press on an owned gun costs nothing.
    if (!gun || gun->unlocked) return;  // nothing to sell
    if (!CashManager::buy(withCrystals ? gun->Gems : gun->price, withCrystals)) {
        refuse(withCrystals ? notEnoughDiamonds.get() : notEnoughCash.get());
        return;
    }
    // Runs only once the payment has succeeded. The redraw and the equip below both depend on the
    // gun being unlocked.
    gun->unlockWeapon();
    checkUnlockStatus();
    checkEquipment(*gun);
    selectWeaponNumber(0);
    showLabel(priceText, false);
}

// The weapon object is hidden before the pop-up opens. A missing pop-up does not stop the menu
// from being told to set its active panel.
void WeaponUIManager::refuse(eng::GameObject* popUp) {
    show(weapon, false);
    if (popUp) popUp->setActive(true);
    if (UIManager* ui = menu()) ui->SetActivePanel();
}

void WeaponUIManager::selectWeaponNumber(int number) {
    if (number < 0 || number >= numberOfWeaponTypes) return;
    UIWeapon* gun = current();
    if (!gun || !gun->unlocked) return;
    // Equips first and redraws after, so the screen follows the loadout just stored.
    equip(engine().prefs(), weapons, currentIndex, number, anyTypeSelected);
    checkUnlockStatus();
}

void WeaponUIManager::onClickNext() { setWeaponsPrefs(0); }

// Writes only the slot's stored name. Unlike equip, it changes no gun's selection and swaps
// nothing.
void WeaponUIManager::setWeaponsPrefs(int number) {
    UIWeapon* gun = current();
    if (!gun || !gun->unlocked || number < 0 || number >= numberOfWeaponTypes) return;
    engine().prefs().setString(keys::slot(number), gun->getName());
}

void WeaponUIManager::UpdateGunVideoAdDetails() {
    UIWeapon* gun = current();
    // A video counted for an owned gun would be a stale reward: it buys nothing.
    if (!gun || gun->unlocked) return;
    // Stops at the largest value instead of overflowing.
    if (gun->WatchedAds < std::numeric_limits<std::int32_t>::max()) ++gun->WatchedAds;
    // Stored before the target is tested, so partial progress is kept: with a target of 3, the
    // second video saves 2 and returns below, and the third unlocks.
    engine().prefs().setInt(keys::gunAds(gun->name), gun->WatchedAds);
    UpdateGunsAdsTextDetails();
    // At or past the target: a target lowered since the count began still unlocks.
    if (gun->WatchedAds < gun->TargetAds) return;
    if (UIManager* ui = menu()) ui->showPanel(UIManager::GunUnlocked, true);
    // Ownership is recorded before checkUnlockStatus, which rereads it. The selectWeapon call then
    // shows the gun again and equips it in slot 0.
    gun->savePlayerPrefrence(1);
    engine().prefs().setInt(gun->name, 1);
    checkUnlockStatus();
    selectWeapon(currentIndex);
    startRoutine(autoCloseGunGiftPanel());
}

eng::Routine WeaponUIManager::autoCloseGunGiftPanel() {
    co_await eng::WaitRealtime{3.0};
    // The menu is looked up after the wait, as it may have gone meanwhile, and a panel already
    // closed is left alone.
    if (UIManager* ui = menu(); ui && ui->panelShown(UIManager::GunUnlocked))
        ui->showPanel(UIManager::GunUnlocked, false);
}

void WeaponUIManager::UpdateGunsAdsTextDetails() {
    const UIWeapon* gun = current();
    if (!gun) return;
    write(TargetAdsText, std::to_string(gun->TargetAds));
    write(WatchedAdsText, std::to_string(gun->WatchedAds));
}

// --- redraw

void WeaponUIManager::checkUnlockStatus() {
    UIWeapon* gun = current();
    if (!gun) return;
    // Rereads the stored state first, so the buttons follow the store and not an old flag. Writing
    // the result back below also settles a stored value that was neither 0 nor 1.
    gun->getUnlockStatus();
    if (gun->unlocked) {
        gun->savePlayerPrefrence(1);
        writeOwnership(engine().prefs(), currentIndex, true);
        show(BuyButton, false);
        show(unlockWithDiamondBtn, false);
        show(VideoUnlockBtn, false);
        show(nextButton, true);
    } else {
        gun->savePlayerPrefrence(0);
        show(BuyButton, true);
        show(VideoUnlockBtn, true);
        show(unlockWithDiamondBtn, currentIndex >= kFirstCrystalGun && currentIndex <= kLastCrystalGun);
        show(nextButton, false);
    }
    updatePriceUI();
    for (std::size_t i = 0; i < specifications.size(); ++i) {
        // A bar with no matching value is drawn empty. A value of 0.75 fills three quarters of the
        // bar and is labelled as 75 percent.
        const float value = i < gun->specifications.size() ? gun->specifications[i] : 0.0f;
        if (specifications[i]) specifications[i]->setFillAmount(value);
        if (i < specsPercent.size()) write(specsPercent[i], eng::formatLabel(value * 100.0f) + "%");
    }
    write(weaponName, eng::toUpper(gun->name));
    write(weaponHeading, eng::toUpper(gun->name));
    checkSelectorMovement();
}

void WeaponUIManager::updatePriceUI() {
    const UIWeapon* gun = current();
    if (!gun) return;
    // For an owned gun only the price label is hidden; the other labels keep their last text.
    if (gun->unlocked) {
        showLabel(priceText, false);
        return;
    }
    showLabel(priceText, true);
    write(priceText, std::to_string(gun->price));
    write(gemPriceText, std::to_string(gun->Gems));
    write(TargetAdsText, std::to_string(gun->TargetAds));
    write(WatchedAdsText, std::to_string(gun->WatchedAds));
}

void WeaponUIManager::checkEquipment(const UIWeapon& gun) { show(Equipted, gun.unlocked); }

// Scrolls the list by groups of indices: 0 to 3, 4 to 7, and 8 upwards. Index 5, for example,
// scrolls to 0.54.
void WeaponUIManager::checkSelectorMovement() {
    if (currentIndex <= 3)
        SelectorPosition(0.005f);
    else if (currentIndex <= 7)
        SelectorPosition(0.54f);
    else
        SelectorPosition(1.0f);
}

void WeaponUIManager::SelectorPosition(float pos) {
    if (scroll) scroll->setHorizontalNormalizedPosition(pos);
}

void WeaponUIManager::setFalseAllGuns() {
    for (const auto& gun : weapons)
        if (gun) gun->deactivate();
}

// --- the model view

void WeaponUIManager::onClickWeapon() {
    engine().log().line("On Click weapon is clicked");
    if (elementAnimation) elementAnimation->setEnabled(false);
    enableRotation();
}

void WeaponUIManager::enableRotation() {
    // update needs both flags. setUIActiveStatus changes only weaponRotate, so it cannot start the
    // turning by itself.
    isrotate = true;
    weaponRotate = true;
    startUIAnimations(true);
}

void WeaponUIManager::startUIAnimations(bool viewOn) {
    if (viewOn && weaponRotationAxis) startingPosition = weaponRotationAxis->transform().position();
    for (const auto& element : elementsToDisableForRotation) {
        // Elements already hidden are skipped and play no slide.
        if (!element || !element->activeInHierarchy()) continue;
        if (auto* slide = element->getComponent<UIElementAnimation>()) {
            if (viewOn)
                slide->startAnimation();
            else
                slide->returnAnimation();
        }
    }
    UIManager* ui = menu();
    show(backFromViewBtn, viewOn);  // the way out of the model view, and only of it
    if (viewOn) {
        if (ui) ui->showPanel(UIManager::ArmouryInfo, false);
        show(VideoUnlockBtn, false);
    } else {
        if (ui) ui->showPanel(UIManager::ArmouryInfo, true);
        // nextButton is shown only for an owned gun, so the video button returns only for a locked
        // one.
        show(VideoUnlockBtn, !shown(nextButton));
    }
}

void WeaponUIManager::update() {
    if (!isrotate || !weaponRotate) return;
    const float dt = engine().time().deltaTime();
    // Scaled by frame time, so the turning speed does not depend on the frame rate.
    if (weaponRotationAxis)
        weaponRotationAxis->transform().rotate(eng::math::angleAxis(90.0f / 30.0f * dt, {0.0f, 1.0f, 0.0f}));
    if (lerp <= 1.0f) {
        // Reaches 1 after lerpZoomingDuration seconds: with a duration of 2, one second brings the
        // camera halfway in. A duration of zero or less jumps to the end at once, avoiding the
        // division.
        lerp = lerpZoomingDuration > 0.0f ? lerp + dt / lerpZoomingDuration : 1.0f + dt;
        // lerp may overshoot 1 on its last step; the cap makes the camera stop exactly at
        // kNearDistance.
        if (orbitCamera)
            orbitCamera->distanceToTarget = kFarDistance - (kFarDistance - kNearDistance) * std::min(lerp, 1.0f);
    }
}

void WeaponUIManager::disableRotation() {
    try {
        if (elementAnimation) elementAnimation->setEnabled(true);
        // Cleared before the camera is put back, so update no longer turns the model or changes
        // the distance.
        isrotate = false;
        weaponRotate = false;
        startUIAnimations(false);
        // Uses the orbit controller's own camera when it has one, otherwise the engine's main
        // camera.
        eng::Camera* camera = orbitCamera && orbitCamera->myCam ? orbitCamera->myCam.get() : eng::Camera::main(engine());
        if (camera) camera->transform().setPositionAndRotation(kCameraHome, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // Reset together with the distance, so the next view zooms in from the far end again.
        lerp = 0.0f;
        if (orbitCamera) orbitCamera->distanceToTarget = kFarDistance;
    } catch (const std::exception& e) {
        engine().log().line(std::string("Exception caught ") + e.what());
    }
}

void WeaponUIManager::onClickBackFromView() { disableRotation(); }

void WeaponUIManager::setUIActiveStatus(bool status) {
    for (const auto& element : elementsToDisableForRotation) show(element, status);
    weaponRotate = !status;
    show(backFromViewBtn, !status);
}

void WeaponUIManager::returnToOriginalRotation() {
    if (rotationAxis) startRoutine(returnRotationRoutine());
}

eng::Routine WeaponUIManager::returnRotationRoutine() {
    float t = 0.0f;
    // Tested again after each frame's wait, since the axis object may disappear while the routine
    // is suspended.
    while (rotationAxis) {
        eng::Transform& axis = rotationAxis->transform();
        // Grows by 5 per second, so the return takes about a fifth of a second.
        t += 5.0f * engine().time().deltaTime();
        if (t >= 1.0f) {
            // Interpolation need never land exactly: end on the targets instead.
            axis.setPositionAndRotation(kCameraHome, originalAxisRotation);
            break;
        }
        // Blends from the current pose, not the starting one, so each frame covers a growing share
        // of what is left: with steps of 0.1, first 10 percent, then 20 percent of the remainder.
        axis.setPositionAndRotation(glm::mix(axis.position(), kCameraHome, t),
                                    eng::math::slerp(axis.rotation(), originalAxisRotation, t));
        co_await eng::NextFrame{};
    }
}

void WeaponUIManager::loadLevel() { show(LoadingScreen, true); }

void WeaponUIManager::onClickAdd() { CashManager::add(10000, false); }

// Empties the whole store, not just the gun keys. Fields already loaded, such as each gun's
// selection, are not reset here.
void WeaponUIManager::clearPrefs() { engine().prefs().deleteAll(); }
