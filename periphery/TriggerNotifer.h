#pragma once
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng {
class GameObject;
}

// Tells listeners, by the operation named, the tag of whatever walks into its trigger.
class TriggerNotifer : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> TargetListners;
    std::string functionName;

    // False when it found no collider to listen on.
    bool relaying() const { return relaying_; }

protected:
    void awake() override;
    void onTriggerEnter(eng::Collider& other) override;

private:
    bool relaying_ = false;
};
