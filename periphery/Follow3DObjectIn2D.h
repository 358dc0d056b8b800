#pragma once
#include <glm/vec2.hpp>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace eng {
class GameObject;
class Renderer;
namespace ui {
class Image;
class Rect;
}  // namespace ui
}  // namespace eng

// A screen marker pinned over a unit while the unit is on screen.
class Follow3DObjectIn2D : public eng::Component {
public:
    glm::vec2 offset{0.0f};
    eng::Ref<eng::Renderer> renderer;  // the followed unit's body
    eng::Ref<eng::GameObject> target;
    eng::Ref<eng::ui::Rect> rt;  // its own, taken when it first comes up
    eng::Ref<eng::ui::Image> image;

    // Hides the first child every 2 s, for as long as it runs; nothing starts it.
    eng::Routine hideFirstChild();

protected:
    void awake() override;
    void update() override;
};
