/*
 * Turns collider settings and transforms into the world-space shapes that physics works with.
 * Enabling a collider registers it with the Physics service and disabling removes it; in between,
 * setters go through changed to wake the entry and tell the service. Each kind describes itself in
 * localShape, and worldShape adds centre, scale and rotation, which bounds then builds on. Height
 * fields hold a shared, constant grid that is replaced as a whole.
 */
#include "platform/engine/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/engine/engine.h"
#include "platform/engine/physics/world.h"

namespace eng {

Collider::~Collider() {
    // Only a collider that is still registered has to be taken out here.
    if (entry_ && physics_) physics_->remove(*this);
}

void Collider::onEnable() {
    physics_ = &engine().service<Physics>();
    physics_->add(*this);
}

void Collider::onDisable() {
    if (entry_) physics_->remove(*this);
}

void Collider::changed() {
    // Counts even while the collider is not registered; the world is told only when it is.
    ++shapeChanges_;
    if (entry_) {
        physics_->world_->wake(*entry_);
        physics_->touch();
    }
}

void Collider::setTrigger(bool trigger) {
    trigger_ = trigger;
    changed();
}

void Collider::setCenter(glm::vec3 center) {
    center_ = center;
    changed();
}

Rigidbody* Collider::attachedRigidbody() const {
    if (upright()) return nullptr;  // controllers move on their own
    // A bound entry already knows its body, which saves the climb. While a rebind is due, the
    // hierarchy is searched instead.
    if (entry_ && entry_->bound && !entry_->rebind)
        return entry_->body ? entry_->body->rb : nullptr;
    // Starts at the collider's own object and climbs, so the nearest enabled body wins and
    // disabled ones are passed over.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled())
                return rb;
    return nullptr;
}

WorldShape Collider::worldShape() const {
    WorldShape s = localShape();
    const glm::vec3 local = s.position;
    const Transform& t = transform();
    const glm::vec3 lossy = t.lossyScale();
    const glm::vec3 scale = glm::abs(lossy);
    const glm::quat rot = t.rotation();
    // The centre uses the signed scale, so mirroring moves it to the other side: centre x 1 at
    // scale -2 lands at -2. Sizes use the absolute scale.
    s.position = t.position() + rot * (center_ * lossy);
    s.rotation = upright() ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : rot;
    switch (s.kind) {
        case ShapeKind::Box:
            s.halfExtents = glm::abs(s.halfExtents) * scale;
            break;
        case ShapeKind::Sphere:
            // The largest axis decides, so the shape stays a sphere: radius 0.5 at scale (1, 2, 1)
            // becomes 1.
            s.radius = std::abs(s.radius) * std::max({scale.x, scale.y, scale.z});
            break;
        case ShapeKind::Capsule:
            s.radius = std::abs(s.radius) * std::max(scale.x, scale.z);
            // Half height includes the caps, so it may not fall below the radius. Height 1 and
            // radius 0.5 at scale (2, 1, 1) give radius 1 and a half height raised from 0.5 to 1.
            s.halfHeight = std::max(std::abs(s.halfHeight) * scale.y, s.radius);
            break;
        case ShapeKind::HeightField:
            // localShape put the box's centre relative to the first point; terrain is unscaled.
            s.position = t.position() + center_ * lossy + local;
            break;
    }
    return s;
}

Bounds Collider::bounds() const {
    const WorldShape s = worldShape();
    glm::vec3 ext(s.radius);
    if (s.kind == ShapeKind::Box || s.kind == ShapeKind::HeightField) {
        const glm::mat3 r = glm::mat3_cast(s.rotation);
        // Each world axis adds up the absolute share of all three box axes. Half extents (2, 1, 1)
        // turned 90 degrees about y become (1, 1, 2).
        for (int i = 0; i < 3; ++i)
            ext[i] = std::abs(r[0][i]) * s.halfExtents.x + std::abs(r[1][i]) * s.halfExtents.y +
                     std::abs(r[2][i]) * s.halfExtents.z;
    } else if (s.kind == ShapeKind::Capsule) {
        // From the centre to a cap's centre; the radius around it is added on every axis.
        const glm::vec3 axis = s.rotation * glm::vec3(0.0f, s.halfHeight - s.radius, 0.0f);
        ext = glm::abs(axis) + glm::vec3(s.radius);
    }
    return {s.position - ext, s.position + ext};
}

void BoxCollider::setSize(glm::vec3 size) {
    size_ = size;
    changed();
}

WorldShape BoxCollider::localShape() const {
    WorldShape s;
    s.kind = ShapeKind::Box;
    s.halfExtents = size_ * 0.5f;
    return s;
}

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    changed();
}

