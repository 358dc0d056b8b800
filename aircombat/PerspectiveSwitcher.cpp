/*
 * Prepares both projections in start and lets the MatrixBlender on the same object move the camera
 * between them. orthoOn records which one was asked for last, and start must run first, since it
 * finds the blender and the aspect.
 */
#include "aircombat/PerspectiveSwitcher.h"

#include <glm/gtc/matrix_transform.hpp>

#include "aircombat/MatrixBlender.h"
#include "platform/engine/anim/camera.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"

void PerspectiveSwitcher::start() {
    // Read before build, which uses it for the width.
    aspect = engine().service<eng::Device>().aspect();
    build();
    perspective = glm::perspective(glm::radians(fov), aspect, near, far);
    if (auto* camera = gameObject().getComponent<eng::Camera>())
        camera->setProjectionMatrix(perspective);
    orthoOn = false;
    blender = gameObject().getComponent<MatrixBlender>();
}

void PerspectiveSwitcher::build() {
    const float h = orthographicSize;
    // orthographicSize is half the height: 0.28 at an aspect of 2 spans -0.56..0.56 across and
    // -0.28..0.28 up.
    ortho = glm::ortho(-h * aspect, h * aspect, -h, h, near, far);
}

void PerspectiveSwitcher::switchPrespective() {
    orthoOn = !orthoOn;
    if (!blender) return;
    blender->blendTo(orthoOn ? ortho : perspective, timeToSwitch);
}

void PerspectiveSwitcher::perspectiveOn(bool onOff, float orthoSize) {
    orthoOn = !onOff;
    if (!blender) return;
    if (onOff) {
        blender->blendTo(perspective, timeToSwitch);
        return;
    }
    orthographicSize = orthoSize;
    // Rebuilt before the blend so that it heads for the new size, which later switches then keep.
    build();
    blender->blendTo(ortho, timeToSwitch);
}

void PerspectiveSwitcher::update() {
    if (engine().input().keyDown("Space")) engine().log().line("escape pressed");
}
