/*
 * Pulls a rig towards the enemy that SelectTarget stores in it. Each update first lets go if there
 * is no enemy, the assist is off or the player is swiping; otherwise it sizes the cone by
 * distance, tests the angle and turns the rig at a limited speed. The static enemyCaptured tells
 * SmoothMouseLook to follow the rig's orientation instead of its own angles. Close to a head point
 * the held gun's kick-up is switched off, and release() restores it.
 */
#include "mission/LookAtEnemy.h"

#include <algorithm>
#include <cmath>

#include "mission/AimAssistTarget.h"
#include "mission/SmoothMouseLook.h"
#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/kits/fps/fps_player.h"
#include "platform/kits/fps/player_weapons.h"
#include "platform/kits/fps/weapon_behavior.h"

namespace {
constexpr float kTiny = 0.000000000000001f;
}

void LookAtEnemy::awake() {
    // Rigs marked as an arm do not claim the shared instance, so it refers to a view rig.
    if (!leftArm && !rightArm) instance = eng::Ref<LookAtEnemy>(*this);
}

void LookAtEnemy::start() { maxAngleReset = 6.0f; }

// Needs a live enemy; both callers check that first. A forward of (0,0,1) and an enemy at (1,0,1)
// from the looker give a cosine of 0.707, so 45 degrees.
float LookAtEnemy::angleToEnemy(const eng::GameObject& looker) const {
    const glm::vec3 forward = looker.transform().forward();
    const glm::vec3 to = enemy->transform().position() - looker.transform().position();
    const float lf = glm::length(forward);
    const float lt = glm::length(to);
    if (lf < kTiny || lt < kTiny) return -1.0f;
    // Rounding can push the cosine just past 1, where acos would return NaN.
    const float c = std::clamp(glm::dot(forward, to) / (lf * lt), -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

// Switching off remembers the gun in kickedOff_, so switching on needs no lookup and cannot hit a
// different gun.
void LookAtEnemy::setKickUp(bool on) {
    if (on) {
        // Back on the gun it was taken from, even if the player has changed guns since.
        if (auto* gun = kickedOff_.get()) gun->kickUp = true;
        kickedOff_.reset();
        return;
    }
    auto* player = fPSPlayer.get();
    auto* weapons = player ? player->gameObject().getComponent<kit::PlayerWeapons>() : nullptr;
    auto* gun = weapons ? weapons->heldWeapon() : nullptr;
    // Nothing to do without a held gun, or when this gun is already the one switched off.
    if (!gun || gun == kickedOff_.get()) return;
    // The previous gun gets its kick-up back first, so at most one gun is held off by this
    // component.
    setKickUp(true);
    gun->kickUp = false;
    kickedOff_ = eng::Ref<kit::WeaponBehavior>(*gun);
}

bool LookAtEnemy::EnemyInFieldOfView(const eng::GameObject& looker) {
    if (!enemy) return false;
    const float raw = angleToEnemy(looker);
    // A negative result means looker and enemy coincide or a direction has no length; it counts as
    // dead centre.
    const float a = std::max(raw, 0.0f);
    const auto* point = enemy->getComponent<AimAssistTarget>();
    if (point && point->isHead && a <= minimumAngleToDisableKickup) setKickUp(false);
    return a < maxAngle;
}

bool LookAtEnemy::EnemyInFieldOfViewNoResetPoint(const eng::GameObject& looker) const {
    if (!enemy) return false;
    const float a = angleToEnemy(looker);
    if (a < 0.0f) return maxAngleReset > 0.0f;
    return a < maxAngleReset;
}

bool LookAtEnemy::swiping() const {
    const auto* look = sml.get();
    if (!look) return false;
    // A fast move on either axis is enough. The deltas are the degrees SmoothMouseLook turned in
    // its last pass.
    return std::abs(look->horizontalDelta) > look->swipeSpeedToBeIgnored ||
           std::abs(look->verticalDelta) > look->swipeSpeedToBeIgnored;
}

// Undoes what the pull set up: the kick-up, the sway object hidden while zoomed, and the capture
// flag that holds SmoothMouseLook back.
void LookAtEnemy::release() {
    if (kickedOff_) setKickUp(true);
    if (auto* sway = gunSwayComponent.get()) {
        sway->transform().setParent(nullptr);
        sway->setActive(true);
    }
    enemyCaptured = false;
}

void LookAtEnemy::update() {
    // The setting off stops the pull as well as the selection that feeds it.
    if (!enemy || !AimAssist_ || swiping()) {
        release();
        return;
    }
    eng::Transform& rig = transform();
    const glm::vec3 to = enemy->transform().position() - rig.position();
    // The floor keeps the division below finite when rig and enemy share a position.
    const float distance = std::max(glm::length(to), 0.0001f);
    // The cone narrows with distance: about 42.9 degrees at 2 units, 8.6 at 10 and 4.3 at 20.
    maxAngle = maxAngleReset = 600.0f / (7.0f * distance);

    if (fPSPlayer && fPSPlayer->zoomed)
        if (auto* sway = gunSwayComponent.get()) {
            sway->setActive(false);
            sway->transform().setParent(&rig);
        }
    // Saved before the turn and put back at the end, so a horizontal assist changes only the
    // heading. SelectTarget sets that mode for points that are not heads.
    const float keptPitch = horizontalAssist ? eng::math::eulerDegrees(rig.rotation()).x : 0.0f;
    const bool arm = leftArm || rightArm;
    if (arm) canShoot = canShootLeft || canShootRight;

    const eng::GameObject& looker = fovStartPoint ? *fovStartPoint : gameObject();
    if (EnemyInFieldOfView(looker)) {
        enemyCaptured = true;
        glm::vec3 direction = to;
        // Without leaning the height difference is dropped and the rig stays level.
        if (!canLean) direction.y = 0.0f;
        targetRotation = eng::math::lookRotation(direction);
        const glm::quat current = rig.rotation();
        // A quaternion and its negative are the same rotation, hence the absolute value; the cap
        // keeps acos in its domain.
        const float d = std::min(std::abs(glm::dot(current, targetRotation)), 1.0f);
        const float remaining = glm::degrees(2.0f * std::acos(d));
        // Within roughly 0.16 degrees the rig is left alone. Otherwise a step is at most lookSpeed
        // times the frame time: 200 over 0.02 seconds is 4 degrees.
        if (remaining > 0.0f && 1.0f - d >= 0.000001f)
            rig.setRotation(eng::math::rotateTowards(
                current, targetRotation, lookSpeed * engine().time().deltaTime()));
        lookAt = rig.rotation();
        if (leftArm) canShootLeft = true;
        if (rightArm) canShootRight = true;
    } else if (EnemyInFieldOfViewNoResetPoint(looker)) {
        enemyCaptured = true;
        return;
    } else {
        enemyCaptured = false;
        if (arm) {
            // An arm without a target swings, at the same speed, to a 90 degree turn about its
            // parent's X axis and may not shoot meanwhile.
            const glm::quat down = eng::math::angleAxis(90.0f, glm::vec3(1.0f, 0.0f, 0.0f));
            rig.setLocalRotation(eng::math::rotateTowards(
                rig.localRotation(), down, lookSpeed * engine().time().deltaTime()));
            if (leftArm) canShootLeft = false;
            if (rightArm) canShootRight = false;
        }
    }
    if (horizontalAssist) {
        glm::vec3 e = eng::math::eulerDegrees(rig.rotation());
        e.x = keptPitch;
        rig.setRotation(eng::math::fromEulerDegrees(e));
    }
}
