#include "platform/engine/physics/static_index.h"

#include "platform/engine/physics/world.h"

namespace eng::phys {

namespace {

// Boxes are filed a little larger than they are, so rounding never loses one at a cell edge.
constexpr float kPad = 0.05f;
// A box over more cells than this (the ground) is visited by every query instead.
constexpr int kBigCells = 64;

// Nearest t in [0, 1] where p + d t comes within r of c, from outside.
std::optional<float> sphereHit(glm::vec3 p, glm::vec3 d, glm::vec3 c, float r) {
    const glm::vec3 m = p - c;
    const float b = glm::dot(m, d);
    const float cc = glm::dot(m, m) - r * r;
    if (cc > 0.0f && b > 0.0f) return std::nullopt;
    const float a = glm::dot(d, d);
    const float disc = b * b - a * cc;
    if (disc < 0.0f || a <= 0.0f) return std::nullopt;
    const float t = (-b - std::sqrt(disc)) / a;
    if (t < 0.0f || t > 1.0f) return std::nullopt;
    return t;
}

// Nearest t in [0, 1] where p + d t comes within r of the segment along axis l at the other two
// coordinates of e, from l = lo to l = hi.
std::optional<float> edgeHit(glm::vec3 p, glm::vec3 d, int l, glm::vec3 e, float lo, float hi,
                             float r) {
    const int i = (l + 1) % 3;
    const int j = (l + 2) % 3;
    std::optional<float> best;
    const float oi = p[i] - e[i];
    const float oj = p[j] - e[j];
    const float a = d[i] * d[i] + d[j] * d[j];
    if (a > 1e-12f) {
        const float b = oi * d[i] + oj * d[j];
        const float cc = oi * oi + oj * oj - r * r;
        const float disc = b * b - a * cc;
        if (disc >= 0.0f) {
            const float t = (-b - std::sqrt(disc)) / a;
            const float at = p[l] + d[l] * t;
            if (t >= 0.0f && t <= 1.0f && at >= lo && at <= hi) best = t;
        }
    }
    glm::vec3 end = e;
    for (const float y : {lo, hi}) {
        end[l] = y;
        if (const auto t = sphereHit(p, d, end, r); t && (!best || *t < *best)) best = t;
    }
    return best;
}

}  // namespace

std::optional<BoxSweep> sweepCapsuleBox(glm::vec3 p, glm::vec3 d, float core, float r,
                                        glm::vec3 centre, glm::vec3 half) {
    // The capsule against the box is its core's centre against the box grown by the core
    // upwards and downwards, then rounded by the radius.
    const glm::vec3 h = half + glm::vec3(0.0f, core, 0.0f);
    const glm::vec3 lo = centre - h;
    const glm::vec3 hi = centre + h;
    const auto contact = [&](glm::vec3 at, glm::vec3 n, float t) {
        glm::vec3 q = glm::clamp(at, lo, hi);
        q.y = std::clamp(at.y, centre.y - half.y, centre.y + half.y);
        return BoxSweep{t, q, n};
    };

    const glm::vec3 near = glm::clamp(p, lo, hi);
    const glm::vec3 off = p - near;
    const float dist2 = glm::dot(off, off);
    if (dist2 < r * r) {
        // Already overlapping: out along the shallowest way.
        glm::vec3 n(0.0f);
        if (dist2 > 1e-12f) {
            n = off / std::sqrt(dist2);
        } else {
            int axis = 0;
            float least = std::numeric_limits<float>::infinity();
            for (int i = 0; i < 3; ++i)
                for (const float s : {-1.0f, 1.0f}) {
                    const float depth = h[i] - s * (p[i] - centre[i]);
                    if (depth < least) {
                        least = depth;
                        axis = i;
                        n = glm::vec3(0.0f);
                        n[axis] = s;
                    }
                }
        }
        if (glm::dot(n, d) >= 0.0f) return std::nullopt;
        return contact(p, n, 0.0f);
    }

    // Against the box grown by the radius on every side: a face hit is final.
    float enter = 0.0f;
    float leave = 1.0f;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        const float a = lo[i] - r;
        const float b = hi[i] + r;
        if (std::abs(d[i]) < 1e-12f) {
            if (p[i] < a || p[i] > b) return std::nullopt;
            continue;
        }
        float t1 = (a - p[i]) / d[i];
        float t2 = (b - p[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            axis = i;
        }
        leave = std::min(leave, t2);
        if (enter > leave) return std::nullopt;
    }
    const glm::vec3 at = p + d * enter;
    int outside = 0;
    int out[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        out[i] = at[i] < lo[i] ? -1 : at[i] > hi[i] ? 1 : 0;
        if (out[i] != 0 && i != axis) ++outside;
    }
    if (axis >= 0 && outside == 0) {
        glm::vec3 n(0.0f);
        n[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
        return contact(at, n, enter);
    }
    if (axis < 0 && outside == 1) {
        // Starts just touching a face.
        glm::vec3 n(0.0f);
        for (int i = 0; i < 3; ++i) n[i] = static_cast<float>(out[i]);
        if (glm::dot(n, d) >= 0.0f) return std::nullopt;
        return contact(at, n, 0.0f);
    }

    // Near an edge or a corner: the rounded part, the edges through that corner.
    if (axis >= 0 && out[axis] == 0) out[axis] = d[axis] > 0.0f ? -1 : 1;
    std::optional<float> best;
    for (int l = 0; l < 3; ++l) {
        const int i = (l + 1) % 3;
        const int j = (l + 2) % 3;
        if (out[i] == 0 || out[j] == 0) continue;
        glm::vec3 e(0.0f);
        e[i] = out[i] < 0 ? lo[i] : hi[i];
        e[j] = out[j] < 0 ? lo[j] : hi[j];
        if (const auto t = edgeHit(p, d, l, e, lo[l], hi[l], r); t && (!best || *t < *best))
            best = t;
    }
    if (!best) return std::nullopt;
    const glm::vec3 c = p + d * *best;
    const glm::vec3 toward = c - glm::clamp(c, lo, hi);
    const float len = glm::length(toward);
    if (len < 1e-9f) return std::nullopt;
    return contact(c, toward / len, *best);
}

// ---------------------------------------------------------------- the grid

bool StaticIndex::fresh(Entry& e) {
    if (e.stamp == stamp_) return false;
    e.stamp = stamp_;
    return true;
}

int StaticIndex::cellX(float x) const {
    return std::clamp(static_cast<int>(std::floor((x - lo_.x) / cell_)), 0, nx_ - 1);
}

int StaticIndex::cellZ(float z) const {
    return std::clamp(static_cast<int>(std::floor((z - lo_.y) / cell_)), 0, nz_ - 1);
}

void StaticIndex::clear() {
    nx_ = nz_ = 0;
    count_ = 0;
    start_.clear();
    items_.clear();
    big_.clear();
}

void StaticIndex::rebuild(const std::vector<Entry*>& boxes) {
    clear();
    count_ = boxes.size();
    if (boxes.empty()) return;
    const auto footprint = [](const Entry& e, glm::vec2& lo, glm::vec2& hi) {
        const glm::vec3 c = e.shape.position;
        const glm::vec3 h = e.boxHalf + kPad;
        lo = {c.x - h.x, c.z - h.z};
        hi = {c.x + h.x, c.z + h.z};
    };
    std::vector<Entry*> small;
    glm::vec2 lo(std::numeric_limits<float>::infinity());
    glm::vec2 hi(-std::numeric_limits<float>::infinity());
    for (Entry* e : boxes) {
        glm::vec2 a, b;
        footprint(*e, a, b);
        const float cells = std::ceil((b.x - a.x) / cell_) * std::ceil((b.y - a.y) / cell_);
        if (cells > static_cast<float>(kBigCells)) {
            big_.push_back(e);
            continue;
        }
        small.push_back(e);
        lo = glm::min(lo, a);
        hi = glm::max(hi, b);
    }
    if (small.empty()) return;
    lo_ = lo;
    nx_ = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / cell_)));
    nz_ = std::max(1, static_cast<int>(std::ceil((hi.y - lo.y) / cell_)));
    const std::size_t cells = static_cast<std::size_t>(nx_) * static_cast<std::size_t>(nz_);
    // Count, then fill: one flat array for every cell.
    std::vector<std::uint32_t> counts(cells + 1, 0);
    const auto each = [&](const Entry& e, auto&& f) {
        glm::vec2 a, b;
        footprint(e, a, b);
        for (int z = cellZ(a.y); z <= cellZ(b.y); ++z)
            for (int x = cellX(a.x); x <= cellX(b.x); ++x)
                f(static_cast<std::size_t>(z) * static_cast<std::size_t>(nx_) +
                  static_cast<std::size_t>(x));
    };
    for (const Entry* e : small) each(*e, [&](std::size_t c) { ++counts[c + 1]; });
    for (std::size_t c = 0; c < cells; ++c) counts[c + 1] += counts[c];
    start_ = counts;
    items_.resize(counts[cells]);
    for (Entry* e : small) each(*e, [&](std::size_t c) { items_[counts[c]++] = e; });
}

}  // namespace eng::phys
