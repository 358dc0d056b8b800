#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng {
class GameObject;
}

// A screen marker goes with what it marks: a unit shot down or a pickup taken leaves no marker
// standing over the place it was.
class MarkerLife : public eng::Component {
public:
    eng::Ref<eng::GameObject> marked;

protected:
    void lateUpdate() override;
};
