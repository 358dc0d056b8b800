/*
 * Shows one gun of a list at a time and keeps the stored ownership and loadout in step with it.
 * start() brings unlock flags over from the armoury controller, writes them to the preferences and
 * restores the loadout. Afterwards each next or previous click runs step(), which swaps the
 * models, refreshes the display through checkUnlockStatus() and tries to equip the gun through
 * selectWeaponNumber(). currentIndex indexes both this list and the armoury's, so the two must
 * keep the same order. The model view is separate: it sets flags and slides screen elements.
 */
#include "menu/UIMainWeapon.h"

#include <algorithm>
#include <string>

#include "menu/UIElementAnimation.h"
#include "menu/UIManager.h"
#include "menu/UIWeapon.h"
#include "menu/WeaponUIManager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/text.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect.h"
#include "platform/engine/ui/scroll.h"
#include "platform/engine/ui/text.h"

namespace {
void show(const eng::Ref<eng::GameObject>& object, bool shown) {
    if (object) object->setActive(shown);
}
void write(const eng::Ref<eng::ui::Text>& label, std::string text) {
    if (label) label->setText(std::move(text));
}
}  // namespace

void UIMainWeapon::awake() {
    operation("onClickNextItem", [this] { onClickNextItem(); });
    operation("onClickPreviousItem", [this] { onClickPreviousItem(); });
    operation("onClickNext", [this] { onClickNext(); });
    operation("onClickBuy", [this] { onClickBuy(); });
    operation("onClickAdd", [this] { onClickAdd(); });
    operation("onClickWeapon", [this] { onClickWeapon(); });
    operation("disableRotation", [this] { disableRotation(); });
}

void UIMainWeapon::start() {
    if (!weaponUIManager) weaponUIManager = gameObject().getComponent<WeaponUIManager>();
    if (rotationAxis) originalAxisRotation = rotationAxis->transform().rotation();
    eng::PrefStore& prefs = engine().prefs();
    // The player's carousel position is read, never overwritten: it is the loadout's.
    const std::int32_t selected = prefs.getInt(keys::SelectedGun, keys::defaults::SelectedGun);
    // A stored index outside the list is ignored and currentIndex keeps the value it had.
    if (selected >= 0 && selected < static_cast<int>(weapons.size())) currentIndex = selected;
    engine().log().line("SelectedGun  " + std::to_string(selected));
    if (weaponUIManager) {
        const auto& list = weaponUIManager->weapons;
        // This copy has to come before the ownership loop below, which would otherwise store this
        // list's old flags. Guns 0 and 1 are left out and keep their own flags.
        for (std::size_t i = 2; i < weapons.size() && i < list.size(); ++i) {
            if (!weapons[i] || !list[i]) continue;
            weapons[i]->unlocked = list[i]->unlocked;
            if (weapons[i]->unlocked) weapons[i]->unlockWeapon();
        }
        weaponUIManager->checkUnlockStatus();
    }
    checkUnlockStatus();
    for (std::size_t i = 1; i < weapons.size(); ++i)
        if (weapons[i]) WeaponUIManager::writeOwnership(prefs, static_cast<int>(i), weapons[i]->unlocked);
    anyTypeSelected = WeaponUIManager::restoreLoadout(prefs, weapons);
}

UIWeapon* UIMainWeapon::gun(int index) const {
    return index >= 0 && index < static_cast<int>(weapons.size()) ? weapons[static_cast<std::size_t>(index)].get()
                                                                   : nullptr;
}

void UIMainWeapon::checkUnlockStatus() {
    UIWeapon* g = gun(currentIndex);
    if (!g) return;
    if (g->unlocked) WeaponUIManager::writeOwnership(engine().prefs(), currentIndex, true);
    show(unlockButton, !g->unlocked);
    show(nextButton, g->unlocked);
    if (priceText) {
        priceText->gameObject().setActive(!g->unlocked);
        priceText->setText("$ " + std::to_string(g->price));
    }
    // A gun with fewer values than there are bars gets 0 for the rest, so no bar keeps the last
    // gun's value. A fill of 0.75 reaches the label as 75.
    for (std::size_t i = 0; i < specifications.size(); ++i) {
        const float value = i < g->specifications.size() ? g->specifications[i] : 0.0f;
        if (specifications[i]) specifications[i]->setFillAmount(value);
        if (i < specsPercent.size()) write(specsPercent[i], eng::formatLabel(value * 100.0f) + "%");
    }
    write(weaponName, eng::toUpper(g->name));
    write(weaponHeading, eng::toUpper(g->name));
    if (scroll) {
        // The position goes by groups of guns and doesn't rise throughout: index 3 gives 0.0001, 4
        // gives 0.4, 7 gives 0.97 and 10 drops to 0.9.
        const float pos = currentIndex <= 3 ? 0.0001f : currentIndex == 4 ? 0.4f : currentIndex <= 9 ? 0.97f : 0.9f;
        scroll->setHorizontalNormalizedPosition(pos);
    }
}

