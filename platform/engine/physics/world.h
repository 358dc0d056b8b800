#pragma once
// Bullet side of the physics service: only the physics sources include it.
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/engine/physics/physics.h"
#include "platform/engine/physics/static_index.h"
#include "platform/engine/physics/trigger_pairs.h"
#include "platform/engine/transform.h"

namespace eng::phys {

inline btVector3 bt(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline glm::vec3 gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion bt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat gl(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform bt(glm::vec3 p, glm::quat r) { return btTransform(bt(r), bt(p)); }

// Points closer than this count as touching.
inline constexpr float kTouch = 0.02f;

struct Entry;
struct Body;
struct World;

// What a Bullet object's user pointer names: a collider with an object of its own, or a body
// whose compound holds its solid colliders.
struct Node {
    explicit Node(bool body) : isBody(body) {}
    virtual ~Node() = default;
    virtual Entry* part(int index) = 0;
    const bool isBody;
};

inline Node* node(const btCollisionObject* o) { return static_cast<Node*>(o->getUserPointer()); }

// A registered collider.
struct Entry final : Node {
    Entry() : Node(false) {}
    Entry* part(int) override { return this; }
    bool moving() const { return body || controller; }
    bool dynamic() const;

    Collider* collider = nullptr;
    std::uint64_t id = 0;
    bool controller = false;
    bool bound = false;          // Bullet side built for the current binding
    bool rebind = false;         // asked to look for its body again
    Body* body = nullptr;        // a solid part of this body, or a trigger riding on it
    int child = -1;              // index in the body's compound, -1 when it has its own object
    WorldShape shape;            // as last applied
    glm::vec3 localPos{0.0f};    // pose relative to the body, for parts
    glm::quat localRot{1.0f, 0.0f, 0.0f, 0.0f};
    int layer = 0;
    bool trigger = false;
    const Transform* parent = nullptr;
    // The transform's and the collider's change counts when last brought in line; a step
    // looks no further at an entry whose counts still match.
    static constexpr std::uint64_t kUnseen = ~std::uint64_t{0};
    std::uint64_t poseSeen = kUnseen;
    std::uint64_t shapeSeen = kUnseen;
    std::uint64_t matrixSeen = kUnseen;  // the layer matrix's change count when last filtered
    // A still collider with an object of its own is left out of the steps until its transform,
    // layer or shape changes (the transform's watcher wakes it).
    const Transform* watched = nullptr;  // set while resting
    Entry* nextResting = nullptr;        // others resting on the same transform
    std::unique_ptr<btCollisionShape> btShape;
    std::unique_ptr<btCollisionObject> object;
    bool indexed = false;        // in the world's static index, not its others
    glm::vec3 boxHalf{0.0f};     // half extents along the world axes, once indexed
    bool shifted = false;        // a still collider that was moved once: kept out of the index
    std::uint32_t stamp = 0;     // the index's last visit, so a query meets it once
};

// A registered rigid body.
struct Body final : Node {
    Body() : Node(true) {}
    Entry* part(int index) override {
        if (direct) return parts.front();
        return index >= 0 && index < static_cast<int>(parts.size()) ? parts[index] : nullptr;
    }

    Rigidbody* rb = nullptr;
    btCompoundShape compound{false, 0};
    btEmptyShape empty;
    std::unique_ptr<btRigidBody> body;
    std::vector<Entry*> parts;   // compound children, in index order
    bool rebuild = true;         // parts, mass or flags changed
    bool direct = false;         // one part at the origin, used as the body's own shape
    bool inWorld = false;
    bool moved = false;          // a kinematic move was applied this step
    bool parked = false;         // sleeping through this step: nothing could move or touch it
    int group = 0;
    int mask = 0;
    glm::vec3 writtenPos{0.0f};  // transform pose after our last write
    glm::quat writtenRot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 velocityBefore{0.0f};  // at the start of the last step
};

struct QueryFilter {
    std::uint32_t mask = kAllLayers;
    bool triggers = false;
    const Transform* ignore = nullptr;  // colliders on this object and below
    bool accepts(const Entry& e) const;
    bool mayAccept(const btCollisionObject& o) const;
};

struct SweepHit {
    float fraction = 1.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    Entry* entry = nullptr;
};

// Rejects pairs Bullet need not look at: switched-off layers, static against static, parts of
// one body, solids with no dynamic side.
class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

struct Pair {
    std::uint64_t lo = 0;
    std::uint64_t hi = 0;
    Entry* a = nullptr;  // lo
    Entry* b = nullptr;  // hi
    bool trigger = false;
    std::vector<ContactPoint> points;  // normals point from b to a
    glm::vec3 impulse{0.0f};           // on a
};

// A contact point on its way to a pair, with its place in the library's order.
struct Touch {
    Entry* a;
    Entry* b;
    ContactPoint point;
    glm::vec3 impulse;
    std::size_t seq;
};

// The library's tree of boxes, where a body moved by its transform at a steady pace is given a
// box reaching a few moves ahead: the tree is then reshaped and searched once every few moves
// instead of at every one, for pairs that are a superset of the exact ones, as with any margin.
// Within a step, the library's swept tests of fast bodies walk the world's own lists instead:
// its tree, spanned by the terrain and the wide trigger volumes, costs more than the tests.
class Broadphase final : public btDbvtBroadphase {
public:
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                 const btVector3& aabbMin = btVector3(0, 0, 0),
                 const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    btVector3 ahead{0.0f, 0.0f, 0.0f};  // the reach of the next setAabb only
    World* stepping = nullptr;          // set while the library steps
};

// The library's world, but a body parked through the step (see World::park) is not even
// carried forward at rest: dozens of pooled rounds asleep cost nothing.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;

private:
    btAlignedObjectArray<btRigidBody*> all_;
};

struct World final : Transform::Watcher {
    explicit World(Physics& owner);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Entry& add(Collider& c);
    void remove(Entry& e);
    void restWithBody(Entry& e);
    Body& add(Rigidbody& rb);
    void remove(Body& b);

    // Brings Bullet in line with the transforms; a step also applies pending moves.
    void sync(bool step);
    void writeBack(float dt);
    std::vector<Pair> touching();

    std::optional<SweepHit> sweep(const btConvexShape& shape, glm::vec3 from, glm::quat rot,
                                  glm::vec3 to, const QueryFilter& filter);
    // The still boxes in their grid, and every other Bullet object (bodies included), brought
    // up to date with the bindings.
    StaticIndex& statics();
    // Without the triggers for a query that ignores them: a trigger-heavy level has dozens.
    const std::vector<btCollisionObject*>& others(bool triggers = true);
    void place(Entry& e, glm::vec3 position);
    glm::vec3 velocityOf(const Entry& e) const;
    // Back into the walk of every sync.
    void wake(Entry& e);
    void watchedChanged(Transform& t) override;

    Physics& physics;
    btDefaultCollisionConfiguration config{smallPools()};
    TriggerPairs triggerPairs;  // before the dispatcher that points at it
    btCollisionDispatcher dispatcher{&config};
    Broadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    std::vector<std::unique_ptr<Entry>> entries;  // in registration order
    std::vector<Entry*> awake;                    // what sync walks, by id once sorted
    bool awakeSorted = true;
    std::unordered_map<const Transform*, Entry*> resting;  // first resting entry a transform
    std::uint64_t destroyMarksSeen = 0;
    std::uint64_t matrixRested = 0;  // the layer matrix's change count the resting were filtered at
    std::vector<std::unique_ptr<Body>> bodies;
    std::vector<Pair> pairs;                      // touching after the last step, by key
    std::uint64_t nextId = 1;
    std::uint64_t poseSyncs = 0;  // entries whose pose was looked at again, for tests and benches
    std::size_t slept = 0;        // bodies parked through the last step, for the same
    bool indexStale = true;   // a still box was bound, unbound or moved
    bool othersStale = true;  // anything else was
    int boundSinceOptimize = 0;  // statics added since the broadphase was last rebuilt
    int optimizeIn = 0;          // steps until it is

private:
    // The library's default pools (4,096 manifolds and algorithms) cost milliseconds and
    // megabytes at every start; a level touches a few dozen, and a full pool falls back to the
    // heap.
    static btDefaultCollisionConstructionInfo smallPools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }
    void bind(Entry& e, const WorldShape& ws);
    void unbind(Entry& e);
    void refilter(Entry& e, int layer);
    void leaveBody(Entry& e);
    void rest(Entry& e);
    void unrest(Entry& e);
    void wakeAll(const Transform& t);
    void refreshCompound(Body& b);
    void rebuild(Body& b);
    void syncPose(Body& b, bool step);
    void park();
    bool idle(const btBroadphasePair& pair);
    void relativePose(const Entry& e, const WorldShape& ws, glm::vec3& p, glm::quat& r) const;
    Body* ownerOf(const Collider& c) const;
    int groupOf(int layer) const { return static_cast<int>(1u << layer); }
    int maskOf(int layer) const;
    bool indexable(const Entry& e) const;
    static glm::vec3 aabbHalf(const Entry& e);
    void refreshIndex();
    StaticIndex index_;
    std::vector<btCollisionObject*> others_;
    std::vector<btCollisionObject*> solidOthers_;  // the same less the triggers, in order
    std::vector<Touch> touches_;                    // touching()'s, kept for its capacity
    btManifoldArray manifolds_;                     // idle()'s, the same
};

}  // namespace eng::phys
