#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "menu/UIManager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/device/device.h"
#include "platform/engine/log.h"
#include "platform/engine/store/pref_store.h"
#include "platform/engine/text.h"
#include "platform/engine/ui/tap.h"
#include "scenes/build_lists.h"
#include "state/CashManager.h"
#include "state/ClassWideState.h"
#include "state/PrefKeys.h"

// The real menu scene on an in-memory store, driven by taps as a player drives it.
class MenuScene : public ::testing::Test {
protected:
    MenuScene() {
        resetClassWideState();
        engine.log().setSink(eng::Log::silent());
        engine.setBuildList(scenes::shooterBuildList());
        // Past the first run, so what a test stores is not set back to the first-run values.
        CashManager::writeFirstRunValues(engine.prefs());
        // Today's daily reward already claimed, so the calendar does not open over the menu.
        engine.prefs().setInt(keys::LastReward, 1);
        engine.prefs().setString(keys::LastRewardTime,
                                 eng::isoDateTime(engine.service<eng::Device>().now(), {}));
    }
    ~MenuScene() override { resetClassWideState(); }

    UIManager& load() {
        engine.loadScene(1);
        engine.applyPendingLoad();
        engine.frame();
        return *UIManager::UIInstance;
    }

    UIManager& menu() { return *UIManager::UIInstance; }

    // A tap lands in the next frame's update.
    void tap(std::string_view path) {
        ASSERT_TRUE(eng::ui::tap(engine, path)) << path << ": "
            << eng::ui::toString(eng::ui::probeTap(engine, path));
        engine.frame();
    }

    eng::GameObject& object(std::string_view path) {
        eng::GameObject* o = engine.find(path, true);
        if (!o) throw std::runtime_error("no object " + std::string(path));
        return *o;
    }
    bool active(std::string_view path) { return object(path).activeSelf(); }

    // The panels of the table that are shown, as a text such as "5" or "0,18".
    std::string shownPanels() {
        std::string out;
        for (int i = 0; i < UIManager::PanelCount; ++i)
            if (menu().panelShown(i)) out += (out.empty() ? "" : ",") + std::to_string(i);
        return out;
    }

    eng::Engine engine;
};
