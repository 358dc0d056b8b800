#pragma once
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/Ads_Manager.h"
#include "menu/SoundMananger.h"
#include "menu/UIManager.h"
#include "menu/deviceInfo.h"
#include "menu/showAD.h"
#include "mission/CountManager.h"
#include "mission/InGameUIManager.h"
#include "mission/SpawnController.h"
#include "mission/TDMController.h"
#include "platform/engine/anim/camera.h"
#include "platform/engine/anim/timeline.h"
#include "platform/engine/audio/audio.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/rect.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/kits/fps/fps_player.h"
#include "state/CashManager.h"
#include "state/LevelAndModeHandler.h"
#include "state/PrefKeys.h"
#include "state/ClassWideState.h"
#include "tests/ads/ads_fixture.h"

namespace levelfx {

inline void resetRun() { resetClassWideState(); }

// A bullet of the other team.
inline kit::Damage hit(float amount) {
    kit::Damage d;
    d.amount = amount;
    d.fromTeam = kit::Team::Enemy;
    return d;
}

// The mission controller with everything it shows, the player, the sound manager and a main
// camera: no physics, no waves. Scenes 0..9 exist and are empty, so exits can load them.
struct Scene {
    InGameUIManager* ui = nullptr;
    kit::FPSPlayer* player = nullptr;
    eng::GameObject* playerObject = nullptr;
    SoundMananger* sound = nullptr;
    eng::AudioSource* ambienceLoop = nullptr;  // the sound manager's second child
    eng::Camera* camera = nullptr;
    eng::GameObject* overlay = nullptr;
    std::vector<eng::GameObject*> panels;

    eng::GameObject& panel(int i) const { return *panels[static_cast<std::size_t>(i)]; }
    bool shown(int i) const { return panels[static_cast<std::size_t>(i)]->activeSelf(); }
};

inline eng::BuildList emptyScenes() {
    eng::BuildList list;
    for (int i = 0; i < 10; ++i) list.add("Scene" + std::to_string(i), [](eng::Engine&) {});
    return list;
}

inline Scene buildScene(eng::Engine& engine) {
    Scene s;
    engine.setBuildList(emptyScenes());
    auto batch = engine.batch();

    eng::GameObject& cam = engine.create("MainCamera");
    cam.setTag("MainCamera");
    s.camera = &cam.addComponent<eng::Camera>();
    s.camera->setFarClip(300.0f);

    eng::GameObject& sound = engine.create("Sound");
    s.sound = &sound.addComponent<SoundMananger>();
    s.sound->source = sound.addComponent<eng::AudioSource>();
    s.sound->musicSource = engine.create("Music", sound).addComponent<eng::AudioSource>("music");
    s.ambienceLoop = &engine.create("Loop", sound).addComponent<eng::AudioSource>("loop");
    s.ambienceLoop->setLoop(true);
    s.sound->birdsAudioSource = engine.create("Birds").addComponent<eng::AudioSource>("birds");
    s.sound->timerSound = "timer";
    s.sound->completeFailSound = "result";

    eng::GameObject& player = engine.create("Player");
    player.setTag("Player");
    s.playerObject = &player;
    s.player = &player.addComponent<kit::FPSPlayer>();

    eng::GameObject& root = engine.create("Controller");
    InGameUIManager& ui = root.addComponent<InGameUIManager>();
    s.ui = &ui;
    eng::GameObject& canvas = engine.create("Canvas");
    for (int i = 0; i < InGameUIManager::PanelCount; ++i) {
        eng::GameObject& p = engine.create("Panel" + std::to_string(i), canvas);
        p.setActive(false);
        s.panels.push_back(&p);
        ui.panels.emplace_back(p);
    }
    auto label = [&](const std::string& name, eng::GameObject& parent) {
        return eng::Ref<eng::ui::Text>(engine.create(name, parent).addComponent<eng::ui::Text>());
    };
    ui.kits = label("Kits", canvas);
    ui.LevelText = label("Level", canvas);
    ui.reviveTimer = label("Count", s.panel(InGameUIManager::RevivePanel));
    ui.Timerhealth = engine.create("Timerhealth", s.panel(InGameUIManager::RevivePanel));
    eng::GameObject& controls = engine.create("Melee", canvas);
    label("KitCount", controls);
    ui.ControlBtns = {controls};
    eng::GameObject& kitButton = engine.create("HealthKit", canvas);
    ui.healthKitBtn = kitButton.addComponent<eng::ui::Button>();
    kitButton.addComponent<eng::ui::Rect>();
    kitButton.addComponent<eng::Timeline>().addClip({"Pulse", 1.0f, true, {}, {}});
    ui.healthSlide = engine.create("Health", canvas).addComponent<eng::ui::Slider>(0.0f, 100.0f,
                                                                                    100.0f);
    ui.victoryObject = engine.create("Victory", canvas);
    ui.victoryObject->setActive(false);
    ui.defeatObject = engine.create("Defeat", canvas);
    ui.defeatObject->setActive(false);
    eng::GameObject& overlay = engine.create("AdBreak", canvas);
    overlay.addComponent<showAD>();
    overlay.setActive(false);
    s.overlay = &overlay;
    ui.LoadingScreen = overlay;
    ui.FPS_Objects = {player};
    ui.poolingManagerObject = engine.create("Pool");
    ui.attachPlayer(*s.player);
    return s;
}

// A fresh application start around a manual-time engine on the in-memory store. The store's
// values the level reads are seeded before the scene is built (call build() in the test).
class Level : public ::testing::Test {
protected:
    Level() {
        resetRun();
        engine.log().setSink({});
    }
    ~Level() override { resetRun(); }

    eng::PrefStore& prefs() { return engine.prefs(); }

    // Mode, level and unlock index first, as the menu leaves them; then the scene, started.
    void build(int mode = 0, int level = 0, int latestUnlock = 0) {
        LevelAndModeHandler::currentMode = mode;
        prefs().setInt(keys::GameMode, mode);
        prefs().setInt(keys::LevelSelected, level);
        if (mode <= 3) prefs().setInt(keys::mapLevelUnlock(mode + 1), latestUnlock);
        s = buildScene(engine);
        CountManager::currentEnemies = 3;
        engine.frame();
    }

    // The worked example: two cash pickups, twelve kills, three head shots.
    void fightTheLevel() {
        s.ui->pickUpCash = 200;
        s.ui->otherRewards = 450;
        TDMController::totalKills = 12;
    }

    // Frames of real time, whatever the time scale.
    void runReal(double seconds) { engine.runFor(seconds); }

    bool loaded(int index) const { return engine.activeSceneIndex() == index; }

    // The ad controller with videos the test settles; made on first use, and again after a
    // reset of the class-wide state. Starting it takes two seconds: ask before build().
    adtest::HeldVideos& videos() {
        if (!videos_ || !Ads_Manager::Instance) videos_.emplace(engine);
        return *videos_;
    }

    eng::Engine engine;
    Scene s;

private:
    std::optional<adtest::HeldVideos> videos_;
};

}  // namespace levelfx
