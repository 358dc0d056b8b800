#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/template.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

// A stock of AI soldiers made up front, handed out while inactive.
class ObjectPooler : public eng::Component {
public:
    static inline eng::Ref<ObjectPooler> sharedInstance;

    eng::Template objectToBePooled;
    std::vector<eng::Ref<eng::GameObject>> pooledObjects;
    std::int32_t amountToPool = 10;
    // Parallel to pooledObjects: each soldier's animated body.
    std::vector<eng::Transform*> pooledObjectsRigidBodyTransform;

    eng::GameObject* getPooledObject() const;
    eng::Transform* getPooledTransform() const;
    static ObjectPooler* getSharedInstance() { return sharedInstance.get(); }

    static void reset() { sharedInstance = nullptr; }

protected:
    void awake() override;

private:
    std::int32_t firstInactive() const;
};
