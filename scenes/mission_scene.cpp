#include "scenes/mission_scene.h"
#include "scenes/settings_controls.h"

#include <string>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "aircombat/MatrixBlender.h"
#include "aircombat/PerspectiveSwitcher.h"
#include "deathmatch/NamesManager.h"
#include "menu/QualityManager.h"
#include "menu/SetLowDeviceQuality.h"
#include "menu/SettingsManager.h"
#include "menu/SoundMananger.h"
#include "menu/TurnOffBtn.h"
#include "menu/ZorvResolutionManager.h"
#include "menu/deviceInfo.h"
#include "menu/showAD.h"
#include "mission/AK47_PickUp.h"
#include "mission/CamAndWeapAnims.h"
#include "mission/EdgeClimbTriggerActivate.h"
#include "mission/JoysticInputs.h"
#include "mission/MultiDimensionalInt.h"
#include "mission/MultiDimensionalWeapons.h"
#include "mission/AddToList.h"
#include "mission/AirDrop.h"
#include "mission/CashCollector.h"
#include "mission/CoinCollector.h"
#include "mission/DropPickup.h"
#include "mission/EnableAirDropGift.h"
#include "mission/HealthCollector.h"
#include "mission/PickupCollector.h"
#include "mission/setRigidbodyDrag.h"
#include "mission/AimAssist.h"
#include "mission/AimAssistTarget.h"
#include "mission/InputControl.h"
#include "mission/LookAtEnemy.h"
#include "mission/SelectTarget.h"
#include "mission/SmoothMouseLook.h"
#include "mission/BulletCam.h"
#include "mission/DamageDirection.h"
#include "mission/EnemyTextUpdate.h"
#include "mission/HeadShotIcon.h"
#include "mission/KillCountText.h"
#include "mission/headShotText.h"
#include "mission/EnableCamera.h"
#include "mission/ExtendedBehavior.h"
#include "mission/Healthbar.h"
#include "mission/InGameUIManager.h"
#include "mission/SpawnController.h"
#include "mission/SpawnManager.h"
#include "mission/TDMController.h"
#include "mission/giftGunsProgress.h"
#include "mission/moveToEnemy.h"
#include "platform/engine/anim/camera.h"
#include "platform/engine/anim/particles.h"
#include "platform/engine/anim/renderer.h"
#include "platform/engine/anim/timeline.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/engine/nav/navigation.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/kits/fps/bullet_time.h"
#include "platform/kits/fps/fps_look.h"
#include "platform/kits/fps/fps_player.h"
#include "platform/kits/fps/fps_walker.h"
#include "platform/kits/fps/player_builder.h"
#include "platform/kits/fps/player_weapons.h"
#include "platform/kits/fps/screen_fade.h"
#include "platform/kits/fps/weapon_behavior.h"
#include "platform/kits/camera_path/camera_path.h"
#include "platform/kits/soldier/battle.h"
#include "platform/kits/soldier/cover_points.h"
#include "platform/kits/soldier/soldier_health.h"
#include "platform/kits/soldier/hitbox.h"
#include "platform/kits/soldier/soldier_template.h"
#include "platform/kits/touch/touch_controls.h"
#include "platform/kits/touch/touch_pieces.h"
#include "scenes/balance_hud.h"
#include "scenes/match_scene.h"
#include "scenes/mission_ui.h"
#include "scenes/scenery.h"
#include "scenes/tables/guns.h"
#include "scenes/maps/map_file.h"
#include "scenes/tables/pickups.h"
#include "scenes/tables/soldier_tables.h"
#include "scenes/tables/wave_tables.h"
#include "scenes/ui_builder.h"
#include "state/CashManager.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"

