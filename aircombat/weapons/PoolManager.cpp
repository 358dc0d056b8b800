#include "aircombat/weapons/PoolManager.h"

#include <algorithm>
#include <cstddef>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

eng::GameObject* PoolManager::GetBulletObject() {
    const float now = engine().time().timeSinceLevelLoad();
    // Caps each pool at 50 hand-outs a second; the very first request is never refused.
    if (called_ && now - lastCallTime < 0.02f) return nullptr;
    called_ = true;
    lastCallTime = now;

    // A stock that went away (destroyed by a scene or a test) is no object to hand out.
    std::erase_if(AllObjects, [](const eng::Ref<eng::GameObject>& o) { return !o; });

    eng::GameObject* object = nullptr;
    if (currentObjectGenerattionCount < NoOfObjectsToBeCreated - 1 && PoolTemplate) {
        object = &engine().instantiate(PoolTemplate, transform().position(),
                                       glm::quat(1, 0, 0, 0), &transform());
        AllObjects.emplace_back(*object);
        ++currentObjectGenerattionCount;
    } else if (!AllObjects.empty()) {
        if (SlectedIndex < 0 || static_cast<std::size_t>(SlectedIndex) >= AllObjects.size())
            SlectedIndex = 0;
        object = AllObjects[static_cast<std::size_t>(SlectedIndex)].get();
        SlectedIndex = static_cast<std::size_t>(SlectedIndex) + 1 >= AllObjects.size()
                           ? 0
                           : SlectedIndex + 1;
    }
    if (!object) return nullptr;
    if (!NameToAppend.empty()) object->setName(NameToAppend);
    object->setActive(true);
    selected = *object;
    return object;
}
