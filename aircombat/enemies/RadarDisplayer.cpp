/*
 * Pairs tracked objects with blips and places those blips relative to the player's aircraft.
 * StartRadar rebuilds the list one second after the component is enabled or RestartRadar is heard,
 * and update then redraws it at intervals through DrawBlip. The indicatorDefault object serves as
 * the pattern for shape, parent and scale, and without it no rebuild takes place.
 */
#include "aircombat/enemies/RadarDisplayer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "aircombat/ZorvEvents.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/transform.h"

void RadarDisplayer::awake() {
    operation("StartRadar", [this] { StartRadar(); });
}

void RadarDisplayer::onEnable() {
    restart_ = ZorvEvents::RestartRadar.connect(*this, [this] { ShowEnemyLocation(); });
    // Forgetting the player's pair lets the next StartRadar enter it afresh.
    playerRadar = {};
    invoke("StartRadar", 1.0f);
}

void RadarDisplayer::onDisable() {
    ZorvEvents::RestartRadar.disconnect(restart_);
    restart_ = 0;
}

void RadarDisplayer::ShowEnemyLocation() { invoke("StartRadar", 1.0f); }

void RadarDisplayer::StartRadar() {
    if (!indicatorDefault) return;
    indicatorDefault->setActive(true);
    for (const radarElements& e : AllObjects) {
        eng::GameObject* blip = e.blip.get();
        // The player's blip is the indicatorPlayer object itself, not a copy made here, so it must
        // not be destroyed. It is told apart by "Player" in the blip's name.
        if (!blip || blip->name().find("Player") != std::string::npos) continue;
        blip->transform().setLocalScale(glm::vec3(0.0f));
        engine().destroy(blip);
    }
    AllObjects.clear();
    if (!player) player = engine().findWithTag("Player");
    eng::Transform& shape = indicatorDefault->transform();
    // DrawBlip gives this scale back to blips in range, so it is read before any blip is made.
    blipOriginalScale = shape.localScale();
    eng::Transform* under = shape.parent();
    for (eng::GameObject* tracked : engine().findAllWithTag(trackingObjectsTagName)) {
        eng::GameObject* blip = nullptr;
        if (blipTemplate) {
            blip = &engine().instantiate(blipTemplate, shape.position(), shape.rotation(), under);
        } else {
            blip = &engine().create(indicatorDefault->name(), under);
            blip->setLayer(indicatorDefault->layer());
            blip->transform().setPositionAndRotation(shape.position(), shape.rotation());
        }
        blip->transform().setLocalScale(blipOriginalScale);
        AllObjects.push_back({*tracked, *blip});
    }
    if (!playerRadar.trans && !playerRadar.blip && player && indicatorPlayer) {
        playerRadar = {player, indicatorPlayer};
        AllObjects.push_back(playerRadar);
    }
    indicatorDefault->setActive(false);
}

void RadarDisplayer::update() {
    const float now = engine().time().timeSinceLevelLoad();
    // Limits redrawing to about ten times a second.
    if (now - lastTime <= 0.1f) return;
    for (const radarElements& e : AllObjects) {
        if (!e.blip) continue;
        if (!e.trans) {
            // The tracked object is gone but its entry stays until the next rebuild, so the blip
            // is shrunk out of sight.
            e.blip->transform().setLocalScale(glm::vec3(0.0f));
            continue;
        }
        DrawBlip(e);
    }
    lastTime = now;
}

void RadarDisplayer::DrawBlip(const radarElements& element) {
    eng::GameObject* plane = player.get();
    if (!plane || !element.trans || !element.blip) return;
    const glm::vec3 from = plane->transform().position();
    const glm::vec3 at = element.trans->transform().position();
    // This is the full 3D distance, so a difference in height also pushes a blip outwards.
    const float d = glm::distance(from, at);
    const float heading = eng::math::eulerDegrees(plane->transform().rotation()).y;
    // The 270 degrees and the minus sign on y put the nose at the top. With heading 0, an object
    // 50 units along +z gives 180 - 270 = -90 degrees, so x is 0 and y is 0.3 * 50 = 15. One 50
    // units along +x gives -90 - 270 = -360, so x is 15 and y is 0.
    const float theta = glm::degrees(std::atan2(from.x - at.x, from.z - at.z)) - 270.0f - heading;
    const float rad = glm::radians(theta);
    float x = mapScale * d * std::cos(rad);
    float y = -mapScale * d * std::sin(rad);
    eng::Transform& blip = element.blip->transform();
    if (d <= maxDist) blip.setLocalScale(blipOriginalScale);
    // Held to the radar's square however near: with its defaults the radar reaches 60 units
    // out at 200, twice its edge.
    const auto limit = static_cast<float>(std::max(radarBlipLimit, 0));
    // Each axis is held on its own, so a far blip can slide along the edge: (40, 10) becomes (30,
    // 10). The limit is kept from going negative because clamp needs its lower bound no greater
    // than its upper.
    x = std::clamp(x, -limit, limit);
    y = std::clamp(y, -limit, limit);
    blip.setLocalPosition({x, y, 0.0f});
}
