/*
 * Finds the nearest point where a ray meets one posed shape, giving its distance and the surface's
 * unit normal, or nothing. intersect is the way in: it moves the ray into the shape's own space,
 * picks the test for the shape's kind, turns the normal back and applies maxDistance. The tests
 * are free functions with no shared state, and they rely on a unit direction, so that ray
 * parameters are distances and rotation leaves them unchanged. A height field is walked cell by
 * cell, with two triangles tested in each.
 */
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
    // As d is a unit vector, the quadratic's leading factor is 1 and drops out. From 5 in front of
    // a sphere of radius 1: cc = 24, b = -5, disc = 1, so t = 5 - 1 = 4.
    const float disc = b * b - cc;
    // From outside, b >= 0 means the ray is not closing on the centre, so both roots would lie
    // behind the origin.
    if (b >= 0.0f || disc < 0.0f) return std::nullopt;
    return -b - std::sqrt(disc);
}

// Slab test in the box's own space, centred on the origin with half extents h. The ray is in the
// box only while it is between both faces on every axis, so it enters at the latest entry and
// leaves at the earliest exit.
std::optional<ShapeHit> box(glm::vec3 o, glm::vec3 d, glm::vec3 h) {
    float near = -std::numeric_limits<float>::infinity();
    float far = std::numeric_limits<float>::infinity();
    int axis = -1;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(o[i]) > h[i]) inside = false;
        if (std::abs(d[i]) < kParallel) {
            // A parallel ray never crosses this pair of faces, so it has to lie between them
            // already.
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

// The core segment runs along y from -k to k, and k must not be negative. The surface is a
// cylinder side between two end spheres, so the nearest hit among the three is the answer.
std::optional<ShapeHit> capsule(glm::vec3 o, glm::vec3 d, float r, float k) {
    // Inside: closer to the core segment than the radius.
    const float y = std::clamp(o.y, -k, k);
    if (glm::length(o - glm::vec3(0.0f, y, 0.0f)) <= r) return std::nullopt;
    std::optional<ShapeHit> best;
    // Only the part of d across the axis matters for the side, so a can be below 1 and stays in
    // the quadratic. A ray along the axis can meet only the end spheres.
    const float a = d.x * d.x + d.z * d.z;
    if (a > kParallel) {
        const float b = o.x * d.x + o.z * d.z;
        const float c = o.x * o.x + o.z * o.z - r * r;
        const float disc = b * b - a * c;
        if (disc >= 0.0f) {
            const float t = (-b - std::sqrt(disc)) / a;
            const float hy = o.y + d.y * t;
            // Beyond k the endless cylinder is no longer the capsule's surface; the end spheres
            // answer there.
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

// One-sided: only a ray coming down onto the triangle's upper face meets it.
std::optional<ShapeHit> triangle(glm::vec3 o, glm::vec3 d, glm::vec3 a, glm::vec3 b,
                                 glm::vec3 c) {
    const glm::vec3 e1 = b - a;
    const glm::vec3 e2 = c - a;
    const glm::vec3 n = glm::cross(e1, e2);
    if (glm::dot(n, d) >= 0.0f) return std::nullopt;
    const glm::vec3 p = glm::cross(d, e2);
    const float det = glm::dot(e1, p);
    if (std::abs(det) < kParallel) return std::nullopt;
    const glm::vec3 s = o - a;
    // u and v are the weights of b and c at the hit, and 1 - u - v is that of a; a negative one
    // puts the hit outside the triangle.
    const float u = glm::dot(s, p) / det;
    if (u < 0.0f || u > 1.0f) return std::nullopt;
    const glm::vec3 q = glm::cross(s, e1);
    const float v = glm::dot(d, q) / det;
    if (v < 0.0f || u + v > 1.0f) return std::nullopt;
    const float t = glm::dot(e2, q) / det;
    if (t < 0.0f) return std::nullopt;
    return ShapeHit{t, glm::normalize(n)};
}

// o and d in grid space: the cells under the ray in the order it crosses them, so the first
// cell with a hit holds the nearest.
std::optional<ShapeHit> heightField(const HeightGrid& g, float lowest, float highest, glm::vec3 o,
                                    glm::vec3 d, float maxDistance) {
    const glm::vec2 size = g.extent();
    // The margin gives a perfectly flat field some thickness for the clipping below.
    const glm::vec3 lo(0.0f, lowest - 1e-3f, 0.0f);
    const glm::vec3 hi(size.x, highest + 1e-3f, size.y);
    float t0 = 0.0f;
    float t1 = maxDistance;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < kParallel) {
            if (o[i] < lo[i] || o[i] > hi[i]) return std::nullopt;
            continue;
        }
        float a = (lo[i] - o[i]) / d[i];
        float b = (hi[i] - o[i]) / d[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return std::nullopt;
    }
    const float c = g.cellSize;
    const glm::vec3 start = o + d * t0;
    // Columns of samples bound one cell fewer, so the last cell is columns - 2. The clamp keeps a
    // start on the far border in that cell.
    int i = std::clamp(static_cast<int>(std::floor(start.x / c)), 0, g.columns - 2);
    int j = std::clamp(static_cast<int>(std::floor(start.z / c)), 0, g.rows - 2);
    const float inf = std::numeric_limits<float>::infinity();
    const int stepI = d.x > 0.0f ? 1 : -1;
    const int stepJ = d.z > 0.0f ? 1 : -1;
    const float deltaI = std::abs(d.x) < kParallel ? inf : c / std::abs(d.x);
    const float deltaJ = std::abs(d.z) < kParallel ? inf : c / std::abs(d.z);
    // Distances to the next cell border are measured from o, not from start. With c = 2, o.x = 1,
    // d.x = 0.5 and i = 0, nextI = (2 - 1) / 0.5 = 2, and later borders follow every deltaI = 4.
    float nextI = std::abs(d.x) < kParallel ? inf
                                            : (static_cast<float>(i + (d.x > 0.0f)) * c - o.x) / d.x;
    float nextJ = std::abs(d.z) < kParallel ? inf
                                            : (static_cast<float>(j + (d.z > 0.0f)) * c - o.z) / d.z;
    const auto point = [&](int x, int z) {
        return glm::vec3(static_cast<float>(x) * c, g.at(x, z), static_cast<float>(z) * c);
    };
    while (i >= 0 && j >= 0 && i < g.columns - 1 && j < g.rows - 1) {
        std::optional<ShapeHit> best =
            triangle(o, d, point(i, j), point(i, j + 1), point(i + 1, j));
        if (const auto h = triangle(o, d, point(i + 1, j), point(i, j + 1), point(i + 1, j + 1));
            h && (!best || h->distance < best->distance))
            best = h;
        // Later cells lie further along the ray, so a hit past maxDistance ends the search as
        // well.
        if (best) return best->distance <= maxDistance ? best : std::nullopt;
        if (nextI < nextJ) {
            if (nextI > t1) break;
            i += stepI;
            nextI += deltaI;
        } else {
            if (nextJ > t1) break;
            j += stepJ;
            nextJ += deltaJ;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<ShapeHit> intersect(const WorldShape& s, glm::vec3 origin, glm::vec3 dir,
                                  float maxDistance) {
    std::optional<ShapeHit> hit;
    if (s.kind == ShapeKind::HeightField) {
        // The grid's origin is the low corner in x and z. Taking off gridLowest in y maps the
        // bottom of the shape's extents to the lowest sample, so heights keep their own values.
        // Only position is undone; a height field's rotation is not used.
        const glm::vec3 first = s.position - s.halfExtents - glm::vec3(0.0f, s.gridLowest, 0.0f);
        return heightField(*s.grid, s.gridLowest, s.gridHighest, origin - first, dir, maxDistance);
    }
    if (s.kind == ShapeKind::Sphere) {
        if (const auto t = sphere(origin, dir, s.position, s.radius))
            hit = ShapeHit{*t, glm::normalize(origin + dir * *t - s.position)};
    } else {
        // The conjugate is the inverse only for a unit quaternion.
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
