/*
 * Checks that stored options reach the parts of the game they control, and that controls write
 * them back. The fixture wires a whole settings scene, and tests fill the preference store first,
 * bring the scene up, then compare mixer levels, look sensitivity, button states and flags. Tests
 * that loop destroy the scene and run a frame before building the next one, since the settings and
 * sound objects are reached through static instances. The last tests cover how the quality level
 * and memory size switch scenery off.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "menu/QualityManager.h"
#include "menu/SetLowDeviceQuality.h"
#include "menu/SettingsManager.h"
#include "menu/SoundMananger.h"
#include "menu/deviceInfo.h"
#include "mission/InGameUIManager.h"
#include "mission/LookAtEnemy.h"
#include "platform/engine/anim/particles.h"
#include "platform/engine/audio/audio.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/slider.h"
#include "platform/kits/fps/fps_look.h"
#include "state/ClassWideState.h"
#include "state/PrefKeys.h"
#include "mission/SmoothMouseLook.h"

namespace {

using Buttons = std::vector<eng::Ref<eng::ui::Button>>;

class Settings : public ::testing::Test {
protected:
    Settings() {
        resetClassWideState();
        engine.log().setSink(eng::Log::silent());
    }
    ~Settings() override { resetClassWideState(); }

    Buttons buttons(eng::GameObject& parent, int count) {
        Buttons list;
        for (int i = 0; i < count; ++i)
            list.emplace_back(engine.create("Button", parent).addComponent<eng::ui::Button>());
        return list;
    }

    // The first button passes false and the second true, and true means off: clicking
    // musicBtnSet[1] stores 1 for music, and aimAssistBtnSet[1] stores 0 for aim assist. It binds
    // to *settings, so that pointer must be assigned before this is called.
    Buttons pairOf(eng::GameObject& parent, const char* operation) {
        Buttons pair = buttons(parent, 2);
        pair[0]->bindOperation(*settings, operation, false);
        pair[1]->bindOperation(*settings, operation, true);
        return pair;
    }

    // A scene's settings with every part wired, brought up on the store as the test left it.
    SettingsManager& bringUp() {
        eng::GameObject& sceneObject = engine.create("Scene");
        scene = sceneObject;
        {
            // The batch holds the parts back until all of them are wired. Without it the settings
            // could come up before the buttons, slider and look they apply the stored values to
            // were set.
            auto batch = engine.batch();
            controller = &sceneObject.addComponent<InGameUIManager>();
            controller->fireButtons = {engine.create("Fire1", sceneObject),
                                       engine.create("Fire2", sceneObject)};
            auto& sound = sceneObject.addComponent<SoundMananger>();
            sound.birdsAudioSource = sceneObject.addComponent<eng::AudioSource>("birds");
            sound.menuAudioSource = sceneObject.addComponent<eng::AudioSource>("menu");
            // The look sits on its own object and not under the scene, so destroying the scene
            // leaves it behind; the next bring-up makes a new one and moves this pointer to it.
            look = &engine.create("Player").addComponent<SmoothMouseLook>();
            settings = &sceneObject.addComponent<SettingsManager>();
            // As the scenes wire them: on, then off.
            settings->musicBtnSet = pairOf(sceneObject, "onClickMusic");
            settings->soundBtnSet = pairOf(sceneObject, "onClickSound");
            settings->aimAssistBtnSet = pairOf(sceneObject, "onClickAimAssist");
            settings->qualityBtns = buttons(sceneObject, 3);
            settings->AutoFireEnable = engine.create("AutoFireOn", sceneObject);
            settings->AutoFireDisabled = engine.create("AutoFireOff", sceneObject);
            settings->slider = sceneObject.addComponent<eng::ui::Slider>(
                SettingsManager::MinSensitivity, SettingsManager::MaxSensitivity, 1.0f);
            settings->senstivityComponent = *look;
            // Connected inside the batch so that the value sent while coming up is heard too, not
            // just later slider moves.
            settings->sensitivityChanged.connect([this](float s) { heardSensitivity = s; });
        }
        engine.frame();
        return *settings;
    }
    // Element 0 interactive, element 1 interactive.
    static std::pair<bool, bool> pair(const Buttons& b) {
        // The button for the current choice cannot be pressed, so {true, false} reads as "now
        // off": on is still available and off is not.
        return {b[0]->interactable(), b[1]->interactable()};
    }
    eng::Audio& audio() { return engine.service<eng::Audio>(); }

    eng::Engine engine;
    eng::Ref<eng::GameObject> scene;
    InGameUIManager* controller = nullptr;
    SettingsManager* settings = nullptr;
    SmoothMouseLook* look = nullptr;
    std::optional<float> heardSensitivity;
};

// "MUSIC" / "SOUND" 1 means off; the volume an exit left at 0 comes back.
TEST_F(Settings, ComingUpAppliesTheStoredSwitchesAtFullVolume) {
    struct Case {
        int music, sound, mode;
        float timeScale;
        float musicDb, effectsDb;
        bool birds;
    };
    // Birds need the third map (mode 2), music on and time running. The third row shows that
    // switching sound off does not stop them, though it sets the effects mixer to -80 dB; the last
    // row has everything on but time stopped, so they stay silent.
    const Case cases[] = {{0, 0, 0, 1.0f, 0.0f, 0.0f, false},   {1, 0, 1, 1.0f, -80.0f, 0.0f, false},
                          {0, 1, 2, 1.0f, 0.0f, -80.0f, true},   {1, 1, 2, 1.0f, -80.0f, -80.0f, false},
                          {0, 0, 2, 0.0f, 0.0f, 0.0f, false}};
    int caseNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(caseNumber++);
        engine.prefs().setInt(keys::Music, c.music);
        engine.prefs().setInt(keys::Sound, c.sound);
        engine.prefs().setInt(keys::GameMode, c.mode);
        engine.time().setTimeScale(c.timeScale);
        // Starts from silence, so the full volume checked below must have been set by the
        // bring-up.
        audio().setVolume(0.0f);
        engine.log().clear();
        bringUp();
        SoundMananger& sound = *SoundMananger::instance;
        EXPECT_EQ(SettingsManager::instance.get(), settings);
        EXPECT_EQ(audio().volume(), 1.0f);
        EXPECT_EQ(audio().mixerFloat(SoundMananger::MusicMixerParameter), c.musicDb);
        EXPECT_EQ(audio().mixerFloat(SoundMananger::EffectsMixerParameter), c.effectsDb);
        EXPECT_EQ(sound.menuAudioSource->enabled(), c.music == 0);
        EXPECT_EQ(sound.birdsAudioSource->isPlaying(), c.birds);
        EXPECT_EQ(engine.log().seen("It's playing..."), c.birds);
        // The pair shows the current choice as the button that cannot be pressed.
        EXPECT_EQ(pair(settings->musicBtnSet), std::make_pair(c.music == 1, c.music == 0));
        EXPECT_EQ(pair(settings->soundBtnSet), std::make_pair(c.sound == 1, c.sound == 0));
        engine.destroy(scene.get());
        engine.frame();
    }
}

TEST_F(Settings, MusicSwitchFollowsTheBirdsOnTheThirdMapButNotWhilePaused) {
    engine.prefs().setInt(keys::GameMode, 2);
    bringUp();
    SoundMananger& sound = *SoundMananger::instance;
    ASSERT_TRUE(sound.birdsAudioSource->isPlaying());
    settings->musicBtnSet[1]->click();  // off
    EXPECT_FALSE(sound.birdsAudioSource->isPlaying());
    EXPECT_EQ(engine.prefs().getInt(keys::Music), 1);
    EXPECT_EQ(audio().mixerFloat(SoundMananger::MusicMixerParameter), -80.0f);
    // While paused, the option and the mixer still follow the switch, but the birds are not
    // started.
    engine.time().setTimeScale(0.0f);
    settings->onClickMusic(false);
    EXPECT_FALSE(sound.birdsAudioSource->isPlaying());
    EXPECT_EQ(engine.prefs().getInt(keys::Music), 0);
    EXPECT_EQ(audio().mixerFloat(SoundMananger::MusicMixerParameter), 0.0f);
}

// Whatever the store holds, the look gets a sensitivity it can turn with.
TEST_F(Settings, StoredSensitivityReachesTheLookAndIsAlwaysPlayable) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        std::optional<float> stored;
        float applied;
    };
    // A missing, non-finite, zero or negative value gives the default of 3. Other values are kept
    // within 0.5 to 6, so 0.1 becomes 0.5, 100 becomes 6 and 1.5 passes unchanged.
    const Case cases[] = {{std::nullopt, 3.0f}, {1.5f, 1.5f}, {nan, 3.0f}, {inf, 3.0f},
                          {-inf, 3.0f},         {-2.0f, 3.0f}, {0.0f, 3.0f}, {0.1f, 0.5f},
                          {100.0f, 6.0f}};
    int caseNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(caseNumber++);
        engine.prefs().deleteKey(keys::Sensitivity);
        if (c.stored) engine.prefs().setFloat(keys::Sensitivity, *c.stored);
        EXPECT_EQ(SettingsManager::storedSensitivity(engine.prefs()), c.applied);
        bringUp();
        EXPECT_EQ(look->sensitivity, c.applied);
        EXPECT_EQ(settings->slider->value(), c.applied);
        EXPECT_EQ(heardSensitivity, c.applied);
        // Coming up reads; it does not write what it read.
        EXPECT_EQ(engine.prefs().hasKey(keys::Sensitivity), c.stored.has_value());
        engine.destroy(scene.get());
        engine.frame();
    }
}

TEST_F(Settings, MovingTheSliderStoresAndPassesTheSensitivity) {
    engine.prefs().setFloat(keys::Sensitivity, 1.5f);
    bringUp();
    // 4.25 has an exact binary form and lies inside the slider's range, so it can be compared for
    // equality all the way through; it also differs from the 1.5 loaded at the start.
    settings->slider->setValue(4.25f);
    EXPECT_EQ(engine.prefs().getFloat(keys::Sensitivity), 4.25f);
    EXPECT_EQ(look->sensitivity, 4.25f);
    EXPECT_EQ(heardSensitivity, 4.25f);
}

TEST_F(Settings, AimAssistFollowsTheStoredOptionAndTheButtons) {
    // Any value other than 0 counts as on, which is why 5 is tried next to 1.
    for (int stored : {0, 1, 5}) {
        SCOPED_TRACE(stored);
        engine.prefs().setInt(keys::AimAssist, stored);
        bringUp();
        const bool on = stored != 0;
        EXPECT_EQ(LookAtEnemy::AimAssist_, on);
        EXPECT_EQ(pair(settings->aimAssistBtnSet), std::make_pair(!on, on));
        engine.destroy(scene.get());
        engine.frame();
    }
    // The store still holds 5 from the loop, so the option comes up on and the off button can be
    // pressed.
    bringUp();
    settings->aimAssistBtnSet[1]->click();  // off
    EXPECT_EQ(engine.prefs().getInt(keys::AimAssist), 0);
    EXPECT_FALSE(LookAtEnemy::AimAssist_);
    EXPECT_FALSE(SettingsManager::storedAimAssist(engine.prefs()));
    EXPECT_EQ(pair(settings->aimAssistBtnSet), std::make_pair(true, false));
    settings->aimAssistBtnSet[0]->click();
    EXPECT_EQ(engine.prefs().getInt(keys::AimAssist), 1);
    EXPECT_TRUE(LookAtEnemy::AimAssist_);
}

TEST_F(Settings, QualityButtonsShowTheStoredLevelAndAnyStoredValueReadsAsOne) {
    struct Case {
        int stored, shown;
    };
    // Values outside 0 to 2 read as 1, and the corrected number is written back: 7 is stored as 1
    // after coming up. Sensitivity behaves differently and leaves the store alone.
    for (const Case c : {Case{0, 0}, Case{2, 2}, Case{7, 1}, Case{-1, 1}}) {
        SCOPED_TRACE(c.stored);
        engine.prefs().setInt(keys::Quality, c.stored);
        bringUp();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(settings->qualityBtns[static_cast<std::size_t>(i)]->interactable(), i != c.shown);
        EXPECT_EQ(engine.prefs().getInt(keys::Quality), c.shown);
        engine.destroy(scene.get());
        engine.frame();
    }
    bringUp();
    // The device is put on 1 so that a choice of 2 applied too early would be noticed.
    engine.service<eng::Device>().setQualityLevel(1);
    settings->onClickQuality(2);
    EXPECT_EQ(engine.prefs().getInt(keys::Quality), 2);
    EXPECT_FALSE(settings->qualityBtns[2]->interactable());
    EXPECT_TRUE(settings->qualityBtns[1]->interactable());
    EXPECT_EQ(engine.service<eng::Device>().qualityLevel(), 1);  // the choice waits for a scene
    // An index without a button is ignored, so the stored 2 stays.
    settings->onClickQuality(9);
    EXPECT_EQ(engine.prefs().getInt(keys::Quality), 2);
}

TEST_F(Settings, AutomaticFireHidesTheFireButtonsAndKeepsOptionAndFlagTogether) {
    bringUp();
    // Going on, off and on again exercises the change in both directions, not just the first one
    // from the default.
    for (bool on : {true, false, true}) {
        SCOPED_TRACE(on);
        settings->AutoShootstate(on);
        EXPECT_EQ(settings->AutoFireEnable->activeSelf(), on);
        EXPECT_EQ(settings->AutoFireDisabled->activeSelf(), !on);
        for (const auto& fire : controller->fireButtons) EXPECT_EQ(fire->activeSelf(), !on);
        EXPECT_EQ(engine.prefs().getInt(keys::AutoShoot), on ? 1 : 0);
        EXPECT_EQ(InGameUIManager::autoShoot, on);
        EXPECT_EQ(settings->status, on);
    }
    // The loop above ended with on, so this one begins with off to make the first call a real
    // change. This entry point reports through autoShotstatusBool, where AutoShootstate uses
    // status.
    for (bool on : {false, true}) {
        settings->onClickAutoShoot(on);
        EXPECT_EQ(engine.prefs().getInt(keys::AutoShoot), on ? 1 : 0);
        EXPECT_EQ(InGameUIManager::autoShoot, on);
        EXPECT_EQ(settings->autoShotstatusBool, on);
    }
}

// What a level's opening does: the option as loaded when the scene came up, whatever a restart
// cleared before.
TEST_F(Settings, OpeningReappliesTheStoredAutomaticFire) {
    for (int stored : {1, 0}) {
        SCOPED_TRACE(stored);
        engine.prefs().setInt(keys::AutoShoot, stored);
        // The flag is set to the opposite of the stored option, so the two can agree only if the
        // stored value is really applied. With 1 stored it begins false, stays false through the
        // bring-up, and turns true at getAndSetAutoShootBool(), which also hides the fire buttons.
        InGameUIManager::autoShoot = stored == 0;
        bringUp();
        EXPECT_EQ(InGameUIManager::autoShoot, stored == 0);  // coming up alone leaves it
        settings->getAndSetAutoShootBool();
        EXPECT_EQ(InGameUIManager::autoShoot, stored == 1);
        EXPECT_TRUE(controller->autoshotOnExplodeAbles);
        for (const auto& fire : controller->fireButtons) EXPECT_EQ(fire->activeSelf(), stored == 0);
        engine.destroy(scene.get());
        engine.frame();
    }
    // Without the two faces (a scene that has no such switch) nothing changes.
    engine.prefs().setInt(keys::AutoShoot, 1);
    InGameUIManager::autoShoot = false;
    bringUp();
    // Clearing one of the two faces is enough to make the call do nothing: the stored 1 is not
    // applied and the controller's flag stays false.
    settings->AutoFireDisabled = nullptr;
    settings->getAndSetAutoShootBool();
    EXPECT_FALSE(InGameUIManager::autoShoot);
    EXPECT_FALSE(controller->autoshotOnExplodeAbles);
}

TEST_F(Settings, ComeUpInAMenuWithoutControllerOrLook) {
    engine.prefs().setInt(keys::AutoShoot, 1);
    // No buttons, slider, look or controller are wired here, so these calls have to cope with
    // empty references and still store the options.
    auto& menu = engine.create("Menu").addComponent<SettingsManager>();
    engine.frame();
    EXPECT_EQ(SettingsManager::instance.get(), &menu);
    menu.AutoShootstate(false);
    menu.changeSenstivityValue();
    menu.onClickMusic(true);
    EXPECT_EQ(engine.prefs().getInt(keys::AutoShoot), 0);
    EXPECT_EQ(engine.prefs().getInt(keys::Music), 1);
}

TEST_F(Settings, QualityLevelGatesTheEffectLayers) {
    for (int level : {0, 1, 2, 7}) {
        SCOPED_TRACE(level);
        // The level has to be set before the scenery comes up, because it is read then. Level 0
        // switches the layers off; 1, 2 and even 7 leave them on.
        engine.service<eng::Device>().setQualityLevel(level);
        eng::GameObject& scenery = engine.create("Scenery");
        // Trees and clouds are not handed to QualityManager, which has to find them itself; the
        // dust is passed through Effects.
        auto& trees = engine.create("TreesParent", scenery);
        auto& clouds = engine.create("Clouds", scenery);
        auto& dust = engine.create("Dust", scenery).addComponent<eng::Particles>();
        scenery.addComponent<QualityManager>().Effects = {eng::Ref<eng::Component>(dust)};
        engine.frame();
        EXPECT_EQ(dust.enabled(), level != 0);
        EXPECT_EQ(trees.activeSelf(), level != 0);
        EXPECT_EQ(clouds.activeSelf(), level != 0);
        engine.destroy(&scenery);
        engine.frame();
    }
}

TEST_F(Settings, PhonesBelowTheFourthClassGoWithoutTheDetails) {
    for (const auto& [mb, kept] : {std::pair{3000, false}, std::pair{4000, true}, std::pair{8000, true}}) {
        SCOPED_TRACE(mb);
        engine.service<eng::Device>().setSystemMemoryMB(mb);
        eng::GameObject& root = engine.create("Level");
        {
            // The grass is created and listed before the components come up at the end of the
            // batch. That is enough to apply the rule, so the check follows without a frame.
            auto batch = engine.batch();
            root.addComponent<deviceInfo>();
            auto& grass = engine.create("Grass", root);
            root.addComponent<SetLowDeviceQuality>().detailsToTurnOff = {grass};
        }
        // The search includes inactive objects, because at 3000 MB the grass is expected to be
        // switched off.
        EXPECT_EQ(engine.find("Level/Grass", true)->activeSelf(), kept);
        engine.destroy(&root);
        engine.frame();
    }
}

}  // namespace