WorldShape SphereCollider::localShape() const {
    WorldShape s;
    s.kind = ShapeKind::Sphere;
    s.radius = radius_;
    return s;
}

void CapsuleCollider::setRadius(float radius) {
    radius_ = radius;
    changed();
}

void CapsuleCollider::setHeight(float height) {
    height_ = height;
    changed();
}

WorldShape CapsuleCollider::localShape() const {
    WorldShape s;
    s.kind = ShapeKind::Capsule;
    s.radius = radius_;
    s.halfHeight = height_ * 0.5f;
    return s;
}

bool HeightGrid::valid() const {
    // heightAt reads a point's neighbours in both directions, hence two columns and two rows. The
    // negated test also refuses a NaN cell size.
    if (columns < 2 || rows < 2 || !(cellSize > 0.0f) || !std::isfinite(cellSize)) return false;
    if (heights.size() != static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows))
        return false;
    return std::all_of(heights.begin(), heights.end(), [](float h) { return std::isfinite(h); });
}

// Needs at least one height, so setGrid calls these only after valid has passed.
float HeightGrid::lowest() const { return *std::min_element(heights.begin(), heights.end()); }
float HeightGrid::highest() const { return *std::max_element(heights.begin(), heights.end()); }

float HeightGrid::heightAt(float x, float z) const {
    // Points off the grid take the height of its nearest edge.
    const float gx = std::clamp(x / cellSize, 0.0f, static_cast<float>(columns - 1));
    const float gz = std::clamp(z / cellSize, 0.0f, static_cast<float>(rows - 1));
    // The last column belongs to the cell before it: with 3 columns and cell size 1, x = 2 gives i
    // = 1 and u = 1, so i + 1 stays in range.
    const int i = std::min(static_cast<int>(gx), columns - 2);
    const int j = std::min(static_cast<int>(gz), rows - 2);
    const float u = gx - static_cast<float>(i);
    const float v = gz - static_cast<float>(j);
    // Each cell is two flat triangles split between (i + 1, j) and (i, j + 1). With heights 0 at
    // (i, j), 1 at (i + 1, j) and 2 at (i, j + 1), u = v = 0.25 gives 0.25 + 0.5 = 0.75.
    if (u + v <= 1.0f)
        return at(i, j) + u * (at(i + 1, j) - at(i, j)) + v * (at(i, j + 1) - at(i, j));
    return at(i + 1, j + 1) + (1.0f - u) * (at(i, j + 1) - at(i + 1, j + 1)) +
           (1.0f - v) * (at(i + 1, j) - at(i + 1, j + 1));
}

HeightFieldCollider::HeightFieldCollider(HeightGrid grid, glm::vec3 center) : Collider(center) {
    setGrid(std::move(grid));
}

void HeightFieldCollider::setGrid(HeightGrid grid) {
    // Thrown before anything is changed, so the previous grid stays in use.
    if (!grid.valid())
        throw std::invalid_argument("height field: needs 2x2 or more finite heights and a cell size");
    // A fresh grid each time: Bullet's shape reads the heights in place, so the old ones live
    // on until that shape is rebuilt.
    grid_ = std::make_shared<const HeightGrid>(std::move(grid));
    lowest_ = grid_->lowest();
    highest_ = grid_->highest();
    changed();
}

std::optional<float> HeightFieldCollider::heightAt(float x, float z) const {
    // World position of the grid's first point. The transform's rotation plays no part here.
    const glm::vec3 first = transform().position() + center() * transform().lossyScale();
    const glm::vec2 p(x - first.x, z - first.z);
    const glm::vec2 size = grid_->extent();
    // Off the field there is no answer, where the grid's own heightAt would clamp to the edge.
    if (p.x < 0.0f || p.y < 0.0f || p.x > size.x || p.y > size.y) return std::nullopt;
    return first.y + grid_->heightAt(p.x, p.y);
}

WorldShape HeightFieldCollider::localShape() const {
    WorldShape s;
    s.kind = ShapeKind::HeightField;
    s.grid = grid_;
    s.gridLowest = lowest_;
    s.gridHighest = highest_;
    const float lo = lowest_;
    const float hi = highest_;
    const glm::vec2 size = grid_->extent();
    s.halfExtents = glm::vec3(size.x, hi - lo, size.y) * 0.5f;
    // The box's centre measured from the first grid point: heights from 2 to 6 give a centre at y
    // = 4 and a half extent of 2. worldShape adds this to the transform.
    s.position = glm::vec3(size.x * 0.5f, (lo + hi) * 0.5f, size.y * 0.5f);
    return s;
}

}  // namespace eng
