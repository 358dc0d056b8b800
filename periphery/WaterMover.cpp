/*
 * Advances one offset by frame time and writes it to two textures of the shared material.
 */
#include "periphery/WaterMover.h"

#include "platform/engine/anim/materials.h"
#include "platform/engine/anim/renderer.h"
#include "platform/engine/engine.h"

void WaterMover::awake() {
    if (auto* renderer = gameObject().getComponent<eng::Renderer>()) Mat = &renderer->sharedMaterial();
}

void WaterMover::lateUpdate() {
    uvOffset += uvAnimationRate * engine().time().deltaTime();
    if (!Mat) return;
    Mat->setTextureOffset(textureName, uvOffset);
    Mat->setTextureOffset(textureName2, uvOffset * 2.0f);
}

void WaterMover::onDisable() {
    if (!Mat) return;
    // Only the material goes back to zero; uvOffset is kept, so scrolling resumes where it left
    // off.
    Mat->setTextureOffset(textureName, glm::vec2(0.0f));
    Mat->setTextureOffset(textureName2, glm::vec2(0.0f));
}
