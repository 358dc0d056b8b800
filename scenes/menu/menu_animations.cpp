#include <string>

#include "aircombat/ZorvTweener.h"
#include "menu/BlinkingEffect.h"
#include "menu/ChainTween.h"
#include "menu/PopupPanelLoop.h"
#include "menu/UIElementScaleAnimation.h"
#include "menu/UIManager.h"
#include "menu/UISequentialPulse_SoundLoop.h"
#include "menu/setFirstSelectedObject.h"
#include "menu/takeScreenShot.h"
#include "platform/engine/anim/renderer.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect.h"
#include "scenes/menu/menu_build.h"
#include "scenes/menu/menu_ui.h"

namespace scenes {

namespace {

eng::GameObject& child(eng::GameObject& parent, std::string_view name) {
    for (eng::Transform* c : parent.transform().children())
        if (c->gameObject().name() == name) return c->gameObject();
    throw std::logic_error("the menu has no " + std::string(name) + " under " + parent.name());
}

template <class T, class... Args>
T& ensure(eng::GameObject& o, Args&&... args) {
    if (auto* c = o.getComponent<T>()) return *c;
    return o.addComponent<T>(std::forward<Args>(args)...);
}

}  // namespace

// What keeps the menu alive between taps: the play buttons pulse in turn, the daily claim
// breathes, the gun-unlocked notice pops its pictures in under the close cross, the gun
// display's spotlight blinks, a banner slides across the menu once, and the first button
// has the focus.
void addMenuAnimations(MenuBuild& build) {
    eng::Engine& e = build.engine;
    eng::GameObject& main = *build.panels[UIManager::MainMenu];

    auto& pulseHost = e.create("Pulse", main);
    auto& pulse = pulseHost.addComponent<UISequentialPulse_SoundLoop>();
    for (const char* name : {"Mission", "Deathmatch", "DailyReward"}) pulse.buttons.emplace_back(child(main, name));
    pulse.pulseClip = "ui_pulse";
    pulse.audioSource = pulseHost.addComponent<eng::AudioSource>(pulse.pulseClip);
    main.addComponent<setFirstSelectedObject>().objectToSelect = child(main, "Mission");

    eng::GameObject& claim = child(*build.panels[UIManager::DailyReward], "Claim");
    ensure<eng::ui::Rect>(claim);
    claim.addComponent<UIElementScaleAnimation>().animationSpeed = 2.0f;

    eng::GameObject& unlocked = *build.panels[UIManager::GunUnlocked];
    auto& loop = unlocked.addComponent<PopupPanelLoop>();
    loop.panel = unlocked;
    for (const char* name : {"Star1", "Star2", "Star3"})
        loop.itemImages.emplace_back(e.create(name, unlocked).addComponent<eng::ui::Image>("notice_star"));
    loop.crossImage = ensure<eng::ui::Image>(child(unlocked, "Close"), "notice_cross");
    loop.play = unlocked.addComponent<eng::AudioSource>("ui_pop");

    if (eng::GameObject* display = e.find(menu_ui::GunDisplay, true)) {
        auto& spot = e.create("Spotlight", *display);
        spot.addComponent<eng::Renderer>();
        spot.addComponent<BlinkingEffect>();
    }

    // The banner's parent goes once the banner has slid out. It sits over the panels, not in
    // one: a routine of a hidden panel stops, and the calendar may cover the main menu at once.
    auto& welcome = e.create("Welcome", build.canvas);
    auto& banner = e.create("Banner", welcome);
    auto& slide = banner.addComponent<ZorvTweener>();
    slide.UseSlidersForPosition = false;
    slide.PlayTweenOnStart = false;  // the chain plays it
    slide.ease = Ease::EaseOutQuad;
    auto& chain = banner.addComponent<ChainTween>();
    chain.tween = slide;
    chain.delayToRight = 1.5f;
    chain.blackBg = e.create("Backdrop", welcome);
    chain.blackBg->addComponent<eng::ui::Image>("menu_backdrop");

    e.create("ScreenShots").addComponent<takeScreenShot>();
}

}  // namespace scenes
