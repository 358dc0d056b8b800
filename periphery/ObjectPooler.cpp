#include "periphery/ObjectPooler.h"

#include <algorithm>
#include <cstddef>

#include "platform/engine/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace {
// However the scene sets it, a stock bigger than this is a mistake, not a wish.
constexpr std::int32_t kMostPooled = 100;
}  // namespace

void ObjectPooler::awake() {
    sharedInstance = *this;
    if (!objectToBePooled) return;
    const std::int32_t count = std::clamp(amountToPool, 0, kMostPooled);
    for (std::int32_t i = 0; i < count; ++i) {
        eng::GameObject& o = engine().instantiate(objectToBePooled);
        o.setActive(false);
        // A copy without an animated body has nothing to hand out as its body.
        auto* body = o.getComponentInChildren<eng::Animator>(true);
        if (!body) {
            engine().destroy(&o);
            continue;
        }
        pooledObjects.emplace_back(o);
        pooledObjectsRigidBodyTransform.push_back(&body->transform());
    }
}

std::int32_t ObjectPooler::firstInactive() const {
    for (std::size_t i = 0; i < pooledObjects.size(); ++i)
        if (pooledObjects[i] && !pooledObjects[i]->activeInHierarchy())
            return static_cast<std::int32_t>(i);
    return -1;
}

eng::GameObject* ObjectPooler::getPooledObject() const {
    const std::int32_t i = firstInactive();
    return i < 0 ? nullptr : pooledObjects[static_cast<std::size_t>(i)].get();
}

eng::Transform* ObjectPooler::getPooledTransform() const {
    const std::int32_t i = firstInactive();
    return i < 0 ? nullptr : pooledObjectsRigidBodyTransform[static_cast<std::size_t>(i)];
}
