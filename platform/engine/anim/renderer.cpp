/*
 * Keeps a renderer's visible flag and tells the object's components when it flips. awake enrols
 * the renderer with Visibility, whose frame pass reads worldBounds and answers through
 * decideVisible; setVisible is the way in by hand. Both end in notify, the one place here that
 * changes the flag.
 */
#include "platform/engine/anim/renderer.h"

#include <memory>

#include <glm/geometric.hpp>

#include "platform/engine/anim/materials.h"
#include "platform/engine/anim/visibility.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace eng {

Material& Renderer::material() {
    if (materials_.empty()) materials_.emplace_back();
    return materials_.front();
}

glm::vec2 Renderer::textureOffset() const {
    return materials_.empty() ? glm::vec2(0.0f) : materials_[0].textureOffset;
}

SharedMaterial& Renderer::sharedMaterial() {
    return engine().service<Materials>().get(material().name);
}

void Renderer::awake() {
    engine().service<Visibility>().add(*this);
    registered_ = true;
}

void Renderer::onDestroy() {
    if (!registered_) return;
    registered_ = false;
    engine().service<Visibility>().remove(*this);
}

void Renderer::setBounds(glm::vec3 centre, glm::vec3 size) {
    hasBounds_ = true;
    boundsCentre_ = centre;
    boundsSize_ = size;
}

void Renderer::worldBounds(glm::vec3& centre, float& radius) const {
    const Transform& t = transform();
    if (!hasBounds_) {
        centre = t.position();
        radius = 0.0f;
        return;
    }
    centre = t.transformPoint(boundsCentre_);
    // Half the scaled box's diagonal, so the sphere holds the box however it is turned: size (2,
    // 2, 1) at scale 1 gives 1.5.
    radius = 0.5f * glm::length(boundsSize_ * glm::abs(t.lossyScale()));
}

void Renderer::setVisible(bool visible) {
    // Set even when the value stays the same, so the camera pass skips this renderer from now on.
    byHand_ = true;
    notify(visible, false);
}

void Renderer::decideVisible(bool visible) {
    // An inactive object's components hear nothing; its state still follows.
    notify(visible, !gameObject().activeInHierarchy());
}

void Renderer::notify(bool visible, bool silent) {
    if (visible == visible_) return;
    visible_ = visible;
    if (silent) return;
    // The hooks are protected members of the base; naming them through this class is allowed
    // and still dispatches to each component's own override.
    void (Component::*const hook)() =
        visible ? &Renderer::onBecameVisible : &Renderer::onBecameInvisible;
    // A hook may add or destroy components, so the loop walks its own copy and skips those already
    // destroyed.
    const auto snapshot = gameObject().components();
    for (const auto& c : snapshot)
        if (!c->destroyed()) ((*c).*hook)();
}

}  // namespace eng