void UIMainWeapon::onClickNextItem() { step(1); }

void UIMainWeapon::onClickPreviousItem() { step(-1); }

void UIMainWeapon::step(int by) {
    const int n = static_cast<int>(weapons.size());
    if (n == 0) return;
    // The models are the armoury's, so both controllers show the same gun list.
    const auto model = [this](int i) -> UIWeapon* {
        if (weaponUIManager && i >= 0 && i < static_cast<int>(weaponUIManager->weapons.size()))
            return weaponUIManager->weapons[static_cast<std::size_t>(i)].get();
        return gun(i);
    };
    if (UIWeapon* g = model(currentIndex)) g->deactivate();
    // Wraps at both ends: with 5 guns, next from 4 gives 0 and previous from 0 gives 4. The old
    // model is switched off above, while currentIndex still points to it.
    currentIndex = by > 0 ? (currentIndex + 1 >= n ? 0 : currentIndex + 1) : (currentIndex - 1 < 0 ? n - 1 : currentIndex - 1);
    if (UIWeapon* g = model(currentIndex)) g->activate();
    if (UIWeapon* g = gun(currentIndex); g && g->scrollItem)
        UIManager::changeSelectionPosition(g->scrollItem->getComponent<eng::ui::Rect>(), weaponSelector.get());
    // Needed although selectWeaponNumber() refreshes too, because that call returns early for a
    // locked gun, whose price and unlock button would then not appear.
    checkUnlockStatus();
    selectWeaponNumber(0);
}

void UIMainWeapon::selectWeaponNumber(int number) {
    UIWeapon* g = gun(currentIndex);
    if (!g || !g->unlocked || number < 0 || number >= numberOfWeaponTypes) return;
    const int before = g->selection;
    WeaponUIManager::equip(engine().prefs(), weapons, currentIndex, number, anyTypeSelected);
    engine().log().line(std::to_string(before) + "___ " + std::to_string(g->selection));
    checkUnlockStatus();
}

void UIMainWeapon::onClickNext() { show(LoadingScreen, true); }

void UIMainWeapon::onClickWeapon() {
    isrotate = true;
    weaponRotate = true;
    slideElements(true);
}

void UIMainWeapon::disableRotation() {
    isrotate = false;
    weaponRotate = false;
    slideElements(false);
}

// Each element moves along its own axis between its own two positions. One that is inactive or has
// no slide component is passed over.
void UIMainWeapon::slideElements(bool viewOn) {
    for (const auto& element : elementsToDisableForRotation) {
        if (!element || !element->activeInHierarchy()) continue;
        if (auto* slide = element->getComponent<UIElementAnimation>())
            slide->animateUI(viewOn ? slide->targetPosition : slide->originalPosition);
    }
}

void UIMainWeapon::returnToOriginalRotation() {
    if (rotationAxis) startRoutine(returnRotationRoutine());
}

eng::Routine UIMainWeapon::returnRotationRoutine() {
    float t = 0.0f;
    // The axis can go away between frames, so it is tested again after each wait.
    while (rotationAxis) {
        eng::Transform& axis = rotationAxis->transform();
        // Twice the frame time brings t to 1 in half a second: frames of 0.125 s give 0.25, 0.5,
        // 0.75 and then the exact home pose.
        t += 2.0f * engine().time().deltaTime();
        if (t >= 1.0f) {
            axis.setPositionAndRotation(WeaponUIManager::kCameraHome, originalAxisRotation);
            break;
        }
        axis.setPositionAndRotation(glm::mix(axis.position(), WeaponUIManager::kCameraHome, t),
                                    eng::math::slerp(axis.rotation(), originalAxisRotation, t));
        co_await eng::NextFrame{};
    }
}
