/*
 * Keeps a tree of local poses and works out world poses on demand. Setters store a local value and
 * call moved, which marks the node and its descendants dirty; a read then refreshes the ancestors
 * it depends on before the node itself. World position, rotation and scale share one flag and the
 * matrix has a second. Children whose owner is destroyed can still be in children_, so lookups and
 * counts skip them.
 */
#include "platform/engine/transform.h"

#include <algorithm>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/engine.h"

namespace eng {

std::vector<Transform*> Transform::children() const {
    std::vector<Transform*> out;
    out.reserve(children_.size());
    for (Transform* c : children_)
        if (!c->owner_.destroyed()) out.push_back(c);
    return out;
}

int Transform::childCount() const {
    return static_cast<int>(std::count_if(children_.begin(), children_.end(),
                                          [](Transform* c) { return !c->owner_.destroyed(); }));
}

Transform* Transform::child(int index) const {
    for (Transform* c : children_)
        if (!c->owner_.destroyed() && index-- == 0) return c;
    return nullptr;
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    int i = 0;
    for (Transform* c : parent_->children_) {
        // Tested before the destroyed check, so a destroyed transform still gets the place it
        // would have among the living.
        if (c == this) return i;
        if (!c->owner_.destroyed()) ++i;
    }
    return 0;
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    std::erase(list, this);
    // The erase comes first, so the index is the final place in the list: with four children the
    // highest is 3.
    const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
}

// Any index past the end is clamped to it.
void Transform::setAsLastSibling() { setSiblingIndex(1 << 30); }
void Transform::setAsFirstSibling() { setSiblingIndex(0); }

// An empty path returns this transform. Each step takes the first living child of that name and
// never goes back, so with two children named a, "a/b" looks only under the first.
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (!c->owner_.destroyed() && c->owner_.name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Transform*>(at);
}

// A transform counts as its own child here; setParent relies on that to refuse becoming its own
// parent as well as closing a loop.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::detach() {
    if (parent_) {
        parent_->contentChanged();
        std::erase(parent_->children_, this);
    }
    parent_ = nullptr;
    moved();
}

void Transform::contentChanged() {
    // Ancestors count too, so a change anywhere below shows in one number at the top.
    for (Transform* t = this; t; t = t->parent_) ++t->contentChanges_;
}

void Transform::moved() {
    ++changes_;
    if (watcher_) watcher_->watchedChanged(*this);
    // A dirty node has only dirty descendants, because refresh cleans the parent before the child,
    // so the walk can stop. The counter and the watcher come before this test and so see every
    // change made to the node itself.
    if (dirty_) return;
    dirty_ = true;
    for (Transform* c : children_) c->moved();
}

void Transform::refresh() const {
    if (!dirty_) return;
    if (parent_) {
        parent_->refreshMatrix();
        // The parent's matrix carries its scale and rotation into the offset: a parent at x 10
        // with scale 2 puts a child at local x 3 at world x 16.
        position_ = glm::vec3(parent_->world_ * glm::vec4(localPosition_, 1.0f));
        rotation_ = parent_->rotation_ * localRotation_;
        // Multiplied axis by axis, so skew from a rotated child under an uneven scale is not
        // represented; the matrix does hold it.
        scale_ = parent_->scale_ * localScale_;
    } else {
        position_ = localPosition_;
        rotation_ = localRotation_;
        scale_ = localScale_;
    }
    dirty_ = false;
    // Raised here rather than in moved, so refreshMatrix must call refresh before it looks at this
    // flag.
    matrixDirty_ = true;
}

// The matrix only when asked for: most transforms are leaves whose position is all anyone reads.
void Transform::refreshMatrix() const {
    refresh();
    if (!matrixDirty_) return;
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                            glm::mat4_cast(localRotation_) *
                            glm::scale(glm::mat4(1.0f), localScale_);
    if (parent_) {
        parent_->refreshMatrix();
        world_ = parent_->world_ * local;
    } else {
        world_ = local;
    }
    matrixDirty_ = false;
}

namespace {

// Bit for bit, so a set of -0 over 0 still counts as a change.
template <class T>
bool same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

void Transform::setLocalPosition(glm::vec3 p) {
    if (same(p, localPosition_)) return;
    localPosition_ = p;
    moved();
}

void Transform::setLocalRotation(glm::quat r) {
    // Normalized before the comparison, since the stored value is normalized as well.
    r = glm::normalize(r);
    if (same(r, localRotation_)) return;
    localRotation_ = r;
    moved();
}

void Transform::setLocalScale(glm::vec3 s) {
    if (same(s, localScale_)) return;
    localScale_ = s;
    moved();
}

void Transform::setParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_ || (parent && parent->isChildOf(*this))) return;
    // Activity and world pose depend on the old parent, so they are read before detach.
    const bool wasActive = owner_.activeInHierarchy();
    const glm::vec3 p = position();
    const glm::quat r = rotation();
    detach();
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        parent_->contentChanged();
    }
    moved();
    // Only position and rotation are kept; the local scale stays and its world effect follows the
    // new parent. Without keepWorldPose the local pose stands and the object moves with its new
    // parent.
    if (keepWorldPose) setPositionAndRotation(p, r);
    const bool nowActive = owner_.activeInHierarchy();
    // The engine is told only when the move flips the state, as when an active object goes under
    // an inactive parent.
    if (wasActive != nowActive) {
        if (nowActive)
            owner_.engine().activate(owner_);
        else
            owner_.engine().deactivate(owner_);
    }
}

glm::mat4 Transform::localToWorld() const {
    refreshMatrix();
    return world_;
}

glm::vec3 Transform::position() const {
    // A root's world pose is its local one, so it is read directly even while dirty_ is set.
    if (!parent_) return localPosition_;
    refresh();
    return position_;
}

glm::quat Transform::rotation() const {
    if (!parent_) return localRotation_;
    refresh();
    return rotation_;
}

glm::vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    refresh();
    return scale_;
}

void Transform::setPosition(glm::vec3 p) {
    if (!parent_) {
        setLocalPosition(p);
        return;
    }
    // Pools and folders sit untransformed at the origin: there the inverse is the identity, and
    // a 4x4 inverse for each of their many children's moves was a mission's 3%.
    const glm::mat4& parentWorld = parent_->localToWorld();
    setLocalPosition(parentWorld == glm::mat4(1.0f) ? p : glm::vec3(glm::inverse(parentWorld) * glm::vec4(p, 1.0f)));
}

void Transform::setRotation(glm::quat r) {
    // World rotation is parent times local, so the parent is undone from the left: about one axis,
    // a parent at 90 degrees and a target of 120 leave 30.
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * r : r);
}

void Transform::setPositionAndRotation(glm::vec3 p, glm::quat r) {
    // Both steps depend on the parent alone, so setting the rotation second does not disturb the
    // position.
    setPosition(p);
    setRotation(r);
}

glm::vec3 Transform::transformPoint(glm::vec3 local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(glm::vec3 world) const {
    // Needs an invertible matrix, so no axis here or above may have zero scale.
    return glm::vec3(glm::inverse(localToWorld()) * glm::vec4(world, 1.0f));
}

}  // namespace eng
