/*
 * Builds the part of a mission that stands before any enemy does: ground and sea, trigger boxes
 * for the bounds and detection areas, the camera, the player's starting point and the rules with
 * the aircraft to choose from. Positions, sizes and altitude limits come from the map. The caller
 * gets back pointers to the enemies parent, the rules and the camera, and hangs the rest of the
 * scene on them.
 */
#include "scenes/aircombat/mission_world.h"

#include <glm/gtc/quaternion.hpp>

#include "aircombat/flight/AccelerometerMovement.h"
#include "aircombat/flight/CameraController.h"
#include "aircombat/mission/GameController.h"
#include "platform/engine/anim/blur.h"
#include "platform/engine/anim/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics/collider.h"
#include "scenes/aircombat/aircraft.h"
#include "scenes/aircombat/units.h"
#include "scenes/maps/air_map_file.h"
#include "scenes/scenery.h"
#include "scenes/tables/air_shop.h"

namespace scenes::aircombat {

namespace {

// The box is a trigger, so it reports contact without blocking flight. The object keeps the given
// name, by which buildUnits later finds the detection areas, and it is returned so that a caller
// can draw a body on it.
eng::GameObject& volume(eng::Engine& e, const std::string& name, const AirBox& box) {
    auto& o = e.create(name);
    o.setLayer(kAirVolumeLayer);
    o.transform().setPosition(box.center());
    o.addComponent<eng::BoxCollider>(box.size()).setTrigger(true);
    return o;
}

void buildGround(eng::Engine& e, const AirMapFile& map) {
    auto& terrain = e.create("Terrain");
    terrain.setTag("Terrain");
    terrain.setLayer(kAirTerrainLayer);
    // The map's origin is a flat pair, so its y is the world's z. The terrain object stands at
    // height zero, which leaves the heights to the grid.
    terrain.transform().setPosition({map.terrain.origin.x, 0.0f, map.terrain.origin.y});
    terrain.addComponent<eng::HeightFieldCollider>(map.terrain.grid);
    if (!map.water) return;
    // A solid sea ten metres deep, its top at the water level.
    const AirWater& w = *map.water;
    auto& water = e.create("Water");
    water.setTag("Water");
    water.setLayer(kAirWaterLayer);
    const glm::vec2 size = w.max - w.min;
    // The centre lies half the depth below the surface: a level of 2 puts it at -3, and the box
    // reaches from -8 up to 2. As with the terrain, the y of the flat pairs runs along the world's
    // z.
    water.transform().setPosition({(w.min.x + w.max.x) * 0.5f, w.level - 5.0f, (w.min.y + w.max.y) * 0.5f});
    water.addComponent<eng::BoxCollider>(glm::vec3(size.x, 10.0f, size.y));
}

}  // namespace

MissionWorld buildMissionWorld(eng::Engine& e, const AirMapFile& map) {
    MissionWorld world;
    buildGround(e, map);
    volume(e, "MissionBoundOut", map.boundOut);
    volume(e, "MissionBoundIn", map.boundIn);
    // A detection area shows as the column it is, or nobody could find it to fly through; the
    // body is drawn on the trigger itself, so nothing new is named and no contact changes.
    for (const AirArea& area : map.areas)
        drawn(volume(e, area.name, area.box), looks::DetectionZone, area.box.size());

    auto& enemies = e.create("Enemies_Parent");
    // Units are created under this object, so they stay inactive with it until it is switched on.
    enemies.setActive(false);
    world.enemiesParent = &enemies;

    auto& cam = e.create("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<eng::Camera>().setFarClip(3000.0f);
    cam.addComponent<eng::BlurEffect>();
    auto& chase = cam.addComponent<CameraController>();
    chase.distance = 22.0f;
    chase.height = 7.0f;
    chase.smoothStepPos = 6.0f;
    chase.smoothStepRot = 6.0f;
    world.camera = &cam;

    e.create("Accelerometer").addComponent<AccelerometerMovement>();

    // Only a heading is applied, about the vertical axis: a yaw of 90 degrees turns +z towards +x.
    // The map gives degrees and glm wants radians.
    auto& start = e.create("PlayerPosition");
    start.transform().setPosition(map.player.position);
    start.transform().setRotation(
        glm::angleAxis(glm::radians(map.player.yawDegrees), glm::vec3(0.0f, 1.0f, 0.0f)));
    auto& rules = e.create("GameController");
    auto& controller = rules.addComponent<GameController>();
    controller.PlayerPosition = start;
    // The templates are added in table order, so an index into players is also an index into
    // kAircraft. Each one gets this map's altitude limits.
    for (const tables::Aircraft& entry : tables::kAircraft)
        controller.players.push_back(aircraftTemplate(entry, map.minAltitude, map.maxAltitude));
    world.controller = &controller;
    return world;
}

}  // namespace scenes::aircombat
