/*
 * Projects the target's position through the main camera on each update and places the marker
 * there.
 */
#include "periphery/Follow3DObjectIn2D.h"

#include "platform/engine/anim/camera.h"
#include "platform/engine/anim/renderer.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect.h"

void Follow3DObjectIn2D::awake() { rt = gameObject().getComponent<eng::ui::Rect>(); }

void Follow3DObjectIn2D::update() {
    if (!target) return;
    if (!renderer || !renderer->isVisible()) {
        // Only the image is switched off: this component has to keep updating to notice when the
        // renderer is visible again.
        if (image) image->setEnabled(false);
        return;
    }
    if (image) image->setEnabled(true);
    const eng::Camera* camera = eng::Camera::main(engine());
    if (!camera || !rt) return;
    const glm::vec3 screen = camera->worldToScreenPoint(target->transform().position());
    // The depth is dropped; x and y plus the offset place the marker.
    rt->setAnchoredPosition(glm::vec2(screen) + offset);
}

eng::Routine Follow3DObjectIn2D::hideFirstChild() {
    for (;;) {
        co_await eng::WaitSeconds{2.0};
        if (eng::Transform* child = transform().child(0)) child->gameObject().setActive(false);
    }
}
