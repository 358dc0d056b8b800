/*
 * Stores cover points with at most one holder each, addressed by the index add() returns. Indexes
 * hold until the list is cleared, since points are never removed singly.
 */
#include "platform/kits/soldier/cover_points.h"

namespace kit {

namespace {
// The threat must stand within about 70 degrees of the way the point faces.
constexpr float kFacingCosine = 0.35f;
}  // namespace

int CoverPoints::add(glm::vec3 position, glm::vec3 facing) {
    facing.y = 0.0f;
    const float length = glm::length(facing);
    // Negated so that a NaN length is refused as well as a near-zero one.
    if (!(length > 1e-4f)) return -1;
    points_.push_back({{position, facing / length}, {}});
    return static_cast<int>(points_.size()) - 1;
}

bool CoverPoints::free(int index) const {
    return !points_.at(static_cast<std::size_t>(index)).holder;
}

eng::GameObject* CoverPoints::holder(int index) const {
    return points_.at(static_cast<std::size_t>(index)).holder.get();
}

bool CoverPoints::claim(int index, eng::GameObject& by) {
    Slot& s = points_.at(static_cast<std::size_t>(index));
    // Claiming a point again by its own holder succeeds.
    if (s.holder && s.holder.get() != &by) return false;
    s.holder = eng::Ref<eng::GameObject>(by);
    return true;
}

void CoverPoints::release(int index, const eng::GameObject& by) {
    // Unlike the at() lookups, which throw, a stale or negative index is ignored here.
    if (index < 0 || static_cast<std::size_t>(index) >= points_.size()) return;
    Slot& s = points_[static_cast<std::size_t>(index)];
    if (s.holder.get() == &by) s.holder.reset();
}

bool CoverPoints::facesTowards(int index, glm::vec3 threat) const {
    const CoverPoint& p = at(index);
    glm::vec3 to = threat - p.position;
    to.y = 0.0f;
    const float length = glm::length(to);
    // Both vectors are flat and unit length: a threat 60 degrees off gives 0.5 and passes, 80
    // degrees gives about 0.17 and fails.
    return length > 1e-4f && glm::dot(to / length, p.facing) >= kFacingCosine;
}

}  // namespace kit
