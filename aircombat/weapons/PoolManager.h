#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/template.h"

namespace eng {
class GameObject;
}

// A rotating stock of projectiles or effects. It grows to one less than its size, then hands
// its objects out again in turn, taking over one still in flight; nothing is destroyed.
class PoolManager : public eng::Component {
public:
    std::int32_t NoOfObjectsToBeCreated = 30;
    std::vector<eng::Ref<eng::GameObject>> AllObjects;
    eng::Template PoolTemplate;
    std::int32_t SlectedIndex = 0;
    std::int32_t currentObjectGenerattionCount = 0;
    std::string NameToAppend;
    eng::Ref<eng::GameObject> selected;
    float lastCallTime = 0.0f;

    // An active object, or none when asked again within 0.02 s (or with nothing to give).
    eng::GameObject* GetBulletObject();

private:
    bool called_ = false;
};
