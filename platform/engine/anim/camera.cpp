#include "platform/engine/anim/camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/anim/visibility.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"

namespace eng {

Camera* Camera::main(Engine& engine) {
    // The cameras that woke are kept in a list; walking the scene is only for one not yet awake.
    if (Camera* c = engine.service<Visibility>().mainCamera()) return c;
    for (Camera* c : engine.findObjectsOfType<Camera>())
        if (c->isActiveAndEnabled() && c->gameObject().tag() == "MainCamera") return c;
    return nullptr;
}

void Camera::awake() {
    engine().service<Visibility>().add(*this);
    registered_ = true;
}

void Camera::onDestroy() {
    if (!registered_) return;
    registered_ = false;
    engine().service<Visibility>().remove(*this);
}

glm::vec2 Camera::screenSize() const {
    const Device& d = engine().service<Device>();
    return {static_cast<float>(d.screenWidth()), static_cast<float>(d.screenHeight())};
}

float Camera::aspect() const {
    if (aspect_) return *aspect_;
    const glm::vec2 s = screenSize();
    return s.x / s.y;
}

glm::mat4 Camera::projectionMatrix() const {
    if (projection_) return *projection_;
    return glm::perspectiveLH(glm::radians(fov_), aspect(), near_, far_);
}

Ray Camera::viewportPointToRay(glm::vec2 viewport) const {
    const float tanHalf = std::tan(glm::radians(fov_) * 0.5f);
    const glm::vec2 ndc = viewport * 2.0f - 1.0f;
    // Direction in camera space with z = 1, so scaling by near lands on the near plane.
    const glm::vec3 local(ndc.x * tanHalf * aspect(), ndc.y * tanHalf, 1.0f);
    const glm::quat rot = transform().rotation();
    Ray ray;
    ray.origin = transform().position() + rot * (local * near_);
    ray.direction = glm::normalize(rot * local);
    return ray;
}

Ray Camera::screenPointToRay(glm::vec2 screen) const {
    return viewportPointToRay(screen / screenSize());
}

glm::vec3 Camera::worldToViewportPoint(glm::vec3 world) const {
    const glm::vec3 local =
        glm::inverse(transform().rotation()) * (world - transform().position());
    const float tanHalf = std::tan(glm::radians(fov_) * 0.5f);
    // A point level with the camera has no projection; keep it finite, far off to its side.
    constexpr float kTiny = 1e-6f;
    const float z = std::abs(local.z) < kTiny ? std::copysign(kTiny, local.z) : local.z;
    const float x = local.x / (z * tanHalf * aspect());
    const float y = local.y / (z * tanHalf);
    return {x * 0.5f + 0.5f, y * 0.5f + 0.5f, local.z};
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 world) const {
    const glm::vec3 v = worldToViewportPoint(world);
    const glm::vec2 s = screenSize();
    return {v.x * s.x, v.y * s.y, v.z};
}

bool Camera::isInView(glm::vec3 world) const {
    const glm::vec3 v = worldToViewportPoint(world);
    return v.z >= near_ && v.z <= far_ && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f &&
           v.y <= 1.0f;
}

}  // namespace eng
