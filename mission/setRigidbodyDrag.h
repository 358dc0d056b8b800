#pragma once
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng {
class Rigidbody;
}

// The air drop: where it comes in, what its crate holds, how slowly the crate falls, and the
// aircraft's engine sound.
class setRigidbodyDrag : public eng::Component {
public:
    eng::Ref<eng::Rigidbody> _rigidbody;
    eng::Ref<eng::GameObject> Crate;
    eng::Ref<eng::GameObject> parashote;
    eng::Ref<eng::GameObject> AirJet;
    std::vector<glm::vec3> airDropPosition;
    std::vector<glm::quat> airDropRotation;

    static constexpr float kParachuteDrag = 100.0f;

    // Inclusive range of placement indices for a mode; false where the scene's own placement
    // stands (and the content is not drawn).
    static bool placementRange(int mode, int& first, int& last);

    void changeDragValue(float value);
    void setActiveObject();
    void pauseJetSound();
    void resumeJetSound();

protected:
    void awake() override;
    void start() override;
};
