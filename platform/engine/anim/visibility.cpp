#include "platform/engine/anim/visibility.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/anim/camera.h"
#include "platform/engine/anim/renderer.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace eng {

namespace {

template <class T>
void eraseOne(std::vector<T*>& list, T* item) {
    const auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    // Order does not matter for renderers; cameras are chosen by creation order, not place.
    *it = list.back();
    list.pop_back();
}

// The main camera's view reduced to what a sphere test needs, worked out once a frame.
struct View {
    glm::vec3 position;
    glm::quat toLocal;
    float near;
    float far;
    float tanX;
    float tanY;
    float secX;  // 1 / cos of the half angles: a side plane's distance per unit of x (or y)
    float secY;

    explicit View(const Camera& c) {
        position = c.transform().position();
        toLocal = glm::inverse(c.transform().rotation());
        near = c.nearClip();
        far = c.farClip();
        tanY = std::tan(glm::radians(c.fieldOfView()) * 0.5f);
        tanX = tanY * c.aspect();
        secX = std::sqrt(1.0f + tanX * tanX);
        secY = std::sqrt(1.0f + tanY * tanY);
    }

    bool sees(glm::vec3 centre, float radius) const {
        const glm::vec3 p = toLocal * (centre - position);
        if (p.z + radius < near || p.z - radius > far) return false;
        // Each side plane passes through the eye; the sphere is out when wholly beyond one.
        if (std::abs(p.x) - p.z * tanX > radius * secX) return false;
        if (std::abs(p.y) - p.z * tanY > radius * secY) return false;
        return true;
    }
};

}  // namespace

void Visibility::add(Renderer& r) { renderers_.push_back(&r); }
void Visibility::remove(Renderer& r) { eraseOne(renderers_, &r); }
void Visibility::add(Camera& c) { cameras_.push_back(&c); }
void Visibility::remove(Camera& c) { eraseOne(cameras_, &c); }

Camera* Visibility::mainCamera() const {
    Camera* best = nullptr;
    for (Camera* c : cameras_) {
        if (c->destroyed() || !c->isActiveAndEnabled() || c->gameObject().tag() != "MainCamera")
            continue;
        if (!best || c->creationOrder() < best->creationOrder()) best = c;
    }
    return best;
}

void Visibility::afterLateUpdate() {
    const Camera* camera = mainCamera();
    if (!camera || renderers_.empty()) return;
    const View view(*camera);
    // A hook may make or destroy renderers: walk by index, and what joins waits a frame.
    const std::size_t n = renderers_.size();
    for (std::size_t i = 0; i < n && i < renderers_.size(); ++i) {
        Renderer& r = *renderers_[i];
        if (r.destroyed() || r.visibilitySetByHand()) continue;
        bool seen = false;
        if (r.isActiveAndEnabled()) {
            glm::vec3 centre;
            float radius;
            r.worldBounds(centre, radius);
            seen = view.sees(centre, radius);
        }
        r.decideVisible(seen);
    }
}

}  // namespace eng
