/*
 * Assembles one playable mission from its map. The ground, camera and rules come first, then the
 * enemy units, the pools and the sounds, then the HUD with its on-screen markers, and last the
 * calibration screen and flight controls, which hang on the HUD. buildMission drives the helpers
 * and passes on what they make: the inactive enemies parent goes to the units, and the list of
 * things to mark goes from the units to the HUD. Projectiles and effects are not created directly
 * here; each pool gets a template that builds them.
 */
#include "scenes/aircombat/mission_scene.h"

#include <string>

#include <fmt/format.h>

#include "aircombat/CoinsUiPunch.h"
#include "aircombat/SoundController.h"
#include "aircombat/ZorvButton.h"
#include "aircombat/ZorvTweener.h"
#include "aircombat/flight/AccelerationUI.h"
#include "aircombat/health/ParticleManager.h"
#include "aircombat/health/ParticlePlay.h"
#include "aircombat/hud/Zorv_InGameUiController.h"
#include "aircombat/weapons/PlayerBullet.h"
#include "aircombat/weapons/PlayerMissileController.h"
#include "aircombat/weapons/PoolManager.h"
#include "mission/JoystickMobile.h"
#include "platform/engine/anim/particles.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "scenes/aircombat/aircraft.h"
#include "scenes/aircombat/flight_ui.h"
#include "scenes/aircombat/mission_hud.h"
#include "scenes/aircombat/mission_ui.h"
#include "scenes/aircombat/mission_world.h"
#include "scenes/aircombat/units.h"
#include "scenes/maps/air_map_file.h"
#include "scenes/ui_builder.h"

