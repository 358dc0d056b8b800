/*
 * Gives HUD tests a running mission scene: load builds the camera, rules and HUD through a build
 * list, and the helpers advance the clock, tap controls and read the scene by path. Tests must
 * call load first, since the scene builder fills rules and hud and adds the blur that blurred
 * looks up.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "aircombat/ZorvEvents.h"
#include "aircombat/hud/Zorv_InGameUiController.h"
#include "aircombat/mission/GameController.h"
#include "platform/engine/anim/blur.h"
#include "platform/engine/anim/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/tap.h"
#include "platform/engine/ui/text.h"
#include "scenes/aircombat/mission_hud.h"
#include "scenes/aircombat/mission_ui.h"
#include "state/ClassWideState.h"

namespace ui = scenes::aircombat::ui;

// A mission scene of that name with the rules, a blurred camera and the real HUD.
class HudScene : public ::testing::Test {
protected:
    HudScene() {
        resetClassWideState();
        engine.log().setSink(eng::Log::silent());
        engine.setFrameTime(0.1);
    }
    ~HudScene() override { resetClassWideState(); }

    void load(const std::string& scene = "Level01",
              scenes::aircombat::MissionStart start = scenes::aircombat::MissionStart::Countdown) {
        eng::BuildList list;
        list.add("MainMenu", [](eng::Engine&) {});
        for (const char* name : {"Level01", "Level02", "Level10", "Level15"})
            list.add(name, [this, start](eng::Engine& e) {
                auto& cam = e.create("Camera");
                cam.setTag("MainCamera");
                cam.addComponent<eng::Camera>();
                cam.addComponent<eng::BlurEffect>().setEnabled(false);
                rules = e.create("GameController").addComponent<GameController>();
                hud = scenes::aircombat::buildMissionHud(e, start);
            });
        engine.setBuildList(list);
        engine.loadScene(scene);
        engine.applyPendingLoad();
        // One frame lets the components start, so the texts are filled when load returns.
        engine.frame();
    }

    void runFor(double seconds) {
        // The small margin keeps rounding in the summed frame times from adding an extra frame.
        const double end = engine.time().exactRealtime() + seconds - 1e-9;
        while (engine.time().exactRealtime() < end) engine.frame();
    }
    bool active(std::string_view path) {
        auto* o = engine.find(path, true);
        // False can mean hidden, under a hidden parent, or not found at all.
        return o && o->activeInHierarchy();
    }
    std::string text(std::string_view path) {
        auto* o = engine.find(path, true);
        auto* t = o ? o->getComponent<eng::ui::Text>() : nullptr;
        // A missing object or Text gives this marker, so a comparison fails instead of
        // dereferencing null.
        return t ? t->text() : "<none>";
    }
    void tap(std::string_view path) {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(eng::ui::tap(engine, path)) << path;
        engine.frame();
    }
    bool blurred() { return engine.findObjectOfType<eng::BlurEffect>()->enabled(); }

    eng::Engine engine;
    eng::Ref<GameController> rules;
    eng::Ref<Zorv_InGameUiController> hud;
};
