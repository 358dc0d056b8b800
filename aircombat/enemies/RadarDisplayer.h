#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/signal.h"
#include "platform/engine/template.h"

namespace eng {
class GameObject;
}

// One tracked object and its blip on the radar.
struct radarElements {
    eng::Ref<eng::GameObject> trans;
    eng::Ref<eng::GameObject> blip;
};

// The radar: a blip per tracked enemy, placed by distance and bearing from the aircraft's
// heading and held to the radar's square when far away.
class RadarDisplayer : public eng::Component {
public:
    std::string trackingObjectsTagName = "Enemy";
    eng::Ref<eng::GameObject> indicatorDefault;
    eng::Ref<eng::GameObject> indicatorPlayer;
    eng::Ref<eng::GameObject> player;
    float mapScale = 0.3f;
    float maxDist = 200.0f;
    std::vector<radarElements> AllObjects;
    std::int32_t radarBlipLimit = 30;
    glm::vec3 blipOriginalScale{1.0f};
    radarElements playerRadar;
    float lastTime = 0.0f;
    // Builds a blip like the template; without it a blip is a bare object copying the
    // template's name, layer and place.
    eng::Template blipTemplate;

    void ShowEnemyLocation();
    void StartRadar();
    // Places one blip for its tracked object, as seen from the aircraft.
    void DrawBlip(const radarElements& element);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    eng::ConnectionId restart_ = 0;
};
