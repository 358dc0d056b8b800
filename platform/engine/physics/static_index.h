#pragma once
// The map's still, axis-aligned solid boxes in a grid over the ground plane: rays and the
// controller's sweeps meet them without walking Bullet's broadphase, which costs more than the
// tests themselves on a map of a few hundred boxes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace eng::phys {

struct Entry;

// Exact sweep of an upright capsule (core half-length core, radius r; a sphere has core 0)
// from p by d against an axis-aligned box, as a fraction of d in [0, 1]. A capsule that
// starts overlapping the box meets it at 0 when it moves further in, not at all otherwise.
struct BoxSweep {
    float fraction = 0.0f;
    glm::vec3 point{0.0f};   // on the box
    glm::vec3 normal{0.0f};  // out of the box, unit
};
std::optional<BoxSweep> sweepCapsuleBox(glm::vec3 p, glm::vec3 d, float core, float r,
                                        glm::vec3 centre, glm::vec3 half);

class StaticIndex {
public:
    // Boxes are taken from each entry's shape; the entries must outlive the next rebuild.
    void rebuild(const std::vector<Entry*>& boxes);
    void clear();
    bool empty() const { return count_ == 0; }

    // Calls visit(entry) for boxes in the cells the ray passes, nearest cells first, and stops
    // once the limit visit returns is no further than the cell being left. Each box once.
    template <class Visit>
    void walkRay(glm::vec3 origin, glm::vec3 dir, float length, float limit, Visit&& visit);
    // Calls visit(entry) once for every box whose cells meet the box lo..hi.
    template <class Visit>
    void walkBox(glm::vec3 lo, glm::vec3 hi, Visit&& visit);

private:
    bool fresh(Entry& e);
    int cellX(float x) const;
    int cellZ(float z) const;

    float cell_ = 8.0f;
    glm::vec2 lo_{0.0f};
    int nx_ = 0;
    int nz_ = 0;
    std::size_t count_ = 0;
    std::vector<std::uint32_t> start_;  // per cell, into items_; one past the last cell at the end
    std::vector<Entry*> items_;
    std::vector<Entry*> big_;           // too large for cells (the ground): always visited
    std::uint32_t stamp_ = 0;
};

template <class Visit>
void StaticIndex::walkRay(glm::vec3 origin, glm::vec3 dir, float length, float limit,
                          Visit&& visit) {
    if (count_ == 0) return;
    ++stamp_;
    for (Entry* e : big_) limit = visit(e);
    if (nx_ == 0) return;
    // The part of the ray over the grid.
    float t0 = 0.0f;
    float t1 = std::min(length, limit);
    const float o[2] = {origin.x, origin.z};
    const float v[2] = {dir.x, dir.z};
    const float lo[2] = {lo_.x, lo_.y};
    const float hi[2] = {lo_.x + cell_ * static_cast<float>(nx_),
                         lo_.y + cell_ * static_cast<float>(nz_)};
    for (int i = 0; i < 2; ++i) {
        if (v[i] == 0.0f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return;
            continue;
        }
        float a = (lo[i] - o[i]) / v[i];
        float b = (hi[i] - o[i]) / v[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    if (t0 > t1) return;
    const glm::vec3 at = origin + dir * t0;
    int cx = cellX(at.x);
    int cz = cellZ(at.z);
    const int sx = dir.x > 0.0f ? 1 : -1;
    const int sz = dir.z > 0.0f ? 1 : -1;
    const auto edge = [&](int c, int s, float base) {
        return base + cell_ * static_cast<float>(c + (s > 0 ? 1 : 0));
    };
    const float inf = std::numeric_limits<float>::infinity();
    float nextX = dir.x != 0.0f ? (edge(cx, sx, lo_.x) - origin.x) / dir.x : inf;
    float nextZ = dir.z != 0.0f ? (edge(cz, sz, lo_.y) - origin.z) / dir.z : inf;
    const float stepX = dir.x != 0.0f ? cell_ / std::abs(dir.x) : inf;
    const float stepZ = dir.z != 0.0f ? cell_ / std::abs(dir.z) : inf;
    for (;;) {
        const std::size_t c = static_cast<std::size_t>(cz) * static_cast<std::size_t>(nx_) +
                              static_cast<std::size_t>(cx);
        for (std::uint32_t i = start_[c]; i < start_[c + 1]; ++i)
            if (fresh(*items_[i])) limit = visit(items_[i]);
        const float leave = std::min(nextX, nextZ);
        if (leave >= std::min(t1, limit)) return;
        if (nextX < nextZ) {
            cx += sx;
            nextX += stepX;
        } else {
            cz += sz;
            nextZ += stepZ;
        }
        if (cx < 0 || cz < 0 || cx >= nx_ || cz >= nz_) return;
    }
}

template <class Visit>
void StaticIndex::walkBox(glm::vec3 lo, glm::vec3 hi, Visit&& visit) {
    if (count_ == 0) return;
    ++stamp_;
    for (Entry* e : big_) visit(e);
    if (nx_ == 0) return;
    const float gx = lo_.x + cell_ * static_cast<float>(nx_);
    const float gz = lo_.y + cell_ * static_cast<float>(nz_);
    if (hi.x < lo_.x || hi.z < lo_.y || lo.x > gx || lo.z > gz) return;
    const int x0 = cellX(lo.x), x1 = cellX(hi.x), z0 = cellZ(lo.z), z1 = cellZ(hi.z);
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            const std::size_t c = static_cast<std::size_t>(z) * static_cast<std::size_t>(nx_) +
                                  static_cast<std::size_t>(x);
            for (std::uint32_t i = start_[c]; i < start_[c + 1]; ++i)
                if (fresh(*items_[i])) visit(items_[i]);
        }
}

}  // namespace eng::phys
