#include "platform/engine/anim/renderer.h"

#include <memory>

#include "platform/engine/anim/materials.h"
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

void Renderer::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    // The hooks are protected members of the base; naming them through this class is allowed
    // and still dispatches to each component's own override.
    void (Component::*const hook)() =
        visible ? &Renderer::onBecameVisible : &Renderer::onBecameInvisible;
    const auto snapshot = gameObject().components();
    for (const auto& c : snapshot)
        if (!c->destroyed()) ((*c).*hook)();
}

}  // namespace eng
