#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "app/air_pilot.h"
#include "app/session.h"
#include "periphery/EnemySpawner.h"
#include "periphery/ObjectPooler.h"
#include "periphery/WaterMover.h"
#include "periphery/Waypoint.h"
#include "platform/engine/anim/camera.h"
#include "platform/engine/anim/materials.h"
#include "platform/engine/anim/renderer.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect.h"

namespace {

// The maps' scenery in the real gameplay scenes, as `shooter play --mode M` builds them.
class SceneryInPlay : public ::testing::Test {
protected:
    void start(int mode, const char* game = "shooter", int level = 0) {
        runner::Options o;
        o.store = ":memory:";
        o.quiet = true;
        o.mode = mode;
        o.game = game;
        o.level = level;
        session = std::make_unique<runner::Session>(o);
        session->bootGameplay();
    }
    eng::Engine& engine() { return session->engine(); }
    eng::GameObject& find(const char* path) {
        eng::GameObject* o = engine().find(path, true);
        if (!o) throw std::runtime_error(std::string("no ") + path);
        return *o;
    }
    glm::vec3 at(const char* path) { return find(path).transform().position(); }

    std::unique_ptr<runner::Session> session;
};

TEST_F(SceneryInPlay, ThePortsHelicopterShipsWaterStormAndSignRunThroughALevel) {
    start(1);
    const glm::vec3 heli = at("Scenery/Helicopter1");
    const glm::vec3 ship = at("Scenery/Freighter");
    const glm::vec3 mooring = at("Scenery/FreighterMooring");
    eng::GameObject& flash = find("Scenery/Storm/Flash");
    eng::Renderer& sea = *find("Scenery/Harbour").getComponent<eng::Renderer>();
    int flashes = 0;
    bool wasLit = false;
    float heliTravel = 0.0f;
    float swungLeast = 90.0f, swungMost = -90.0f;
    for (double t = 0.0; t < 40.0; t += engine().frameTime()) {
        session->frame();
        // Lying over on its side, it swings its right-hand side out of the level.
        const glm::vec3 side = find("Scenery/DockLamp").transform().right();
        const float z = glm::degrees(std::atan2(side.z, side.x));
        swungLeast = std::min(swungLeast, z);
        swungMost = std::max(swungMost, z);
        const bool lit = flash.activeInHierarchy();
        if (lit && !wasLit) ++flashes;
        wasLit = lit;
        heliTravel = std::max(heliTravel, glm::distance(at("Scenery/Helicopter1"), heli));
    }
    EXPECT_GT(heliTravel, 60.0f);  // round its circle
    EXPECT_GT(at("Scenery/Helicopter1").y, 30.0f);  // over the roofs, out of the fight
    EXPECT_LT(glm::distance(at("Scenery/Freighter"), mooring), glm::distance(ship, mooring) - 100.0f);
    EXPECT_GE(flashes, 1);
    EXPECT_NEAR(swungLeast, -15.0f, 0.5f);  // the lamp swings either way, and no further
    EXPECT_NEAR(swungMost, 15.0f, 0.5f);
    EXPECT_NE(sea.sharedMaterial().textureOffset("_MainTex"), glm::vec2(0.0f));

    // The sign turns its face to the camera, level.
    const eng::Camera* camera = eng::Camera::main(engine());
    ASSERT_NE(camera, nullptr);
    const eng::Transform& sign = find("Scenery/DockSign").transform();
    glm::vec3 toCamera = camera->transform().position() - sign.position();
    toCamera.y = 0.0f;
    EXPECT_GT(glm::dot(glm::normalize(toCamera), sign.forward()), 0.999f);
    // Decided by the camera's view each frame.
    EXPECT_EQ(find("Scenery/DockSign").getComponent<eng::Renderer>()->isVisible(),
              camera->isInView(sign.position()));
}

TEST_F(SceneryInPlay, AMatchMustersTheSoldierPoolAndTheEnemyListAtTheBases) {
    start(4);
    for (int i = 0; i < 300; ++i) session->frame();
    ObjectPooler* pool = ObjectPooler::getSharedInstance();
    EnemySpawner* list = EnemySpawner::getSharedInstance();
    ASSERT_NE(pool, nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(pool->pooledObjects.size(), 4u);
    EXPECT_EQ(pool->getPooledObject(), nullptr);  // every one at its post
    EXPECT_EQ(list->spawnedEnemies.size(), 10u);  // "NUMBER_OF_ENEMIES" unset: ten
    EXPECT_TRUE(engine().log().seen("TOTAL ENEMIES: 10"));
    int atBase = 0;
    for (const auto& e : list->spawnedEnemies)
        if (e && e->activeInHierarchy()) {
            ++atBase;
            EXPECT_LT(glm::distance(e->transform().position(), glm::vec3(56, 0, -24)), 8.0f);
        }
    EXPECT_EQ(atBase, 4);
    EXPECT_GT(glm::distance(at("Scenery/Helicopter1"), glm::vec3(70, 45, 0)), 20.0f);
}

// Mission 13 flown by the pilot: the ships' way points are hidden in play, the broken chunks a
// destroyed unit throws go once no camera sees them, and a boss carries a marker over it on
// screen while its body is in view.
TEST_F(SceneryInPlay, AnAirMissionHidesItsWayPointsClearsItsChunksAndMarksItsBosses) {
    start(0, "aircombat", 13);
    runner::AirPilot pilot(*session, 1.0, 1);
    pilot.think();
    session->frame();
    const glm::vec3 cloudFrom = find("Cloud_01").transform().position();
    const double cloudSince = engine().time().exactTime();
    // The marker is placed in the update, from what the camera saw at the last frame's end.
    int markedFrames = 0;
    bool seen = false;
    glm::vec2 over(0.0f);
    for (double t = 0.0; t < 60.0 && !pilot.finished(); t += engine().frameTime()) {
        pilot.think();
        session->frame();
        const eng::Camera* camera = eng::Camera::main(engine());
        eng::GameObject* boss = engine().find("Boss_02");
        eng::GameObject* marker = engine().find("Marker_Boss_02");
        if (!camera || !boss || !marker) continue;
        const bool shown = marker->getComponent<eng::ui::Image>()->enabled();
        EXPECT_EQ(shown, seen);
        if (shown) {
            ++markedFrames;
            EXPECT_LT(glm::distance(marker->getComponent<eng::ui::Rect>()->anchoredPosition(),
                                    over + glm::vec2(0.0f, 48.0f)), 0.01f);
        }
        seen = boss->getComponent<eng::Renderer>()->isVisible();
        over = glm::vec2(camera->worldToScreenPoint(boss->transform().position()));
    }
    EXPECT_GT(markedFrames, 10);
    EXPECT_TRUE(engine().log().seen("disablePiece"));
    // The cloud drifts north-east at 3 m/s and reads flat on screen.
    const eng::Transform& cloud = find("Cloud_01").transform();
    const float drift = 3.0f * static_cast<float>(engine().time().exactTime() - cloudSince);
    EXPECT_LT(glm::distance(cloud.position(), cloudFrom + glm::vec3(0.7071f, 0, 0.7071f) * drift),
              0.05f * drift + 0.1f);
    ASSERT_NE(eng::Camera::main(engine()), nullptr);
    EXPECT_GT(glm::dot(cloud.forward(), eng::Camera::main(engine())->transform().forward()), 0.999f);
    // Those of vehicles still held back hide when they first come up.
    int shown = 0;
    for (const Waypoint* w : engine().findObjectsOfType<Waypoint>(false)) {
        ++shown;
        EXPECT_FALSE(w->gameObject().getComponent<eng::Renderer>()->enabled());
    }
    EXPECT_GE(shown, 24);  // four a ship
}

}  // namespace