namespace scenes {

namespace {

std::string leaf(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Cosine off the view's centre within which an aim point is a candidate (about 18 degrees).
constexpr float kAimDirection = 0.95f;
// Where a soldier's chest stands over its feet.
constexpr float kChestHeight = 1.2f;

glm::quat yaw(float degrees) { return eng::math::angleAxis(degrees, glm::vec3(0, 1, 0)); }

// The map's solid boxes as colliders (the ground first), and the navigation mesh from the same
// boxes, so what soldiers walk and what stops bullets agree.
void buildGround(eng::Engine& e, const MapFile& m) {
    auto& root = e.create("Map");
    for (std::size_t i = 0; i < m.boxes.size(); ++i) {
        const eng::NavBox& b = m.boxes[i];
        const std::string name = i == 0 ? "Ground" : "Cover" + std::to_string(i - 1);
        auto& box = e.create(name, root);
        box.transform().setPositionAndRotation(b.center, b.rotation);
        box.addComponent<eng::BoxCollider>(b.halfExtents * 2.0f);
    }
    // The playable box's sides hold what would walk off the edge of the ground and fall for
    // ever; nothing walks there, so they stay out of the navigation mesh.
    const glm::vec3 lo = m.bounds.min, hi = m.bounds.max, mid = (lo + hi) * 0.5f, size = hi - lo;
    constexpr float kEdge = 1.0f;
    const std::pair<glm::vec3, glm::vec3> edges[] = {
        {{lo.x - kEdge * 0.5f, mid.y, mid.z}, {kEdge, size.y, size.z + 2.0f * kEdge}},
        {{hi.x + kEdge * 0.5f, mid.y, mid.z}, {kEdge, size.y, size.z + 2.0f * kEdge}},
        {{mid.x, mid.y, lo.z - kEdge * 0.5f}, {size.x, size.y, kEdge}},
        {{mid.x, mid.y, hi.z + kEdge * 0.5f}, {size.x, size.y, kEdge}},
    };
    for (const auto& [at, extent] : edges) {
        auto& edge = e.create("Edge", root);
        edge.transform().setPosition(at);
        edge.addComponent<eng::BoxCollider>(extent);
    }
    e.service<eng::Navigation>().build(m.boxes, m.navigation);
    auto& covers = e.service<kit::CoverPoints>();
    covers.clear();
    for (const CoverPoint& p : m.cover) covers.add(p.position, p.direction);
}

// Touch look and aim assist. The sampler and the touch controls go on the player; the view is
// the look rig: the smooth look turns it, the selector and the pull beside it; the kit's look
// only reports the view and keeps the weapons' kick. Soldiers carry their aim points and a
// bound for the ray assist (soldierTemplate).
void buildInput(eng::GameObject& player) {
    auto& touch = player.addComponent<kit::TouchControls>();
    player.addComponent<InputControl>().sprintButton = touch;
}

void buildLookAndAim(eng::GameObject& player, eng::GameObject& view, kit::FPSPlayer& fps) {
    auto& input = *player.getComponent<InputControl>();
    input.FPSPlayerComponent = fps;
    if (auto* walker = player.getComponent<kit::FPSWalker>()) {
        input.fPSBodyWalker = *walker;
        walker->moveInput = [sampled = eng::Ref<InputControl>(input)] {
            return sampled ? glm::vec2(sampled->moveX, sampled->moveY) : glm::vec2(0.0f);
        };
    }

    auto& look = view.addComponent<SmoothMouseLook>();
    look.playerObj = player;
    look.InputComponent = input;
    look.FPSPlayerComponent = fps;
    look.yawOnPlayer = true;
    if (auto* kitLook = player.getComponent<kit::FPSLook>()) {
        kitLook->turnsView = false;
        look.minimumY = kitLook->minPitch;
        look.maximumY = kitLook->maxPitch;
        look.setSensitivity(kitLook->sensitivity);
    }

    // The settings copy the stored option into LookAtEnemy::AimAssist_ when they start.
    auto& selector = view.addComponent<SelectTarget>();
    selector.AimDirection = kAimDirection;
    auto& pull = view.addComponent<LookAtEnemy>();
    pull.fPSPlayer = fps;
    pull.sml = look;
    pull.fovStartPoint = view;

    auto& assist = view.addComponent<AimAssist>();
    assist.player = fps;
    assist.layer_mask = 1u << kit::kSoldierLayer;
}

eng::GameObject& buildPlayer(eng::Engine& e, const MapFile& m) {
    kit::PlayerSetup setup;
    setup.position = m.playerSpawns.front().position;
    setup.guns = armouryGuns();
    // The pistol is always carried; the knife and the pan come in through the melee buttons.
    setup.guns.front().have = true;
    for (const auto& melee : meleeWeapons()) setup.guns.push_back(melee);
    setup.addInput = buildInput;
    setup.addLook = [](eng::GameObject& root, eng::GameObject& view) {
        buildLookAndAim(root, view, *root.getComponent<kit::FPSPlayer>());
    };
    auto& player = kit::buildPlayer(e, setup);
    // Scope poses of the scoped guns; every gun carries its scope data.
    auto* weapons = player.getComponent<kit::PlayerWeapons>();
    // The weapon bar runs in armoury order, which is down the kit's order.
    weapons->cycleDirection = -1;
    for (const auto& gun : setup.guns) {
        eng::GameObject* object = weapons->weaponOrder.at(static_cast<std::size_t>(gun.index)).get();
        if (!object) continue;
        e.create("Bullet", *object);  // what the bullet-follow camera sends off
        auto& scope = object->addComponent<ExtendedBehavior>();
        scope.hasScope = gun.scope;
        scope.scopeCameraPosition = {0.0f, -0.05f, 0.1f};
    }
    return player;
}

// Sound manager with its sources: effects, the looping one (its second child), music, ambience,
// and one source per hit sound, played whole.
SoundMananger& buildSoundManager(eng::Engine& e) {
    auto& soundObject = e.create("SoundManager");
    auto& effects = e.create("Effects", soundObject).addComponent<eng::AudioSource>();
    auto& loops = e.create("Loops", soundObject).addComponent<eng::AudioSource>();
    loops.setLoop(true);
    auto& music = e.create("Music", soundObject).addComponent<eng::AudioSource>("mission_music");
    music.setLoop(true);
    auto& birds = e.create("Birds", soundObject).addComponent<eng::AudioSource>("birds");
    birds.setLoop(true);
    auto& sound = soundObject.addComponent<SoundMananger>();
    sound.source = effects;
    sound.musicSource = music;
    sound.birdsAudioSource = birds;
    for (int i = 1; i <= 3; ++i) {
        const std::string n = std::to_string(i);
        sound.audioSources.emplace_back(
            e.create("Hit" + n, soundObject).addComponent<eng::AudioSource>("hit_" + n));
    }
    sound.audioClipArray = {"lets_go"};
    sound.timerSound = "timer";
    sound.completeFailSound = "level_result";
    sound.HeadShot_Sound = "headshot";
    sound.EnemyDown = "enemy_down";
    sound.reloadingSound = "reload";
    // A match's count-in voices, played from 3 down to 1.
    sound.startingGameSounds = {"count_one", "count_two", "count_three"};
    return sound;
}

// Every gun of the player reloads with the scene's reload sound.
void wireReloadSound(kit::PlayerWeapons& weapons, SoundMananger& sound) {
    for (const auto& object : weapons.weaponOrder) {
        auto* gun = object ? object->getComponent<kit::WeaponBehavior>() : nullptr;
        if (!gun) continue;
        gun->onReloaded.connect(sound, [reloadSound = eng::Ref<SoundMananger>(sound)](
                                           kit::WeaponBehavior&) { reloadSound->playReloading(); });
    }
}

// The soldiers within earshot hear every round the player fires.
void wireShotNoise(eng::Engine& e, kit::PlayerWeapons& weapons) {
    for (const auto& object : weapons.weaponOrder) {
        auto* gun = object ? object->getComponent<kit::WeaponBehavior>() : nullptr;
        if (!gun) continue;
        gun->onFired.connect([&e, player = eng::Ref<eng::GameObject>(weapons.gameObject())](
                                 kit::WeaponBehavior&, const kit::GunShot& shot) {
            e.service<kit::Battle>().shotFired(shot.origin, kit::Team::Player, player);
        });
    }
}

// Player points, each with its marker child, and the enemies' points.
void placeSpawnPoints(eng::Engine& e, const MapFile& layout, SpawnManager& spawner) {
    auto& playerSpawns = e.create("PlayerSpawns");
    int i = 0;
    for (const SpawnPoint& p : layout.playerSpawns) {
        auto& point = e.create("Spawn" + std::to_string(i++), playerSpawns);
        point.transform().setPositionAndRotation(p.position, yaw(p.yawDegrees));
        panel(e, point, "Marker", false);
        spawner.PlayerSpawnPoints.emplace_back(point);
    }
    auto& enemySpawns = e.create("EnemySpawns");
    i = 0;
    for (const SpawnPoint& p : layout.enemySpawns) {
        auto& point = e.create("Point" + std::to_string(i++), enemySpawns);
        point.transform().setPositionAndRotation(p.position, yaw(p.yawDegrees));
        spawner.spawnPoints.emplace_back(point);
    }
}


// The level's soldiers, as tough as the level played when they are created.
eng::Template soldierTemplate(int map, eng::GameObject& parentObject) {
    return eng::Template{
        "Soldier", [map, parent = eng::Ref<eng::GameObject>(parentObject)](eng::Engine& en)
                       -> eng::GameObject& {
            const int level = en.prefs().getInt(keys::LevelSelected);
            auto& soldier = kit::buildSoldier(en, missionSoldier(map, level));
            addAimAssist(en, soldier);
            if (parent) soldier.transform().setParent(&parent->transform(), false);
            return soldier;
        }};
}

// One pickup: a trigger box with the component of its kind.
eng::GameObject& buildPickup(eng::Engine& e, PickupKind kind, eng::GameObject* parent) {
    static constexpr const char* names[] = {"Cash", "HealthKit", "Coin", "AK47Box", "SMGBox"};
    auto& pickup = e.create(names[static_cast<int>(kind)], parent ? &parent->transform() : nullptr);
    pickup.addComponent<eng::BoxCollider>(glm::vec3(1.5f), glm::vec3(0.0f, 0.75f, 0.0f)).setTrigger(true);
    switch (kind) {
        case PickupKind::Cash: pickup.addComponent<CashCollector>(); break;
        case PickupKind::HealthKit: pickup.addComponent<HealthCollector>(); break;
        case PickupKind::Coin: pickup.addComponent<PickupCollector>(); break;
        case PickupKind::AK47Box: pickup.addComponent<AK47_PickUp>().AK47 = true; break;
        case PickupKind::SMGBox: pickup.addComponent<AK47_PickUp>().SMG = true; break;
    }
    return pickup;
}

// The map's pickups and the coin count they feed.
void buildPickups(eng::Engine& e, const MapFile& layout, eng::GameObject& controllerObject) {
    controllerObject.addComponent<CoinCollector>();
    auto& root = e.create("Pickups");
    for (const PickupPlace& place : layout.pickups)
        buildPickup(e, place.kind, &root).transform().setPosition(place.position);
}

// Soldiers that may leave loot behind when they die.
eng::Template withLoot(eng::Template soldier) {
    std::vector<eng::Template> loot;
    for (PickupKind kind : lootKinds())
        loot.push_back(eng::Template{"Loot", [kind](eng::Engine& en) -> eng::GameObject& {
                                         return buildPickup(en, kind, nullptr);
                                     }});
    return eng::Template{soldier.name, [soldier, loot](eng::Engine& en) -> eng::GameObject& {
                             auto& body = soldier.build(en);
                             auto& drop = body.addComponent<DropPickup>();
                             drop.objectsToDrop = loot;
                             drop.shouldDropPickUp = true;
                             drop.enemyHealthScript = body.getComponent<kit::SoldierHealth>();
                             return body;
                         }};
}

// The air drop, hidden until the intro offers it: an aircraft crossing the map and a crate on
// a parachute that lands on the ground (tagged here) with its content.
void buildAirDrop(eng::Engine& e, const MapFile& layout, InGameUIManager& controller) {
    if (auto* ground = e.find("Map/Ground")) ground->setTag("Dirt");
    for (std::size_t i = 1; i < layout.boxes.size(); ++i)
        if (auto* cover = e.find("Map/Cover" + std::to_string(i - 1))) cover->setTag("Stone");

    std::vector<glm::vec3> positions;
    std::vector<glm::quat> rotations;
    for (const SpawnPoint& way : layout.airDrop) {
        positions.push_back(way.position);
        rotations.push_back(yaw(way.yawDegrees));
    }
    auto& airDrop = e.create("AirDropObject");
    airDrop.setActive(false);
    airDrop.transform().setPositionAndRotation(positions.front(), rotations.front());
    auto& jet = e.create("AirJet", airDrop);
    jet.addComponent<AirDrop>().speed = 25.0f;
    auto& engineSound = jet.addComponent<eng::AudioSource>("jet_engine");
    engineSound.setLoop(true);
    engineSound.play();

    auto& crate = e.create("Crate", airDrop);
    crate.transform().setLocalPosition({0.0f, -2.0f, 0.0f});
    crate.addComponent<eng::BoxCollider>(glm::vec3(1.0f));
    crate.addComponent<eng::BoxCollider>(glm::vec3(2.0f)).setTrigger(true);
    auto& body = crate.addComponent<eng::Rigidbody>();
    crate.addComponent<eng::AudioSource>("crate_land");
    crate.addComponent<EnableAirDropGift>();
    for (const char* name : {"Effect", "QK", "Sniper", "Blaster", "HealthKit"})
        panel(e, crate, name, false);
    auto& parachute = e.create("Parachute", crate);

    auto& drop = airDrop.addComponent<setRigidbodyDrag>();
    drop._rigidbody = body;
    drop.Crate = crate;
    drop.parashote = parachute;
    drop.AirJet = jet;
    drop.airDropPosition = positions;
    drop.airDropRotation = rotations;
    // The parachute opens wide after the first half second and is dropped once down.
    auto& animation = airDrop.addComponent<eng::Timeline>();
    eng::Clip clip{"Drop", 9.0f, false, {}, {}};
    clip.events.push_back({0.5f, "changeDragValue", 1.5f});
    clip.events.push_back({9.0f, "setActiveObject", {}});
    animation.addClip(std::move(clip));
    animation.setPlayOnEnable("Drop");
    controller.AirDropObject = airDrop;
}

// The intro fly-through over the map; its end hands the scene over.
void buildIntroPath(eng::Engine& e, const MapFile& layout) {
    auto& intro = e.create("IntroPath");
    intro.addComponent<eng::Camera>();
    auto& path = intro.addComponent<kit::CameraPath>();
    for (const glm::vec3& point : layout.introPath) path.waypoints.push_back({point, layout.introLookAt});
    path.speed = path.length() / kIntroSeconds;
    path.onPathEnd.connect([](kit::CameraPath& ended) { introPathEnded(ended); });
}

// The settings panel inside the pause menu, on the controller's own object so that the
// settings find the level they run in; and the details and effect layers the device and the
// quality level decide on.
SettingsManager& buildSettings(eng::Engine& e, eng::GameObject& gameController,
                               eng::GameObject& pause, eng::GameObject& player) {
    auto& settings = gameController.addComponent<SettingsManager>();
    auto& open = e.create(leaf(ui::SettingsButton), pause).addComponent<eng::ui::Button>();
    caption(open, "Settings");
    auto& settingsPanel = panel(e, pause, leaf(ui::SettingsPanel), false);
    open.onClick.connect(settingsPanel, [shown = eng::Ref<eng::GameObject>(settingsPanel)] {
        shown->setActive(true);
    });
    auto& back = e.create(leaf(ui::SettingsBack), settingsPanel).addComponent<eng::ui::Button>();
    caption(back, "Back");
    back.onClick.connect(settingsPanel, [shown = eng::Ref<eng::GameObject>(settingsPanel)] {
        shown->setActive(false);
    });
    addSettingsControls(e, settingsPanel, settings);
    settings.senstivityComponent = player.getComponentInChildren<SmoothMouseLook>();

    auto& scenery = e.create("Scenery");
    e.create("TreesParent", scenery);
    e.create("Clouds", scenery);
    auto& quality = scenery.addComponent<QualityManager>();
    quality.Effects.emplace_back(e.create("Dust", scenery).addComponent<eng::Particles>());
    auto& details = e.create("Details", scenery);
    auto& lowDevice = details.addComponent<SetLowDeviceQuality>();
    for (const char* name : {"Grass", "Debris"}) lowDevice.detailsToTurnOff.emplace_back(e.create(name, details));
    return settings;
}

// The weapon bar, melee and fire buttons, automatic-fire faces, crosshair, the aimed enemy's
// health bar and the gift-gun progress panel.
void buildWeaponBar(eng::Engine& e, InGameUIManager& controller, eng::GameObject& controls,
                    eng::GameObject& progressPanel, kit::PlayerWeapons& weapons,
                    kit::FPSPlayer& fps) {
    controller.GunSprites.clear();
    controller.gunsDetails.clear();
    for (std::size_t a = 0; a < keys::Guns.size(); ++a) {
        const std::string sprite = "gun_" + std::string(keys::Guns[a]);
        controller.GunSprites.push_back(sprite);
        controller.gunsDetails.push_back({InGameUIManager::shownGunName(static_cast<int>(a)),
                                          a == 0, sprite});
    }
    controller.crossHairs = {"crosshair_dot", "crosshair_circle", "crosshair_cross",
                             "crosshair_wide", "crosshair_chevron"};
    fps.crosshair = e.create("Crosshair", controls).addComponent<eng::ui::Image>("crosshair_dot");

    auto& bar = e.create("WeaponBar", controls);
    controller.gunSelector = e.create("GunSelector", bar).addComponent<eng::ui::Image>("gun_selector");
    button(e, bar, "Change", controller, "onClickChangeWeapon");
    controller.GunName = label(e, bar, "GunName");
    controller.selectedGunSprite = e.create("SelectedGun", bar).addComponent<eng::ui::Image>();
    controller.PistolSprite = e.create("Pistol", bar).addComponent<eng::ui::Image>("gun_M1911");
    auto& preview = e.create("NextGun", bar);
    controller.nextGun = preview.addComponent<eng::ui::Image>("next_frame");
    e.create("Picture", preview).addComponent<eng::ui::Image>();
    panel(e, preview, "NoFurtherGun", false);
    panel(e, preview, "BlasterMark", false);

    // Melee buttons: up 0 / 1 / 2 and down 0 (knife), 1 (pan), 2, each down with a mark.
    auto& melee = e.create("MeleeButtons", controls);
    controller.meleeWeaponsUP = {button(e, melee, "KnifeUp", controller, "selectKnifeMelee").gameObject(),
                                 button(e, melee, "PanUp", controller, "selectPanMelee").gameObject(),
                                 panel(e, melee, "MeleeUp", false)};
    controller.meleeWeaponsUP[1]->setActive(false);
    controller.meleeWeaponsDown = {
        button(e, melee, "KnifeDown", controller, "selectWeaponByIndex", InGameUIManager::KnifeWeapon).gameObject(),
        button(e, melee, "PanDown", controller, "selectWeaponByIndex", InGameUIManager::PanWeapon).gameObject(),
        panel(e, melee, "MeleeDown", true)};
    for (int i = 0; i < 2; ++i) {
        auto& down = *controller.meleeWeaponsDown[static_cast<std::size_t>(i)];
        panel(e, down, "Held", false);
        down.setActive(false);
    }

    controller.fireButtons = {panel(e, controls, "FireLeft", true), panel(e, controls, "FireRight", true)};
    for (const auto& fire : controller.fireButtons) fire->addComponent<kit::TouchButton>().button = "Fire";
    auto& autoFire = e.create("AutoFire", controls);
    button(e, autoFire, "Toggle", controller, "Autoshoot");
    controller.AutoFireEnable = panel(e, autoFire, "On", false);
    controller.AutoFireDisabled = panel(e, autoFire, "Off", true);

    // Automatic fire follows the class-wide switch, whoever sets it.
    weapons.autoFireWhen = [] { return InGameUIManager::autoShoot; };
    controller.attachWeapons(weapons);
    auto& enemyBar = panel(e, controls, "EnemyHealth", false);
    auto& enemyFill = enemyBar.addComponent<eng::ui::Image>("enemy_health_fill");
    const auto showHealthOf = [bar = eng::Ref<eng::GameObject>(enemyBar),
                               fill = eng::Ref<eng::ui::Image>(enemyFill)](eng::GameObject* enemy) {
        auto* health = enemy ? enemy->getComponentInParent<kit::SoldierHealth>() : nullptr;
        if (!bar) return;
        bar->setActive(health != nullptr);
        if (health && fill && health->maxHitPoints > 0.0f)
            fill->setFillAmount(health->hitPoints / health->maxHitPoints);
    };
    weapons.onAimChanged.connect(enemyBar, showHealthOf);
    weapons.onAimedEnemy.connect(enemyBar, [showHealthOf](eng::GameObject& enemy) { showHealthOf(&enemy); });

    auto& progress = progressPanel.addComponent<giftGunsProgress>();
    panel(e, progressPanel, "GotGun", false);  // the first child, shown with the claim
    progress.inGameUIManager = controller;
    progress.progressText = label(e, progressPanel, "Progress");
    progress.msgText = label(e, progressPanel, "Message");
    progress.rewardText = label(e, progressPanel, "Reward");
    progress.nextBtn = panel(e, progressPanel, "Next", false);
    auto& claim = button(e, progressPanel, "Claim", progress, "claim");
    claim.gameObject().setActive(false);
    progress.claimBtn = claim.gameObject();
    progress.particleEffectParent = panel(e, progressPanel, "Effects", false);
    for (std::size_t g = 0; g < giftGunsProgress::GiftGuns.size(); ++g)
        progress.guns.emplace_back(panel(e, progressPanel, "Gift" + std::to_string(g), false));
    progress.progressSlider =
        e.create("Bar", progressPanel).addComponent<eng::ui::Slider>(0.0f, 3.0f, 0.0f);
    progress.progressFillingTime = 1.0f;
    // Until the automatic player learns the claim button, the panel moves on by itself.
    progress.claimWaitSeconds = 5.0f;
}

// Each gun's pieces for the weapon kit: its slung copy, the flash, smoke and shell points, and
// the camera's and gun's pose while held. Melee weapons have no muzzle.
void buildWeaponPieces(eng::Engine& e, kit::PlayerWeapons& weapons) {
    for (const kit::GunDef& gun : armouryGuns()) {
        eng::GameObject* object =
            gun.index >= 0 && gun.index < weapons.weaponCount()
                ? weapons.weaponOrder[static_cast<std::size_t>(gun.index)].get()
                : nullptr;
        if (!object) continue;
        auto& pieces = object->addComponent<MultiDimensionalWeapons>();
        pieces.weaponObject = *object;
        pieces.weaponObjectBack = panel(e, *object, "Back", false);
        auto& flash = e.create("MuzzleFlash", *object);
        flash.transform().setLocalPosition({0.0f, 0.0f, 0.6f});
        auto& flashRenderer = flash.addComponent<eng::Renderer>(
            std::vector<eng::Material>{eng::Material("muzzle_flash")});
        flashRenderer.setEnabled(false);  // lit by the kit for a shot
        pieces.muzzleFlashRenderer = flashRenderer;
        auto& smoke = e.create("MuzzleSmoke", *object);
        smoke.transform().setLocalPosition({0.0f, 0.0f, 0.65f});
        pieces.muzzleSmokePos = smoke;
        auto& shells = e.create("ShellEject", *object);
        shells.transform().setLocalPosition({0.05f, 0.03f, 0.1f});
        pieces.shellEjectPos = shells;

        auto& poses = object->addComponent<CamAndWeapAnims>();
        poses.weapPosAnim = {0.0f, -0.02f, 0.0f};
        poses.weapAngleAnim = {-2.0f, 0.0f, 0.0f};
    }
}

// The waves of the level being built, side by side, for the kit's spawner view.
void buildWaveCounts(eng::GameObject& holder, const std::vector<LevelWavesDetails>& levels,
                     int level, const eng::Template& soldier) {
    auto& counts = holder.addComponent<MultiDimensionalInt>();
    if (level < 0 || static_cast<std::size_t>(level) >= levels.size()) return;
    for (const Waves& wave : levels[static_cast<std::size_t>(level)].LevelWaves) {
        counts.NpcCounts.push_back(wave.waveEnemies);
        counts.NpcLoads.push_back(wave.enemyToSpawn);
        counts.NpcDelay.push_back(0.0f);  // a wave follows the last one's final kill
    }
    counts.NpcTypes = {soldier};
}

// A ledge on the first cover block: reaching its edge switches on the climb volume over its
// top. The volume is a trigger, so switching it on never blocks a shot or a walk.
void buildEdgeClimb(eng::Engine& e, const MapFile& layout) {
    // The first block standing square to the axes, past the ground.
    const auto square = std::find_if(layout.boxes.begin() + (layout.boxes.empty() ? 0 : 1),
                                     layout.boxes.end(), [](const eng::NavBox& b) {
                                         return b.rotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
                                     });
    if (square == layout.boxes.end()) return;
    struct {
        glm::vec3 center, size;
    } block{square->center, square->halfExtents * 2.0f};
    const float top = block.center.y + block.size.y * 0.5f;
    auto& ledge = e.create("EdgeClimb");
    auto& climb = e.create("ClimbVolume", ledge);
    climb.transform().setPosition({block.center.x, top + 0.5f, block.center.z});
    auto& volume = climb.addComponent<eng::BoxCollider>(glm::vec3(block.size.x, 1.0f, block.size.z));
    volume.setTrigger(true);
    volume.setEnabled(false);
    // Just off the block's +x face, up at the edge, clear of the block itself.
    auto& edge = e.create("Edge", ledge);
    edge.transform().setPosition({block.center.x + block.size.x * 0.5f + 0.6f, top - 0.25f, block.center.z});
    edge.addComponent<eng::BoxCollider>(glm::vec3(1.0f, 1.5f, block.size.z)).setTrigger(true);
    edge.addComponent<EdgeClimbTriggerActivate>().triggerToActivate = volume;
}

// The small pieces around the level: the weapons' kit data, the wave counts, a ledge, the
// next-level button's last-level rule, the once-a-run resolution, and the developer's stick log.
void buildLevelExtras(eng::Engine& e, const MapFile& layout, eng::GameObject& player,
                      kit::PlayerWeapons& weapons, SpawnController& waves,
                      eng::GameObject& enemiesParent, const MissionSceneOptions& options) {
    buildWeaponPieces(e, weapons);
    buildWaveCounts(enemiesParent, waves.LevelDetails, e.prefs().getInt(keys::LevelSelected),
                    waves.enemyToBeSpawned);
    buildEdgeClimb(e, layout);
    if (eng::GameObject* next = e.find(ui::NextLevel, true))
        next->addComponent<TurnOffBtn>().BtnToTurnOff = *next;
    // After the scenery, so the effect layers follow the device's class first.
    e.create("ResolutionManager").addComponent<ZorvResolutionManager>();
    if (options.stickDiagnostics) player.addComponent<JoysticInputs>();
}


// The scene every gameplay mode shares: a mission map, or a deathmatch map (match) with the
// match controller and its panels on top and the missions' waves, pickups, air drop and
// fly-through left out.
void buildGameplayScene(eng::Engine& e, const MapFile& layout, int map, bool match,
                        const MissionSceneOptions& options) {
    buildGround(e, layout);

    // Environment objects of the four maps (shown by the player spawn), weather effects.
    auto& environment = e.create("Environment");
    std::vector<eng::Ref<eng::GameObject>> maps;
    for (int i = 1; i <= 4; ++i) maps.emplace_back(panel(e, environment, "Map" + std::to_string(i) + "Env", false));
    auto& weather = e.create("Weather");
    auto& rain = panel(e, weather, leaf(ui::Panels[10]), false);
    auto& fog = panel(e, weather, leaf(ui::Panels[11]), false);
    for (const WeatherObject& w : layout.weather)
        (w.kind == "rain" ? rain : fog).transform().setPosition(w.position);

    auto& player = buildPlayer(e, layout);
    auto& fps = *player.getComponent<kit::FPSPlayer>();
    player.addComponent<kit::BulletTime>();
    auto& weapons = *player.getComponent<kit::PlayerWeapons>();
    eng::GameObject& mainCamera = player.transform().child(0)->gameObject();
    auto* camera = mainCamera.getComponent<eng::Camera>();
    auto& weaponCamera = e.create("WeaponCamera", mainCamera);
    auto& weaponView = weaponCamera.addComponent<eng::Camera>();
    weaponCamera.addComponent<MatrixBlender>();
    auto& switcher = weaponCamera.addComponent<PerspectiveSwitcher>();
    auto& hands = e.create("Hands", mainCamera);
    hands.addComponent<eng::Renderer>(std::vector<eng::Material>{eng::Material("arms")});

    // Controller object: the level controller first, so it is enabled and started first.
    auto& gameController = e.create("GameController");
    auto& controller = gameController.addComponent<InGameUIManager>();
    auto& waves = gameController.addComponent<SpawnController>();
    auto& spawner = gameController.addComponent<SpawnManager>();
    auto& counter = gameController.addComponent<TDMController>();
    auto& bulletCam = gameController.addComponent<BulletCam>();
    bulletCam.fpsPlayer = fps;
    bulletCam.playerWeapons = weapons;
    // The first-run defaults go in before the device is classified, whose quality wins.
    gameController.addComponent<CashManager>();
    gameController.addComponent<deviceInfo>();

    auto& sound = buildSoundManager(e);
    wireReloadSound(weapons, sound);
    wireShotNoise(e, weapons);

    // --- interface
    auto& canvas = e.create("Canvas");
    addBalanceLabels(e, canvas);

    std::vector<eng::Ref<eng::GameObject>> panels(InGameUIManager::PanelCount);
    const auto makePanel = [&](int index, bool active) -> eng::GameObject& {
        auto& p = panel(e, canvas, leaf(ui::Panels[static_cast<std::size_t>(index)]), active);
        panels[static_cast<std::size_t>(index)] = p;
        return p;
    };
    auto& pause = makePanel(InGameUIManager::PausePanel, false);
    button(e, pause, leaf(ui::ResumeButton), controller, "onClickResume", 0);
    button(e, pause, leaf(ui::PauseHome), controller, "leaveFromPause", int{InGameUIManager::ExitToMapSelection});
    if (!match)
        button(e, pause, leaf(ui::PauseLevels), controller, "leaveFromPause",
               int{InGameUIManager::ExitToLevelSelection});
    button(e, pause, leaf(ui::PauseArmoury), controller, "leaveFromPause", int{InGameUIManager::ExitToArmoury});
    buildSettings(e, gameController, pause, player);
    auto& complete = makePanel(InGameUIManager::LevelCompletePanel, false);
    button(e, complete, leaf(ui::NextLevel), controller, "seOnNextBool", true);
    button(e, complete, leaf(ui::RestartAfterWin), controller, "RestartLevelAfterWin");
    button(e, complete, leaf(ui::WinToMenu), controller, "setModeBool", true);
    button(e, complete, leaf(ui::WinToLevels), controller, "setLvlBool", true);
    button(e, complete, leaf(ui::WinToArmoury), controller, "setWepnSelBool", true);
    // Each result panel carries its own labels' updater, which runs while its panel is up.
    auto& won = complete.addComponent<KillCountText>();
    won.LvlComp_KillsText = label(e, complete, "Kills");
    won.headShotWinPanel = label(e, complete, "HeadShotBonus");
    won.LevelReward = label(e, complete, "LevelReward");
    won.TotalReward = label(e, complete, "TotalReward");
    complete.addComponent<headShotText>().headShotCountText = label(e, complete, "HeadShots");
    auto& failed = makePanel(InGameUIManager::LevelFailedPanel, false);
    auto& lost = failed.addComponent<KillCountText>();
    lost.LvlFail_killsText = label(e, failed, "Kills");
    lost.headShotFailPanel = label(e, failed, "HeadShotBonus");
    lost.failedLevelReward = label(e, failed, "LevelReward");
    lost.failedTotalReward = label(e, failed, "TotalReward");
    failed.addComponent<headShotText>().headShotCountText = label(e, failed, "HeadShots");
    button(e, failed, leaf(ui::Retry), controller, "onClickRestartLevel");
    button(e, failed, leaf(ui::Skip), controller, "levelskip");
    button(e, failed, leaf(ui::FailToMenu), controller, "setModeBool", true);
    button(e, failed, leaf(ui::FailToLevels), controller, "setLvlBool", true);
    button(e, failed, leaf(ui::FailToArmoury), controller, "setWepnSelBool", true);

    auto& controls = makePanel(InGameUIManager::ControlsPanel, false);
    auto& kitButtonObject = e.create(leaf(ui::HealthKitButton), controls);
    auto& kitButton = kitButtonObject.addComponent<eng::ui::Button>();
    kitButtonObject.addComponent<eng::ui::Rect>();
    kitButtonObject.addComponent<eng::Timeline>();  // its pulse, stopped when a kit is used
    kitButton.bindOperation(controller, "addHealthOnClick");
    auto& kitsLabel = label(e, kitButtonObject, leaf(ui::KitsLabel));
    button(e, controls, leaf(ui::PauseButton), controller, "onClickPause");
    button(e, controls, leaf(ui::BulletCamButton), bulletCam, "activateBulletCam");
    auto& health = e.create(leaf(ui::HealthSlider), controls).addComponent<eng::ui::Slider>(0.0f, 100.0f, 100.0f);
    auto& levelLabel = label(e, controls, leaf(ui::LevelLabel));
    auto& requiredKills = label(e, controls, "RequiredKills");
    auto& currentKills = label(e, controls, "CurrentKills");
    controls.addComponent<EnemyTextUpdate>().text = label(e, controls, "EnemiesLeft");
    // The head-shot icon: a short-lived picture, kept on the level's clean-up list.
    auto& icons = controls.addComponent<HeadShotIcon>();
    icons.headshotUi = eng::Template{"HeadShot", [](eng::Engine& en) -> eng::GameObject& {
                                         auto& icon = en.create("HeadShot");
                                         icon.addComponent<eng::ui::Image>("headshot_icon");
                                         icon.addComponent<AddToList>();
                                         return icon;
                                     }};
    std::vector<eng::Ref<eng::GameObject>> controlGroups;
    // Shown with a melee weapon: the strike; with a gun: fire, reload and zoom.
    for (const char* name : {"Melee", "Fire", "Reload", "Zoom"})
        controlGroups.emplace_back(e.create(name, controls));
    label(e, *controlGroups[0], "Kits");  // the melee group shows the kit count too
    e.create("Strike", *controlGroups[0]).addComponent<kit::TouchButton>().button = "Fire";
    controlGroups[2]->addComponent<kit::TouchButton>().button = "Reload";
    controlGroups[3]->addComponent<kit::TouchButton>().button = "Zoom";
    // The thumbs' pieces, always on screen while the controls are.
    e.create("Move", controls).addComponent<kit::TouchStick>();
    e.create("Aim", controls).addComponent<kit::TouchArea>();
    auto& healthBarObject = e.create("HealthBar", controls);
    auto& healthBarImage = e.create("Fill", healthBarObject).addComponent<eng::ui::Image>("health_fill");
    auto& damageBarImage = e.create("Damage", healthBarObject).addComponent<eng::ui::Image>("damage_fill");
    auto& healthbar = healthBarObject.addComponent<Healthbar>();
    auto& directionObject = e.create("DamageDirection", controls);
    auto& direction = directionObject.addComponent<DamageDirection>();
    direction.damageDirectionObject = panel(e, directionObject, "Arrow", false);
    healthbar.healthBar = healthBarImage;
    healthbar.damageBar = damageBarImage;

    auto& revive = makePanel(InGameUIManager::RevivePanel, false);
    button(e, revive, leaf(ui::ReviveAccept), controller, "setReviveBool", true);
    button(e, revive, leaf(ui::ReviveDecline), controller, "levelFailed");
    auto& reviveCount = label(e, revive, leaf(ui::ReviveCount));
    auto& rate = makePanel(InGameUIManager::RatePanel, false);
    button(e, rate, leaf(ui::RateNow), controller, "onRateUsNow");
    button(e, rate, leaf(ui::RateLater), controller, "onRateUsLater");
    makePanel(InGameUIManager::GiftPanel, false);
    makePanel(InGameUIManager::IntroPanel, !match);
    makePanel(InGameUIManager::EffectsPanel, false);
    auto& kitOffer = makePanel(InGameUIManager::HealthKitOfferPanel, false);
    button(e, kitOffer, leaf(ui::KitOfferAccept), controller, "showAdToAddHealthKit");
    button(e, kitOffer, leaf(ui::KitOfferClose), controller, "closeHealthKitOffer");
    panels[10] = rain;
    panels[11] = fog;
    auto& giftProgress = makePanel(InGameUIManager::GiftProgressPanel, false);

    auto& victory = panel(e, canvas, leaf(ui::Victory), false);
    auto& defeat = panel(e, canvas, leaf(ui::Defeat), false);
    auto& adBreak = panel(e, canvas, leaf(ui::LoadingScreen), false);
    auto& adBreakOverlay = adBreak.addComponent<showAD>();
    adBreakOverlay.loadingText = label(e, adBreak, "Progress");
    adBreakOverlay.loadingSlider = e.create("Bar", adBreak).addComponent<eng::ui::Slider>(0.0f, 1.0f, 0.0f);
    auto& uiCamera = panel(e, canvas, "UICamera", false);
    auto& fadeObject = e.create("Fade", canvas);
    auto& fadeImage = fadeObject.addComponent<eng::ui::Image>("black");
    auto& fade = fadeObject.addComponent<kit::ScreenFade>();
    fade.image = fadeImage;
    fps.fadeImage = fadeImage;

    // Final-kill camera and the point it flies to.
    auto& target = e.create("ActionCamTarget");
    auto& actionCam = e.create("ActionCam");
    actionCam.setActive(false);
    auto& frame = e.create("Frame", actionCam);
    e.create("Mask", frame).addComponent<eng::ui::Image>("black");
    auto& flight = actionCam.addComponent<moveToEnemy>();
    flight.startPoint = mainCamera;
    flight.speed = 12.0f;
    flight.distanceToStop = 3.0f;

    auto& pool = e.create("Pool");

    // --- the controller's scene configuration
    controller.Timerhealth = reviveCount.gameObject();
    controller.actionCam = actionCam;
    controller.actionCamTargetObject = target;
    controller.ControlBtns = controlGroups;
    controller.enemyTexture = {"uniform_woodland", "uniform_desert"};
    controller.UI_Camera = uiCamera;
    controller.objectsToDisable = {eng::Ref<eng::GameObject>(controls)};
    controller.poolingManagerObject = pool;
    controller.FPS_Objects = {eng::Ref<eng::GameObject>(player)};
    controller.healthKitBtn = kitButton;
    controller.kits = kitsLabel;
    controller.victoryObject = victory;
    controller.defeatObject = defeat;
    controller.LoadingScreen = adBreak;
    controller.reviveTimer = reviveCount;
    controller.LevelText = levelLabel;
    controller.panels = panels;
    controller.healthSlide = health;
    controller.fPSPlayer = fps;
    controller.playerWeapons = weapons;
    // The health bar follows every hit; the indicator points back along the shooter's aim.
    fps.onDamaged.connect([bar = eng::Ref<Healthbar>(healthbar),
                           arrow = eng::Ref<DamageDirection>(direction),
                           hitSound = eng::Ref<SoundMananger>(sound)](const kit::Damage& hit,
                                                                       float hitPoints) {
        if (bar) bar->reduceHealth(hitPoints);
        if (arrow && hit.source) arrow->setDamageDirection(*hit.source);
        if (hitSound) hitSound->playRandomHitSounds();
    });
    controller.attachPlayer(fps);
    buildWeaponBar(e, controller, controls, giftProgress, weapons, fps);

    counter.maps = maps;
    counter.requiredKillsText = requiredKills;
    counter.currentKillsText = currentKills;
    counter.killFeedObject = e.create("KillFeed", canvas);
    counter.killFeedObject->addComponent<eng::ui::Text>();

    placeSpawnPoints(e, layout, spawner);
    spawner.player = fps;
    spawner.playerWeapons = weapons;
    spawner.weaponCameraMain = weaponView;
    spawner.weaponCamera = switcher;
    spawner.ObjectsToDisableWhileZoomIn = {eng::Ref<eng::GameObject>(hands)};

    // The soldiers of the level and their tables.
    auto& enemiesParent = e.create("Enemies_Parent");
    if (!match) {
        waves.LevelDetails = missionWaves(map);
        waves.enemyToBeSpawned = withLoot(soldierTemplate(map, enemiesParent));
    }

    // The opening: fade, start sound, then the controls.
    auto& opening = gameController.addComponent<EnableCamera>();
    opening.Camera = camera;
    opening.fPSPlayer = fps;
    opening.levelLoadFadeRef = fade;
    if (camera) camera->setEnabled(false);

    buildScenery(e, layout, mainCamera);

    if (match) {
        buildMatch(e, {&gameController, &canvas, &controls, &fps, &spawner, map});
        return;
    }
    buildPickups(e, layout, gameController);
    buildAirDrop(e, layout, controller);
    buildIntroPath(e, layout);
    buildLevelExtras(e, layout, player, weapons, waves, enemiesParent, options);
}

// A deathmatch map's points as the shared scene reads them: the player comes in at its team's
// points, the bots at either side's.
MapFile matchLayout(const MapFile& map) {
    MapFile layout = map;
    layout.playerSpawns = map.teamA;
    layout.enemySpawns = map.teamA;
    layout.enemySpawns.insert(layout.enemySpawns.end(), map.teamB.begin(), map.teamB.end());
    return layout;
}

}  // namespace

// What the aim assist needs on a soldier: a body point at the chest for the selector, and the
// ray assist's bound with its aim point. The bound is the head's own hit sphere (the root's
// first child), so no collider is added; its aim point is its first child.
void addAimAssist(eng::Engine& e, eng::GameObject& soldier) {
    eng::Transform* head = soldier.transform().child(0);
    if (!head) return;
    head->gameObject().setTag("AimAssistBound");
    e.create("AimPoint", head->gameObject()).setLayer(kit::kSoldierLayer);
    auto& chest = e.create("ChestPoint", soldier);
    chest.setLayer(kit::kSoldierLayer);
    chest.transform().setLocalPosition({0.0f, kChestHeight, 0.0f});
    chest.addComponent<AimAssistTarget>();
}

void buildMissionScene(eng::Engine& e, int map, const MissionSceneOptions& options) {
    buildGameplayScene(e, missionMap(map), map, false, options);
}

void buildDeathmatchScene(eng::Engine& e, int map) {
    buildGameplayScene(e, matchLayout(deathmatchMap(map)), map, true, {});
}

}  // namespace scenes
