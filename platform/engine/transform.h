#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <cstdint>
#include <string_view>
#include <vector>

namespace eng {

class GameObject;

// Position, rotation and scale relative to the parent, and the ordered children.
// World values are derived on demand and kept until this transform, an ancestor or the parent
// link changes: a change marks the whole subtree, so a parent move never leaves children stale.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    // Setting a parent keeps the world pose unless asked not to.
    void setParent(Transform* parent, bool keepWorldPose = true);

    // Children that are not destroyed, in sibling order.
    std::vector<Transform*> children() const;
    int childCount() const;
    Transform* child(int index) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    void setAsFirstSibling();
    // Looks down by "A/B/C", inactive objects included.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& ancestor) const;

    glm::vec3 localPosition() const { return localPosition_; }
    glm::quat localRotation() const { return localRotation_; }
    glm::vec3 localScale() const { return localScale_; }
    void setLocalPosition(glm::vec3 p);
    void setLocalRotation(glm::quat r);
    void setLocalScale(glm::vec3 s);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void setPosition(glm::vec3 p);
    void setRotation(glm::quat r);
    void setPositionAndRotation(glm::vec3 p, glm::quat r);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::mat4 localToWorld() const;
    glm::vec3 transformPoint(glm::vec3 local) const;
    glm::vec3 inverseTransformPoint(glm::vec3 world) const;
    void translate(glm::vec3 delta) { setPosition(position() + delta); }
    void rotate(glm::quat delta) { setLocalRotation(localRotation_ * delta); }

    // Goes up whenever the world pose may have changed (own set, an ancestor's, a reparent):
    // equal counts mean an unchanged pose.
    std::uint64_t changes() const { return changes_; }
    // Goes up whenever a component is added here or below, or an object joins or leaves the
    // subtree: a lookup over the subtree made at an equal count still holds, but for what
    // was destroyed since.
    std::uint64_t contentChanges() const { return contentChanges_; }

    // Told of every change counted by changes() and of its object's layer changes, so a
    // service can leave what never moves alone until it does. One a transform.
    class Watcher {
    public:
        virtual void watchedChanged(Transform& t) = 0;

    protected:
        ~Watcher() = default;
    };
    Watcher* watcher() const { return watcher_; }
    void setWatcher(Watcher* w) { watcher_ = w; }

private:
    friend class Engine;
    friend class GameObject;
    void detach();
    void contentChanged();
    void moved();
    void refresh() const;
    void refreshMatrix() const;

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    std::uint64_t changes_ = 0;
    std::uint64_t contentChanges_ = 0;
    Watcher* watcher_ = nullptr;
    // World values as of the last refresh; stale while dirty_. A dirty transform's whole
    // subtree is dirty and has counted a change since it was last read, so marking stops
    // at the first one already marked.
    mutable bool dirty_ = true;
    mutable bool matrixDirty_ = true;  // world_ is behind position_, rotation_ and scale_
    mutable glm::mat4 world_{1.0f};
    mutable glm::vec3 position_{0.0f};
    mutable glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 scale_{1.0f};
};

}  // namespace eng
