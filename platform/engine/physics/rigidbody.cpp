/*
 * Keeps a body's settings and passes its motion on to Bullet. While body_ is null, velocities are
 * held in the component's own fields; once it is set, reads and writes go to the live Bullet body.
 * Mass, gravity, kinematic state and constraints are stored and then flagged for a rebuild through
 * changed, while moves are stored as targets. onEnable supplies physics_ before it adds the body.
 */
#include "platform/engine/physics/rigidbody.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/physics/world.h"

namespace eng {

using phys::bt;
using phys::gl;

// physics_ is still null if the component was never enabled.
Rigidbody::~Rigidbody() {
    if (body_ && physics_) physics_->remove(*this);
}

void Rigidbody::onEnable() {
    physics_ = &engine().service<Physics>();
    physics_->add(*this);
}

void Rigidbody::onDisable() {
    if (body_) physics_->remove(*this);
}

// With no body there is nothing to flag; the new value just waits in its field.
void Rigidbody::changed() {
    if (!body_) return;
    body_->rebuild = true;
    physics_->touch();
}

void Rigidbody::setMass(float mass) {
    // Kept above zero because addForce divides by the mass.
    mass_ = std::max(mass, 1e-6f);
    changed();
}

void Rigidbody::setDrag(float drag) { drag_ = std::max(drag, 0.0f); }
void Rigidbody::setAngularDrag(float drag) { angularDrag_ = std::max(drag, 0.0f); }

void Rigidbody::setUseGravity(bool use) {
    useGravity_ = use;
    changed();
}

void Rigidbody::setKinematic(bool kinematic) {
    kinematic_ = kinematic;
    changed();
}

void Rigidbody::setConstraints(unsigned freeze) {
    constraints_ = freeze & FreezeAll;
    changed();
}

glm::vec3 Rigidbody::velocity() const {
    return body_ ? gl(body_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(glm::vec3 v) {
    if (!body_) {
        velocity_ = v;
        return;
    }
    btRigidBody& r = *body_->body;
    // setLinearVelocity does not apply the linear factor itself, so it is multiplied in to keep
    // locked axes still. The body is woken because Bullet does not move a sleeping one.
    r.setLinearVelocity(bt(v) * r.getLinearFactor());
    r.activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
    return body_ ? gl(body_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(glm::vec3 w) {
    if (!body_) {
        angularVelocity_ = w;
        return;
    }
    btRigidBody& r = *body_->body;
    r.setAngularVelocity(bt(w) * r.getAngularFactor());
    r.activate(true);
}

void Rigidbody::addForce(glm::vec3 force, ForceMode mode) {
    if (kinematic_) return;
    if (!body_) {
        // Not simulated yet: only the instant changes can be kept.
        if (mode == ForceMode::VelocityChange) velocity_ += force;
        if (mode == ForceMode::Impulse) velocity_ += force / mass_;
        return;
    }
    btRigidBody& r = *body_->body;
    switch (mode) {
        case ForceMode::Force:
            r.applyCentralForce(bt(force));
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass when it integrates, so this cancels out: 3 with mass 2
            // becomes a force of 6 and still accelerates by 3.
            r.applyCentralForce(bt(force * mass_));
            break;
        case ForceMode::Impulse:
            r.setLinearVelocity(r.getLinearVelocity() + bt(force / mass_) * r.getLinearFactor());
            break;
        case ForceMode::VelocityChange:
            r.setLinearVelocity(r.getLinearVelocity() + bt(force) * r.getLinearFactor());
            break;
    }
    r.activate(true);
}

void Rigidbody::addTorque(glm::vec3 torque, ForceMode mode) {
    if (kinematic_ || !body_) return;
    btRigidBody& r = *body_->body;
    switch (mode) {
        case ForceMode::Force:
            r.applyTorque(bt(torque));
            break;
        case ForceMode::Acceleration: {
            const btMatrix3x3& inv = r.getInvInertiaTensorWorld();
            // Inverting the inverse inertia gives the tensor that turns angular acceleration into
            // torque. A zero determinant has no inverse, so nothing is applied.
            if (inv.determinant() != 0.0f) r.applyTorque(inv.inverse() * bt(torque));
            break;
        }
        case ForceMode::Impulse:
            r.applyTorqueImpulse(bt(torque));
            break;
        case ForceMode::VelocityChange:
            r.setAngularVelocity(r.getAngularVelocity() + bt(torque) * r.getAngularFactor());
            break;
    }
    r.activate(true);
}

void Rigidbody::movePosition(glm::vec3 position) {
    movePosition_ = position;
    if (physics_) physics_->touch();
}

void Rigidbody::moveRotation(glm::quat rotation) {
    // Only a unit quaternion is a pure rotation.
    moveRotation_ = glm::normalize(rotation);
    if (physics_) physics_->touch();
}

}  // namespace eng
