/*
 * Keeps the list of aim points and each frame hands the one nearest the view's centre to
 * LookAtEnemy. Points register through static calls and wait in pending until start() has built
 * the list. Selection compares cosines against the view's forward direction, so a larger value
 * means closer to the centre.
 */
#include "mission/SelectTarget.h"

#include <algorithm>

#include "mission/AimAssistTarget.h"
#include "mission/InGameUIManager.h"
#include "mission/LookAtEnemy.h"

void SelectTarget::registerPoint(eng::GameObject& point) {
    // awake() publishes the instance before start() clears and fills the list; the ready_ check
    // keeps points arriving in between from being wiped.
    if (auto* selector = instance.get(); selector && selector->ready_)
        selector->enemies.emplace_back(point);
    else
        pending.emplace_back(point);
}

void SelectTarget::unregisterPoint(const eng::GameObject& point) {
    const auto drop = [&point](std::vector<eng::Ref<eng::GameObject>>& list) {
        std::erase_if(list, [&point](const eng::Ref<eng::GameObject>& p) {
            // Refs that have gone empty are cleared out along with the point asked for.
            return !p || p.get() == &point;
        });
    };
    drop(pending);
    if (auto* selector = instance.get()) {
        drop(selector->enemies);
        if (selector->target.get() == &point) selector->target.reset();
    }
}

void SelectTarget::awake() { instance = eng::Ref<SelectTarget>(*this); }

void SelectTarget::start() {
    if (!lookAtEnemy) lookAtEnemy = gameObject().getComponent<LookAtEnemy>();
    enemies.clear();
    for (auto& p : pending)
        if (p) enemies.push_back(p);
    pending.clear();
    ready_ = true;
}

void SelectTarget::update() {
    if (enemies.empty() || !LookAtEnemy::AimAssist_) return;
    // A deathmatch has no end of match to wait for yet: selection runs in every mode.
    selectTargetMethod();
}

void SelectTarget::selectTargetMethod() {
    enemiesNearToFocus.clear();
    enemiesAngles.clear();
    const glm::vec3 from = transform().position();
    const glm::vec3 forward = transform().forward();
    // Points of soldiers gone from the scene drop out here.
    std::erase_if(enemies, [&](const eng::Ref<eng::GameObject>& p) {
        const eng::GameObject* point = p.get();
        if (!point) return true;
        const glm::vec3 to = point->transform().position() - from;
        const float length = glm::length(to);
        // A point at the camera's own position gets a zero direction and so a cosine of 0, which
        // the default limit rejects.
        const glm::vec3 d = length < 0.00001f ? glm::vec3(0.0f) : to / length;
        const float c = glm::dot(d, forward);
        direction = c;
        // With a unit forward, the default 0.9 accepts points within about 25.8 degrees of the
        // centre.
        if (c >= AimDirection) {
            // The two lists grow together, so an index into the cosines also finds the point.
            enemiesNearToFocus.push_back(p);
            enemiesAngles.push_back(c);
        }
        return false;
    });
    // With nothing in view LookAtEnemy must lose its enemy too, or it would keep pulling towards
    // the old one.
    if (enemiesNearToFocus.empty()) {
        if (lookAtEnemy) lookAtEnemy->enemy.reset();
        target.reset();
        return;
    }
    const auto best = std::max_element(enemiesAngles.begin(), enemiesAngles.end());
    // Holds the best cosine, not degrees: 0.98 is about 11.5 degrees off centre. On a tie the
    // earlier point wins.
    smallestAngle = *best;
    target = enemiesNearToFocus[static_cast<std::size_t>(best - enemiesAngles.begin())];
    if (lookAtEnemy) {
        lookAtEnemy->enemy = target;
        const auto* point = target->getComponent<AimAssistTarget>();
        // Head points pull both heading and pitch; other points only the heading.
        lookAtEnemy->horizontalAssist = !(point && point->isHead);
    }
}
