#pragma once
#include <string>

#include <glm/vec2.hpp>

#include "platform/engine/component.h"

namespace eng {
class SharedMaterial;
}

// Scrolls the water's textures. The material is shared, so every surface made of it flows
// together; the detail layer runs at twice the speed.
class WaterMover : public eng::Component {
public:
    int materialIndex = 0;
    glm::vec2 uvAnimationRate{1.0f, 0.0f};
    std::string textureName = "_MainTex";
    std::string textureName2 = "_DetailAlbedoMap";
    eng::SharedMaterial* Mat = nullptr;  // owned by the engine's materials
    glm::vec2 uvOffset{0.0f};

protected:
    void awake() override;
    void lateUpdate() override;
    void onDisable() override;
};
