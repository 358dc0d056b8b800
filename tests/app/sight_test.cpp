#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "app/sight.h"
#include "platform/engine/anim/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics/collider.h"
#include "platform/kits/hud/hud_radar.h"
#include "platform/kits/soldier/soldier_def.h"
#include "platform/kits/soldier/soldier_health.h"
#include "platform/kits/soldier/soldier_template.h"

namespace {

// A camera at the origin looking along +z, a wall across its view, and soldiers about it.
class SightOfTheField : public ::testing::Test {
protected:
    SightOfTheField() {
        camera = &engine.create("MainCamera");
        camera->transform().setPosition({0.0f, 1.6f, 0.0f});
        camera->addComponent<eng::Camera>();
        auto& wall = engine.create("Wall");
        wall.transform().setPosition({0.0f, 1.5f, 10.0f});
        wall.addComponent<eng::BoxCollider>(glm::vec3(8.0f, 3.0f, 0.5f));
    }
    eng::GameObject& soldierAt(glm::vec3 feet) {
        kit::SoldierDef def;
        auto& s = kit::buildSoldier(engine, def);
        s.transform().setPosition(feet);
        return s;
    }
    const std::vector<runner::Sight::Contact>& look() {
        engine.frame();
        sight.look(*camera);
        return sight.contacts();
    }

    eng::Engine engine;
    eng::GameObject* camera = nullptr;
    runner::Sight sight{engine};
};

TEST_F(SightOfTheField, KnowsOnlyWhatTheViewAndTheRadarShow) {
    engine.service<kit::HudRadar>().range = 5.0f;
    soldierAt({0.0f, 0.0f, 20.0f});   // in the frame, behind the wall
    soldierAt({0.0f, 0.0f, -12.0f});  // behind the camera, off the radar
    EXPECT_TRUE(look().empty()) << "a soldier it could not see reached it";

    auto& open = soldierAt({9.0f, 0.0f, 20.0f});  // in the frame, clear of the wall
    const auto& seen = look();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].seen);
    EXPECT_NEAR(seen[0].chest.x, open.transform().position().x, 1e-3f);

    // The radar's reach brings the one behind in as a blip, never as seen.
    engine.service<kit::HudRadar>().range = 15.0f;
    const auto& all = look();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(all[0].seen);
    EXPECT_FALSE(all[1].seen);
    EXPECT_LT(all[1].chest.z, 0.0f);
    EXPECT_EQ(sight.nearestBlip(), &all[1]);

    // A teammate in plain view is no contact.
    soldierAt({-6.0f, 0.0f, 14.0f}).getComponent<kit::SoldierHealth>()->team = kit::Team::Player;
    EXPECT_EQ(look().size(), 2u);
}

}  // namespace