namespace scenes::aircombat {

namespace {

// Layer 3 gives 8, binary 1000, so the masks of several layers can be joined with |. The layer
// must lie between 0 and 31, the width of the shifted value.
constexpr std::uint32_t bit(int layer) { return 1u << layer; }

// Returns what follows the last slash, so "A/B/Fire" gives "Fire". Without a slash rfind returns
// npos, npos + 1 wraps to 0, and the whole path comes back.
std::string leaf(std::string_view path) { return std::string(path.substr(path.rfind('/') + 1)); }

// Makes one object holding one pool, whose template creates a bare projectile and lets fit dress
// it. The name in hands goes both to NameToAppend and to the template, so the two stay equal.
PoolManager& pool(eng::Engine& e, const std::string& name, const std::string& hands,
                  std::function<void(eng::Engine&, eng::GameObject&)> fit) {
    auto& p = e.create(name).addComponent<PoolManager>();
    p.NameToAppend = hands;
    // The template is stored in the pool and outlives this call, so fit is captured by value; a
    // reference to the parameter would dangle.
    p.PoolTemplate = {hands, [fit](eng::Engine& en) -> eng::GameObject& {
                          auto& o = en.create("Projectile");
                          fit(en, o);
                          return o;
                      }};
    return p;
}

// Every explosion, splash and fire the weapons leave, and the player's bullets and missiles.
void buildPools(eng::Engine& e) {
    pool(e, "PlayerBulletPool", "PlayerBullet", [](eng::Engine& en, eng::GameObject& o) {
        o.setLayer(kPlayerProjectileLayer);
        en.create("Tracer", o).addComponent<eng::Particles>();
        auto& bullet = o.addComponent<PlayerBullet>();
        // Enemies, ground and sea are in the mask. The volume layer, which holds the mission
        // bounds, detection areas and health crates, is left out.
        bullet.mask = bit(kEnemyLayer) | bit(kAirTerrainLayer) | bit(kAirWaterLayer);
        bullet.radius = 3.0f;
        bullet.BulletSpeed = 6.0f;
    });
    pool(e, "PlayerMissile0Pool", "PlayerMissile", [](eng::Engine&, eng::GameObject& o) {
        o.setLayer(kPlayerProjectileLayer);
        o.addComponent<eng::SphereCollider>(0.6f);
        auto& body = o.addComponent<eng::Rigidbody>();
        body.setUseGravity(false);
        auto& missile = o.addComponent<PlayerMissileController>();
        missile.homingMissile = body;
        missile.fuseDelay = 0.15f;
    });
    auto& effects = e.create("ParticleManager").addComponent<ParticleManager>();
    // The effect pools share one recipe, and the name serves both the pool object and what it
    // hands out. The inner lambda captures nothing, so the stored template does not depend on this
    // function's locals.
    const auto effect = [&e](const std::string& name) -> PoolManager& {
        return pool(e, name, name, [](eng::Engine&, eng::GameObject& o) {
            o.setLayer(kEffectsLayer);
            auto& play = o.addComponent<ParticlePlay>();
            play.emitter = o.addComponent<eng::Particles>();
            play.invoketime = 2.0f;
        });
    };
    effects.BulletPool = effect("BulletHitEffect");
    effects.MisiilePool = effect("MissileExplosion");
    effects.MissileSelfExplode = effect("MissileSelfExplosion");
    effects.WaterPool = effect("WaterSplash");
    effects.DestructableFire = effect("DestructionFire");
}

// The tilt-calibration screen: the phone held at 30 or 70 degrees, then start.
void buildCalibration(eng::Engine& e, Zorv_InGameUiController& hud) {
    // The HUD must be built before this screen: its tutorial card is looked up below, and its
    // AceelMenu is pointed at this canvas.
    auto& canvas = e.create(std::string(flight_ui::Calibration));
    auto& screen = canvas.addComponent<AccelerationUI>();
    auto& background = panel(e, canvas, "Background", true);
    background.addComponent<eng::ui::Image>();
    auto& card = panel(e, canvas, "Panel", true);
    auto& slide = card.addComponent<ZorvTweener>();
    slide.PlayTweenOnStart = false;
    label(e, card, "Title", "How do you hold the phone?");
    // The last part of the path is used as the button's name, as the argument of OnButtonPressed
    // and in the caption, so a path ending in "30" reads "30 degrees". The images are kept by
    // position, Highlight at 0 and Plain at 1.
    const auto modeButton = [&](std::string_view path, std::array<eng::Ref<eng::ui::Image>, 2>& images) {
        auto& pressed = button(e, card, leaf(path), screen, "OnButtonPressed", leaf(path));
        caption(pressed, leaf(path) + " degrees");
        auto& b = pressed.gameObject();
        images[0] = e.create("Highlight", b).addComponent<eng::ui::Image>();
        images[1] = e.create("Plain", b).addComponent<eng::ui::Image>();
    };
    modeButton(flight_ui::Mode30, screen.button30);
    modeButton(flight_ui::Mode70, screen.button70);
    caption(button(e, card, leaf(flight_ui::Start), screen, "OnButtonPressed", std::string("Start")), "Start");
    // The calibration hands over to the tutorial card, which brings the count-down and then
    // the HUD; shown by the calibration as well, the HUD would fly under the count-down.
    screen.missionUi = e.find(std::string(ui::Tutorial), true);
    screen.Accelui = card;
    screen.blackbg = background;
    screen.slideTweener = slide;
    hud.AceelMenu = canvas;
}

// The stick and the two fire buttons, and the hit counter that punches up with every hit.
void buildControls(eng::Engine& e, Zorv_InGameUiController& hud) {
    // The counter and the controls are children of HudMenu, so they are shown and hidden together
    // with the HUD panel.
    auto& hits = panel(e, *hud.HudMenu, leaf(flight_ui::HitCount), true);
    auto& text = hits.addComponent<eng::ui::Text>();
    auto& punch = hits.addComponent<ZorvTweener>();
    punch.PlayTweenOnStart = false;
    hits.addComponent<CoinsUiPunch>().ui = text;
    auto& controls = panel(e, *hud.HudMenu, "Controls", true);
    auto& stick = panel(e, controls, leaf(flight_ui::Stick), true);
    stick.addComponent<JoystickMobile>().MovementRange = 100;
    // Inside the loop, caption is the pair's text and hides the caption() helper, so label()
    // writes it. Both literals decay to const char*, which gives the two pairs the one type that a
    // braced list needs.
    for (const auto& [path, caption] : {std::pair{flight_ui::FireButton, "Fire"},
                                        std::pair{flight_ui::MissileButton, "Missile"}}) {
        auto& b = panel(e, controls, leaf(path), true);
        label(e, b, "Label", caption);
        b.addComponent<ZorvButton>().canVibrate = false;
    }
}

void buildSounds(eng::Engine& e) {
    auto& sounds = e.create("SoundController");
    auto& player = sounds.addComponent<SoundController>();
    player.audioSources = {sounds.addComponent<eng::AudioSource>()};
    // Each loop gets a child object with a source of its own, so several can sound at once. The
    // name is used twice: "GunLoop" names the child and, with the prefix, becomes "air_GunLoop"
    // for its source.
    for (const char* loop : {"BG_MUSIC", "GunLoop", "HeartBeat", "Counting"}) {
        auto& source = e.create(loop, sounds).addComponent<eng::AudioSource>(std::string("air_") + loop);
        source.setLoop(true);
        player.loopSounds.push_back(source);
    }
    player.SingleShotSounds = {{"Click", "air_click", 0.5f},
                               {"Slide", "air_slide", 0.5f},
                               {"HealthPickup", "air_health", 0.6f},
                               {"Explosion", "air_explosion", 0.8f}};
}

}  // namespace

// Pads to at least two digits: 7 gives "Level07" and 15 gives "Level15".
std::string missionSceneName(int level) { return fmt::format("Level{:02d}", level); }

// The order matters. The units need the world's enemies parent and look up its detection areas by
// name. The markers go under the HUD, and they come after the units because the map's health
// crates would otherwise mark themselves and then be marked again from the list.
void buildMission(eng::Engine& e, int level) {
    const AirMapFile& map = airMissionMap(level);
    const MissionWorld world = buildMissionWorld(e, map);
    const std::vector<eng::GameObject*> marked = buildUnits(e, map, *world.enemiesParent);
    buildPools(e);
    buildSounds(e);
    Zorv_InGameUiController& hud = buildMissionHud(e, MissionStart::Calibration);
    markOnScreen(e, *hud.HudMenu, marked);
    buildCalibration(e, hud);
    buildControls(e, hud);
}

}  // namespace scenes::aircombat
