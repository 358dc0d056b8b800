/*
 * Builds the menu's armoury: the stand for the gun models, the camera that looks at it, the
 * panel's controls and the pop-ups. One WeaponUIManager on its own host object ties these
 * together; it is created early because most buttons bind to its methods by name, while a few bind
 * to the UIManager instead. The catalogue then fills the display and the list in one pass, so a
 * gun's model, its list entry and its place in the controller's weapons follow the same order. The
 * helpers reuse a camera, display or rect that already exists and make one otherwise.
 */
#include <stdexcept>
#include <string>

#include "menu/ArmouryInfoFollower.h"
#include "menu/CameraOrbitController.h"
#include "menu/RotateGuns.h"
#include "menu/UIElementAnimation.h"
#include "menu/UIManager.h"
#include "menu/UIWeapon.h"
#include "menu/WeaponUIManager.h"
#include "platform/engine/anim/animator.h"
#include "platform/engine/anim/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect.h"
#include "platform/engine/ui/scroll.h"
#include "platform/engine/ui/text.h"
#include "scenes/menu/menu_build.h"
#include "scenes/tables/armoury.h"
#include "scenes/ui_builder.h"

namespace scenes {

namespace {

// The gun models stand this far in front of the camera's home, which the zoom starts from.
constexpr float kDisplayDistance = WeaponUIManager::kFarDistance;
// Horizontal step between neighbouring list entries: the first gun sits at 0, the second at 220,
// the third at 440.
constexpr float kListSpacing = 220.0f;

// Takes the first object tagged MainCamera that really carries a Camera, passing over tagged
// objects without one. If there is none it makes one at the camera's home with the identity
// rotation. A camera that was found keeps its own position.
eng::GameObject& ensureCamera(eng::Engine& e) {
    for (eng::GameObject* o : e.findAllWithTag("MainCamera"))
        if (o->getComponent<eng::Camera>()) return *o;
    eng::GameObject& camera = e.create("MainCamera");
    camera.setTag("MainCamera");
    camera.addComponent<eng::Camera>();
    camera.transform().setPositionAndRotation(WeaponUIManager::kCameraHome, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return camera;
}

// Accepts only a GunDisplay at the top of the scene; one nested under another object is ignored
// and a new one is made. The new display is offset from the camera's home along +Z alone, which
// lines it up with the home position in x and y.
eng::GameObject& ensureDisplay(eng::Engine& e) {
    if (eng::GameObject* found = e.find("GunDisplay", true); found && !found->transform().parent()) return *found;
    eng::GameObject& display = e.create("GunDisplay");
    display.transform().setPosition(WeaponUIManager::kCameraHome + glm::vec3(0.0f, 0.0f, kDisplayDistance));
    display.setActive(false);  // shown with the armoury
    return display;
}

// Gives back the object's own Rect when it has one, so that the caller moves that one and does not
// add a second.
eng::ui::Rect& rectOf(eng::GameObject& o) {
    if (auto* r = o.getComponent<eng::ui::Rect>()) return *r;
    return o.addComponent<eng::ui::Rect>();
}

// A covering pop-up's message and its close button, which hides it and gives back what it hid.
void popUp(eng::Engine& e, eng::GameObject& panel, UIManager& ui, const std::string& message, bool returns) {
    label(e, panel, "Message", message);
    auto& close = e.create("Close", panel).addComponent<eng::ui::Button>();
    caption(close, "Close");
    // Holds the panel through a Ref and tests it, so a click does nothing once the panel is gone.
    close.onClick.connect(panel, [p = eng::Ref<eng::GameObject>(panel)] {
        if (p) p->setActive(false);
    });
    // Only a pop-up that covered another panel asks the UIManager to bring that one back;
    // otherwise closing just hides the pop-up.
    if (returns) close.bindOperation(ui, "ActivateLateOpenedPnl");
}

}  // namespace

// The armoury, info and three pop-up panels must already be in build.panels, since each is
// dereferenced here. Call it once per menu: a second call would reuse the camera and display but
// create another controller and another set of guns.
void buildArmouryPanel(MenuBuild& build) {
    eng::Engine& e = build.engine;
    UIManager& ui = build.ui;
    eng::GameObject& armouryPanel = *build.panels[UIManager::Armoury];
    eng::GameObject& info = *build.panels[UIManager::ArmouryInfo];

    eng::GameObject& display = ensureDisplay(e);
    // A parent that was set beforehand is kept.
    if (!ui.weaponParentObject) ui.weaponParentObject = display;
    eng::GameObject& camera = ensureCamera(e);
    // A reused camera may already have its orbit controller; the fields below are set either way.
    auto* orbit = camera.getComponent<CameraOrbitController>();
    if (!orbit) orbit = &camera.addComponent<CameraOrbitController>();
    orbit->myCam = camera.getComponent<eng::Camera>();
    orbit->target = display;
    orbit->distanceToTarget = WeaponUIManager::kFarDistance;

    // The controller stays up with the menu, so the menu can call on it before the panel opens.
    eng::GameObject& host = e.create("ArmouryController", build.canvas);
    auto& armoury = host.addComponent<WeaponUIManager>();
    armoury.canvas = build.canvas;
    armoury.weapon = display;
    armoury.weaponRotationAxis = display;
    armoury.rotationAxis = camera;
    armoury.orbitCamera = *orbit;
    // Read from the UIManager at this moment, so its loading screen has to be set before this
    // function runs.
    armoury.LoadingScreen = ui.LoadingScreen;
    armoury.notEnoughCash = build.panels[UIManager::NotEnoughCash];
    armoury.notEnoughDiamonds = build.panels[UIManager::NotEnoughCrystals];
    armoury.elementAnimation = armouryPanel.addComponent<eng::Animator>();
    armouryPanel.addComponent<ArmouryInfoFollower>().info = info;

    // The carousel and the list.
    eng::GameObject& previous = button(e, armouryPanel, "PreviousGun", armoury, "onClickPreviousItem").gameObject();
    eng::GameObject& nextGun = button(e, armouryPanel, "NextGun", armoury, "onClickNextItem").gameObject();
    eng::GameObject& list = e.create("List", armouryPanel);
    rectOf(list);
    armoury.scroll = list.addComponent<eng::ui::ScrollRect>();
    armoury.weaponSelector = e.create("Selector", list).addComponent<eng::ui::Rect>();
    // The equipped mark, the gun's name and its stats go on the info panel, while the heading,
    // price and buying buttons go on the armoury panel.
    armoury.Equipted = e.create("Equipped", info);
    armoury.weaponEquipted = armoury.Equipted;
    armoury.weaponName = label(e, info, "Name");
    armoury.weaponHeading = label(e, armouryPanel, "Heading");
    armoury.UnlockWeapon = e.create("Locked", armouryPanel);
    // Each pass adds one bar and one percentage label, so the same index in both vectors means the
    // same stat.
    for (std::string_view stat : kArmouryStatNames) {
        armoury.specifications.emplace_back(e.create(std::string(stat), info).addComponent<eng::ui::Image>("bar"));
        armoury.specsPercent.emplace_back(label(e, info, std::string(stat) + "Percent"));
    }

    // Buying and unlocking.
    eng::GameObject& buy = button(e, armouryPanel, "Buy", armoury, "onClickBuy").gameObject();
    armoury.BuyButton = buy;
    armoury.priceText = label(e, armouryPanel, "Price");
    eng::GameObject& crystals = button(e, armouryPanel, "BuyWithCrystals", armoury, "BuyWithDiamond").gameObject();
    armoury.unlockWithDiamondBtn = crystals;
    armoury.gemPriceText = label(e, crystals, "Price");
    // The click goes to the UIManager, but the button and its two counters are handed to the
    // armoury controller.
    auto& video = e.create("WatchVideo", armouryPanel).addComponent<eng::ui::Button>();
    video.bindOperation(ui, "unlockGunByVideo");
    armoury.VideoUnlockBtn = video.gameObject();
    armoury.WatchedAdsText = label(e, video.gameObject(), "Watched");
    armoury.TargetAdsText = label(e, video.gameObject(), "Target");

    // On with the gun on show, or back to the main menu.
    auto& next = button(e, armouryPanel, "Continue", armoury, "onClickNext");
    // A second binding on the same button: one click reaches both the armoury controller and the
    // UIManager.
    next.bindOperation(ui, "onWeaponNextBtn");
    armoury.nextButton = next.gameObject();
    button(e, armouryPanel, "Back", ui, "onClickButton", std::string("3,0"));
    armoury.backFromViewBtn = button(e, armouryPanel, "BackFromView", armoury, "onClickBackFromView").gameObject();
    armoury.backFromViewBtn->setActive(false);  // until the model is looked at

    // What slides off while the model is looked at: the list down, the carousel to the sides.
    const auto slides = [&](eng::GameObject& o, UIElementAnimation::Axis axis, float by) {
        eng::ui::Rect& r = rectOf(o);
        auto& slide = o.addComponent<UIElementAnimation>();
        slide.axis = axis;
        slide.myRectTransform = r;
        const glm::vec2 p = r.anchoredPosition();
        // The target is the resting position on the chosen axis plus the offset: a rect resting at
        // x = 50 with an offset of 300 slides to 350. It is worked out once, here, so an element
        // must be in its final place before it is passed in.
        slide.targetPosition = (axis == UIElementAnimation::Axis::X ? p.x : p.y) + by;
        slide.animationSpeed = 2.0f;
        armoury.elementsToDisableForRotation.emplace_back(o);
    };
    slides(list, UIElementAnimation::Axis::Y, -400.0f);
    slides(previous, UIElementAnimation::Axis::X, -300.0f);
    slides(nextGun, UIElementAnimation::Axis::X, 300.0f);

    // The catalogue: a model on the display and an entry in the list for each gun.
    int index = 0;
    for (const ArmouryEntry& entry : armouryCatalogue()) {
        // The model name serves as the key for the gun's object, its list button and its picture
        // ("gun_" plus the model), while entry.name becomes the name held by the UIWeapon.
        const std::string model(entry.model);
        eng::GameObject& gunModel = e.create(model, display);
        // All the models share one display, so each starts hidden.
        gunModel.setActive(false);
        auto& gun = gunModel.addComponent<UIWeapon>(gunModel, entry.owned, entry.cash);
        gun.name = std::string(entry.name);
        gun.Gems = entry.crystals;
        gun.TargetAds = entry.videos;
        gun.specifications.assign(entry.stats.begin(), entry.stats.end());
        gun.category = entry.category;
        gunModel.addComponent<RotateGuns>();
        gunModel.addComponent<eng::ui::Button>().bindOperation(armoury, "onClickWeapon");

        // The index given to selectWeapon equals the gun's position in armoury.weapons, because
        // each pass appends exactly one gun and then counts up. Skipping an entry after this point
        // without keeping the two in step would make a button select the wrong gun.
        auto& item = button(e, list, model, armoury, "selectWeapon", index);
        item.gameObject().addComponent<eng::ui::Rect>().setAnchoredPosition({index * kListSpacing, 0.0f});
        e.create("Picture", item.gameObject()).addComponent<eng::ui::Image>("gun_" + model);
        eng::GameObject& frame = e.create("Frame", item.gameObject());
        // The lock starts visible only on guns the catalogue does not mark as owned.
        e.create("Lock", frame).setActive(!entry.owned);
        gun.scrollItem = item.gameObject();
        armoury.weapons.emplace_back(gun);
        ++index;
    }

    popUp(e, *build.panels[UIManager::NotEnoughCash], ui, "NOT ENOUGH CASH", true);
    // A video on the pop-up pays 1000 cash while it is up.
    button(e, *build.panels[UIManager::NotEnoughCash], "WatchVideo", ui, "watchPanelVideo");
    popUp(e, *build.panels[UIManager::NotEnoughCrystals], ui, "NOT ENOUGH CRYSTALS", true);
    popUp(e, *build.panels[UIManager::GunUnlocked], ui, "GUN UNLOCKED", false);
}

}  // namespace scenes
