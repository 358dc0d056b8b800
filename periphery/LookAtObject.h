/*
 * Declares a component that aims itself at a referenced object on each update.
 */
#pragma once
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng {
class Camera;
class GameObject;
}  // namespace eng

// Keeps facing one object.
class LookAtObject : public eng::Component {
public:
    // While this is empty the rotation stays as it is.
    eng::Ref<eng::GameObject> ObjectToLookAt;
    std::vector<eng::Ref<eng::Camera>> otherCameras;

protected:
    void update() override;
};
