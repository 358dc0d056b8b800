/*
 * Builds the template of the player's aircraft from a shop entry. The speed is worked out once, up
 * front; the returned function then creates the plane with its child objects and connects them to
 * the flight, health and gun scripts. The children come before the scripts that refer to them, so
 * a new part has to be created above its first use.
 */
#include "scenes/aircombat/aircraft.h"

#include <string>

#include "aircombat/flight/PlayerControl.h"
#include "aircombat/health/HealthController.h"
#include "aircombat/weapons/PlayerGunController.h"
#include "platform/engine/anim/particles.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics/character_controller.h"
#include "scenes/maps/air_map_file.h"
#include "scenes/tables/air_shop.h"

namespace scenes::aircombat {

namespace {

// "Speed: 60" reads 60.
float rated(std::string_view info) {
    // The space after the colon is skipped by stof, which also ignores text after the number. A
    // line without a colon reads as 60; a colon must be followed by a number, or stof throws.
    const auto colon = info.find(':');
    return colon == std::string_view::npos ? 60.0f
                                           : std::stof(std::string(info.substr(colon + 1)));
}

}  // namespace

eng::Template aircraftTemplate(const tables::Aircraft& entry, float minAltitude, float maxAltitude) {
    const std::string name = "Player_" + std::string(entry.name);
    // A step a frame at the game's 30 frames a second: Speed 60 flies 45 m/s flat out.
    const float step = rated(entry.info[0]) / 40.0f;
    // The captures are copies, so the template can be used after this call has returned and does
    // not hold on to the shop entry.
    return {name, [name, step, minAltitude, maxAltitude](eng::Engine& e) -> eng::GameObject& {
                auto batch = e.batch();
                auto& plane = e.create(name);
                plane.setTag("Player");
                plane.setLayer(kPlayerLayer);
                auto& controller = plane.addComponent<eng::CharacterController>(2.5f, 5.0f);
                auto& body = e.create("Body", plane);
                auto& rotor = e.create("Rotor", body);
                rotor.transform().setLocalPosition({0, 2.0f, 0});
                auto& shootTarget = e.create("EnemyShootTarget", plane);
                shootTarget.setTag("EnemyShootTarget");
                auto& camTarget = e.create("CamTarget", plane);
                auto& speedLines = e.create("SpeedLines", plane);
                speedLines.setActive(false);
                // The smoke and the rotor hang under Body, so they follow when the body turns on
                // its own.
                auto& smoke = e.create("EngineSmoke", body).addComponent<eng::Particles>();
                smoke.startSize = 1.5f;
                auto& sound = e.create("EngineSound", plane).addComponent<eng::AudioSource>("air_engine");
                sound.setLoop(true);

                auto& pc = plane.addComponent<PlayerControl>();
                pc.controller = controller;
                pc.bodyTranfrom = body;
                pc.heli_TopRotar = rotor;
                pc.camTarget = camTarget;
                // The offset is read from the script just added, so its own default decides where
                // the camera target sits.
                camTarget.transform().setLocalPosition({0, 0, pc.camZoffset});
                pc.SpeedParticle = speedLines;
                pc.engineSmokeParticles = {smoke};
                pc.engineSmokActiveColor = {1.0f, 0.55f, 0.2f, 1.0f};
                pc.engineSmokeNormalColor = {0.6f, 0.6f, 0.6f, 1.0f};
                pc.Heli_fanRoatationValue = 1440.0f;
                pc.VerticalSpeed = step;
                // Sideways movement is three fifths of the step: a rating of 60 gives a step of
                // 1.5 and 0.9 here.
                pc.HorizontalSpeed = step * 0.6f;
                pc.MinYlimit = minAltitude;
                pc.MaxYlimit = maxAltitude;

                auto& health = plane.addComponent<HealthController>();
                health.isPlayer = true;
                health.presentState = HealthStates::player;
                // The muzzle is a child of the plane, not of Body, so turning the body alone does
                // not move it.
                auto& muzzle = e.create("Gun", plane);
                muzzle.transform().setLocalPosition({0, -0.5f, 3.0f});
                // The mask set below has one bit per layer: enemy layer 9 sets bit 9, the value
                // 512. A new layer that shots should meet needs its bit added there.
                auto& gun = plane.addComponent<PlayerGunController>();
                gun.Gun = muzzle;
                gun.NumberOfMissiles = 60;
                gun.timeBetweenEachFiring = 0.1f;
                gun.timeBetweenEachFiringMissile = 0.6f;
                // The cross-hair's ray meets the enemies and the ground, never the volumes.
                gun.mask = (1u << kEnemyLayer) | (1u << kAirTerrainLayer) | (1u << kAirWaterLayer);
                return plane;
            }};
}

}  // namespace scenes::aircombat
