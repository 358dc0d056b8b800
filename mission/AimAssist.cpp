#include "mission/AimAssist.h"

#include <cmath>

#include "mission/LookAtEnemy.h"
#include "mission/SelectTarget.h"
#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/engine/physics/physics.h"
#include "platform/kits/fps/fps_player.h"
#include "platform/kits/soldier/hitbox.h"
#include "platform/kits/soldier/soldier_health.h"

bool AimAssist::approximately(glm::quat a, glm::quat b, float range) {
    return 1.0f - std::abs(glm::dot(a, b)) < range;
}

bool AimAssist::checkInputSmooth() const {
    const auto& in = engine().input();
    return in.axis("Mouse X") != 0.0f || in.axis("Mouse Y") != 0.0f;
}

bool AimAssist::checkInputRaw() const { return checkInputSmooth(); }

void AimAssist::start() { myTransform = &transform(); }

void AimAssist::lateUpdate() {
    if (LookAtEnemy::AimAssist_) aimAssist();
}

void AimAssist::stopSlerp() {
    stopRoutine(routineCheck);
    routineCheck = {};
    running_ = false;
}

void AimAssist::aimAssist() {
    // A bound on the ray lies near the centre of view, where the selector already sees an aim
    // point; with none there the ray could meet nothing, so it is not cast.
    if (const SelectTarget* selector = SelectTarget::instance.get(); selector && !selector->target)
        return;
    eng::Transform& view = transform();
    const eng::Transform* own = &view;
    while (own->parent()) own = own->parent();
    // The player's own body is never a target.
    const auto hit = engine().service<eng::Physics>().raycast(
        view.position(), view.forward(), kRange, layer_mask, eng::QueryTriggers::Ignore, own);
    if (!hit || !nullCheck(hit->gameObject)) return;
    eng::GameObject& struck = *hit->gameObject;
    const auto* box = struck.getComponent<kit::Hitbox>();
    if (!box || box->team() != kit::Team::Enemy || struck.tag() != "AimAssistBound") return;

    // The soldier the bound belongs to, not the top of the scene: soldiers sit under a parent
    // object, whose first child is some other soldier.
    auto* soldierHealth = struck.getComponentInParent<kit::SoldierHealth>();
    if (!soldierHealth) return;
    eng::Transform* root = &soldierHealth->transform();
    // A soldier built without its aim point has nothing to aim at.
    eng::Transform* first = root->child(0);
    eng::Transform* aimPoint = first ? first->child(0) : nullptr;
    if (!aimPoint) return;

    if (player)
        if (auto* crosshair = player->crosshair.get()) crosshair->setColor({1.0f, 0.0f, 0.0f, 1.0f});
    const glm::vec3 to = aimPoint->position() - view.position();
    const float length = glm::length(to);
    const glm::quat goal = eng::math::lookRotation(length > 0.0f ? to / length : view.forward());
    eng::GameObject& hitRoot = root->gameObject();

    if (running_) {
        if (currentTarget.get() != &hitRoot || std::abs(glm::dot(goal, previousRotation)) <= 0.999999f)
            stopSlerp();
        if (!currentTarget) running_ = false;
        if (running_) return;
    }
    previousRotation = goal;
    // Following the new soldier, or every later frame would restart the slerp from scratch.
    currentTarget = eng::Ref<eng::GameObject>(hitRoot);
    running_ = true;
    routineCheck = startRoutine(slerpTo(view.rotation(), goal));
}

eng::Routine AimAssist::slerpTo(glm::quat from, glm::quat to) {
    float elapsed = 0.0f;
    for (;;) {
        if (elapsed >= slerpTime || checkInputRaw()) break;
        elapsed += engine().time().deltaTime();
        transform().setRotation(eng::math::slerp(from, to, slerpTime > 0.0f ? elapsed / slerpTime : 1.0f));
        co_await eng::NextFrame{};
    }
    running_ = false;
    routineCheck = {};
}
