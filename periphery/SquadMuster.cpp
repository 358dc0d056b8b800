/*
 * Takes one unit per post, in order, and stops at the first post the stock cannot fill, so
 * mustered counts the posts manned.
 */
#include "periphery/SquadMuster.h"

#include "periphery/EnemySpawner.h"
#include "periphery/ObjectPooler.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

void SquadMuster::start() {
    for (const glm::vec3& post : posts) {
        eng::GameObject* unit = nullptr;
        if (fromEnemyList) {
            if (EnemySpawner* list = EnemySpawner::getSharedInstance()) unit = list->getObjectFromList();
        } else if (ObjectPooler* pool = ObjectPooler::getSharedInstance()) {
            unit = pool->getPooledObject();
        }
        if (!unit) return;
        // Placed before it wakes, so it wanders round its post.
        unit->transform().setPosition(post);
        // The pool hands out inactive objects, so this must come before the next request or the
        // same unit returns.
        unit->setActive(true);
        ++mustered;
    }
}
