#include "platform/engine/physics/collider.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/physics/world.h"

namespace eng {

Collider::~Collider() {
    if (entry_ && physics_) physics_->remove(*this);
}

void Collider::onEnable() {
    physics_ = &engine().service<Physics>();
    physics_->add(*this);
}

void Collider::onDisable() {
    if (entry_) physics_->remove(*this);
}

void Collider::changed() {
    ++shapeChanges_;
    if (entry_) {
        physics_->world_->wake(*entry_);
        physics_->touch();
    }
}

void Collider::setTrigger(bool trigger) {
    trigger_ = trigger;
    changed();
}

void Collider::setCenter(glm::vec3 center) {
    center_ = center;
    changed();
}

Rigidbody* Collider::attachedRigidbody() const {
    if (upright()) return nullptr;  // controllers move on their own
    if (entry_ && entry_->bound && !entry_->rebind)
        return entry_->body ? entry_->body->rb : nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled())
                return rb;
    return nullptr;
}

WorldShape Collider::worldShape() const {
    WorldShape s = localShape();
    const Transform& t = transform();
    const glm::vec3 lossy = t.lossyScale();
    const glm::vec3 scale = glm::abs(lossy);
    const glm::quat rot = t.rotation();
    s.position = t.position() + rot * (center_ * lossy);
    s.rotation = upright() ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : rot;
    switch (s.kind) {
        case ShapeKind::Box:
            s.halfExtents = glm::abs(s.halfExtents) * scale;
            break;
        case ShapeKind::Sphere:
            s.radius = std::abs(s.radius) * std::max({scale.x, scale.y, scale.z});
            break;
        case ShapeKind::Capsule:
            s.radius = std::abs(s.radius) * std::max(scale.x, scale.z);
            s.halfHeight = std::max(std::abs(s.halfHeight) * scale.y, s.radius);
            break;
    }
    return s;
}

Bounds Collider::bounds() const {
    const WorldShape s = worldShape();
    glm::vec3 ext(s.radius);
    if (s.kind == ShapeKind::Box) {
        const glm::mat3 r = glm::mat3_cast(s.rotation);
        for (int i = 0; i < 3; ++i)
            ext[i] = std::abs(r[0][i]) * s.halfExtents.x + std::abs(r[1][i]) * s.halfExtents.y +
                     std::abs(r[2][i]) * s.halfExtents.z;
    } else if (s.kind == ShapeKind::Capsule) {
        const glm::vec3 axis = s.rotation * glm::vec3(0.0f, s.halfHeight - s.radius, 0.0f);
        ext = glm::abs(axis) + glm::vec3(s.radius);
    }
    return {s.position - ext, s.position + ext};
}

void BoxCollider::setSize(glm::vec3 size) {
    size_ = size;
    changed();
}

WorldShape BoxCollider::localShape() const {
    WorldShape s;
    s.kind = ShapeKind::Box;
    s.halfExtents = size_ * 0.5f;
    return s;
}

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    changed();
}

WorldShape SphereCollider::localShape() const {
    WorldShape s;
    s.kind = ShapeKind::Sphere;
    s.radius = radius_;
    return s;
}

void CapsuleCollider::setRadius(float radius) {
    radius_ = radius;
    changed();
}

void CapsuleCollider::setHeight(float height) {
    height_ = height;
    changed();
}

WorldShape CapsuleCollider::localShape() const {
    WorldShape s;
    s.kind = ShapeKind::Capsule;
    s.radius = radius_;
    s.halfHeight = height_ * 0.5f;
    return s;
}

}  // namespace eng
