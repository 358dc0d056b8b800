#include "platform/engine/physics/ray.h"

#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

namespace eng::phys {

namespace {

constexpr float kParallel = 1e-9f;

// Nearest t >= 0 where the ray meets the sphere from outside.
std::optional<float> sphere(glm::vec3 o, glm::vec3 d, glm::vec3 c, float r) {
    const glm::vec3 oc = o - c;
    const float cc = glm::dot(oc, oc) - r * r;
    if (cc <= 0.0f) return std::nullopt;  // inside
    const float b = glm::dot(oc, d);
    const float disc = b * b - cc;
    if (b >= 0.0f || disc < 0.0f) return std::nullopt;
    return -b - std::sqrt(disc);
}

std::optional<ShapeHit> box(glm::vec3 o, glm::vec3 d, glm::vec3 h) {
    float near = -std::numeric_limits<float>::infinity();
    float far = std::numeric_limits<float>::infinity();
    int axis = -1;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(o[i]) > h[i]) inside = false;
        if (std::abs(d[i]) < kParallel) {
            if (std::abs(o[i]) > h[i]) return std::nullopt;
            continue;
        }
        float t1 = (-h[i] - o[i]) / d[i];
        float t2 = (h[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > near) {
            near = t1;
            axis = i;
        }
        far = std::min(far, t2);
        if (near > far) return std::nullopt;
    }
    if (inside || axis < 0 || near < 0.0f) return std::nullopt;
    glm::vec3 n(0.0f);
    n[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
    return ShapeHit{near, n};
}

std::optional<ShapeHit> capsule(glm::vec3 o, glm::vec3 d, float r, float k) {
    // Inside: closer to the core segment than the radius.
    const float y = std::clamp(o.y, -k, k);
    if (glm::length(o - glm::vec3(0.0f, y, 0.0f)) <= r) return std::nullopt;
    std::optional<ShapeHit> best;
    const float a = d.x * d.x + d.z * d.z;
    if (a > kParallel) {
        const float b = o.x * d.x + o.z * d.z;
        const float c = o.x * o.x + o.z * o.z - r * r;
        const float disc = b * b - a * c;
        if (disc >= 0.0f) {
            const float t = (-b - std::sqrt(disc)) / a;
            const float hy = o.y + d.y * t;
            if (t >= 0.0f && std::abs(hy) <= k) {
                const glm::vec3 p = o + d * t;
                best = ShapeHit{t, glm::normalize(glm::vec3(p.x, 0.0f, p.z))};
            }
        }
    }
    for (const float cy : {-k, k}) {
        const glm::vec3 c(0.0f, cy, 0.0f);
        if (const auto t = sphere(o, d, c, r); t && (!best || *t < best->distance))
            best = ShapeHit{*t, glm::normalize(o + d * *t - c)};
    }
    return best;
}

}  // namespace

std::optional<ShapeHit> intersect(const WorldShape& s, glm::vec3 origin, glm::vec3 dir,
                                  float maxDistance) {
    std::optional<ShapeHit> hit;
    if (s.kind == ShapeKind::Sphere) {
        if (const auto t = sphere(origin, dir, s.position, s.radius))
            hit = ShapeHit{*t, glm::normalize(origin + dir * *t - s.position)};
    } else {
        const glm::quat inv = glm::conjugate(s.rotation);
        const glm::vec3 o = inv * (origin - s.position);
        const glm::vec3 d = inv * dir;
        hit = s.kind == ShapeKind::Box ? box(o, d, s.halfExtents)
                                       : capsule(o, d, s.radius, s.halfHeight - s.radius);
        if (hit) hit->normal = s.rotation * hit->normal;
    }
    if (hit && hit->distance > maxDistance) return std::nullopt;
    return hit;
}

}  // namespace eng::phys
