/*
 * Gives Bullet a cheap overlap test for capsule-sphere, capsule-box and sphere-box pairs in which
 * at least one object has no contact response. install registers TriggerPairs as the creator for
 * these pairs, and Bullet then calls CreateCollisionAlgorithm for a new pair. That either hands
 * the pair to the library's own algorithm or builds a TriggerOverlap. On each call to
 * processCollision, the overlap treats one side as a capsule, finds where the two are nearest, and
 * keeps at most one contact point in its manifold.
 */
#include "platform/engine/physics/trigger_pairs.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace eng::phys {

namespace {

glm::vec3 gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btVector3 bt(glm::vec3 v) { return {v.x, v.y, v.z}; }

// p is in the box's own space, centred on the origin, and the result is zero inside. With half (1,
// 1, 1), p = (3, 0, 0) gives 2 squared, or 4.
float boxDistance2(glm::vec3 p, glm::vec3 half) {
    const glm::vec3 out = glm::max(glm::abs(p) - half, glm::vec3(0.0f));
    return glm::dot(out, out);
}

bool inside(glm::vec3 p, glm::vec3 half) {
    return std::abs(p.x) <= half.x && std::abs(p.y) <= half.y && std::abs(p.z) <= half.z;
}

// The point of a..b nearest the box; the squared distance to it is convex along the segment.
float nearestOnSegment(glm::vec3 a, glm::vec3 b, glm::vec3 half) {
    // An end inside the box is already at distance zero, so no search can do better; if both are
    // inside, a wins.
    if (inside(a, half)) return 0.0f;
    if (inside(b, half)) return 1.0f;
    const glm::vec3 d = b - a;
    // Golden-section search: this ratio makes one of the two old probes land where the next round
    // needs it, so a round costs one new distance. The first probes are at about 0.382 and 0.618,
    // and about 34 rounds bring the interval down to 1e-7.
    constexpr float kGolden = 0.618034f;
    float lo = 0.0f;
    float hi = 1.0f;
    float x1 = hi - kGolden * (hi - lo);
    float x2 = lo + kGolden * (hi - lo);
    float f1 = boxDistance2(a + d * x1, half);
    float f2 = boxDistance2(a + d * x2, half);
    for (int i = 0; i < 40 && hi - lo > 1e-7f; ++i) {
        // As the distance is convex, the lower probe shows which outer part can be dropped without
        // losing the minimum.
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kGolden * (hi - lo);
            f1 = boxDistance2(a + d * x1, half);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kGolden * (hi - lo);
            f2 = boxDistance2(a + d * x2, half);
        }
    }
    // The midpoint comes close to an end but does not settle on it, so both ends are compared as
    // well. This gives exactly 0 or 1 when an end is nearer.
    float best = 0.5f * (lo + hi);
    float fb = boxDistance2(a + d * best, half);
    for (float end : {0.0f, 1.0f})
        if (const float f = boxDistance2(a + d * end, half); f < fb) {
            fb = f;
            best = end;
        }
    return best;
}

// World-space ends of the core segment; the surface lies radius away from it.
struct Capsule {
    glm::vec3 a;
    glm::vec3 b;
    float radius;
};

// A sphere is a capsule with no length.
Capsule roundedOf(const btCollisionObjectWrapper& w) {
    const btTransform& t = w.getWorldTransform();
    if (w.getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        const glm::vec3 c = gl(t.getOrigin());
        return {c, c, static_cast<const btSphereShape&>(*w.getCollisionShape()).getRadius()};
    }
    const auto& shape = static_cast<const btCapsuleShape&>(*w.getCollisionShape());
    // The basis column of the up axis is the capsule's direction in the world. Bullet's half
    // height leaves out the round caps, so these are the centres of the caps.
    const btVector3 axis = t.getBasis().getColumn(shape.getUpAxis()) * shape.getHalfHeight();
    return {gl(t.getOrigin() - axis), gl(t.getOrigin() + axis), shape.getRadius()};
}

glm::vec3 nearestOnSegment(const Capsule& c, glm::vec3 p) {
    const glm::vec3 d = c.b - c.a;
    const float len2 = glm::dot(d, d);
    // Projects p onto the line and clamps to the ends. A capsule with no length would divide by
    // zero, so it uses a.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - c.a, d) / len2, 0.0f, 1.0f) : 0.0f;
    return c.a + d * t;
}

// Where the capsule's side (A) and the other's (B) are nearest, as Bullet records a contact.
struct Touch {
    glm::vec3 normalOnB;  // from B towards A
    glm::vec3 pointOnB;
    float distance;       // below 0 when they overlap
};

Touch capsuleSphere(const Capsule& c, const Capsule& sphere) {
    const glm::vec3 centre = sphere.a;
    const float r = sphere.radius;
    const glm::vec3 q = nearestOnSegment(c, centre);
    const glm::vec3 d = q - centre;
    const float len = glm::length(d);
    // With the sphere's centre on the core there is no direction between them, so the normal runs
    // along the capsule instead. The small y term keeps normalize from getting a zero vector when
    // the core has no length.
    const glm::vec3 n = len > 1e-6f ? d / len : glm::normalize(c.b - c.a + glm::vec3(0.0f, 1e-6f, 0.0f));
    // The gap is the distance between core and centre less both radii: 2 apart with radii 0.5 and
    // 1 leaves 0.5.
    return {n, centre + n * r, len - c.radius - r};
}

// Works in the box's space, where the box is axis-aligned and clamping gives its nearest point.
// The transform has no scale, so distances found there hold in the world too.
Touch capsuleBox(const Capsule& c, const btCollisionObjectWrapper& boxSide) {
    const btTransform& t = boxSide.getWorldTransform();
    const glm::vec3 half = gl(static_cast<const btBoxShape&>(*boxSide.getCollisionShape())
                                  .getHalfExtentsWithMargin());
    const btTransform inv = t.inverse();
    const glm::vec3 a = gl(inv * bt(c.a));
    const glm::vec3 b = gl(inv * bt(c.b));
    // A sphere has equal ends and needs no search.
    const glm::vec3 p = a == b ? a : a + (b - a) * nearestOnSegment(a, b, half);
    const glm::vec3 onBox = glm::clamp(p, -half, half);
    const glm::vec3 d = p - onBox;
    const float len = glm::length(d);
    glm::vec3 n;
    float distance;
    if (len > 1e-6f) {
        n = d / len;
        distance = len - c.radius;
    } else {
        // Inside: out through the nearest face.
        const glm::vec3 room = half - glm::abs(p);
        int axis = 0;
        if (room.y < room[axis]) axis = 1;
        if (room.z < room[axis]) axis = 2;
        n = glm::vec3(0.0f);
        n[axis] = p[axis] < 0.0f ? -1.0f : 1.0f;
        // To get free, the core must reach the face and then go a radius further. With half (2, 1,
        // 2), p = (0, 0.7, 0) and radius 0.5, room is (2, 0.3, 2), so the way out is +y and the
        // distance is -0.8.
        distance = -(c.radius + room[axis]);
    }
    // A direction takes only the rotation; a point takes the translation as well.
    const glm::vec3 normal = gl(t.getBasis() * bt(n));
    const glm::vec3 point = gl(t * bt(onBox));
    return {normal, point, distance};
}

// Owns one manifold, taken from the dispatcher on construction and released on destruction.
// Copying is deleted because two owners would release it twice.
class TriggerOverlap final : public btActivatingCollisionAlgorithm {
public:
    TriggerOverlap(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* w0,
                   const btCollisionObjectWrapper* w1)
        : btActivatingCollisionAlgorithm(ci, w0, w1),
          manifold_(m_dispatcher->getNewManifold(w0->getCollisionObject(), w1->getCollisionObject())) {}
    ~TriggerOverlap() override {
        if (manifold_) m_dispatcher->releaseManifold(manifold_);
    }
    TriggerOverlap(const TriggerOverlap&) = delete;
    TriggerOverlap& operator=(const TriggerOverlap&) = delete;

    void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                          const btDispatcherInfo&, btManifoldResult* out) override {
        // addContactPoint writes into the manifold set here, so this has to come first.
        out->setPersistentManifold(manifold_);
        // The rounded side (a capsule, else a sphere) plays A; the other is a sphere or a box.
        const int t0 = w0->getCollisionShape()->getShapeType();
        const int t1 = w1->getCollisionShape()->getShapeType();
        // A sphere paired with a capsule plays B, so a sphere in first place counts as the rounded
        // side only against a box.
        const bool roundedFirst = t0 == CAPSULE_SHAPE_PROXYTYPE ||
                                  (t0 == SPHERE_SHAPE_PROXYTYPE && t1 == BOX_SHAPE_PROXYTYPE);
        const btCollisionObjectWrapper& rounded = roundedFirst ? *w0 : *w1;
        const btCollisionObjectWrapper& other = roundedFirst ? *w1 : *w0;
        const Capsule c = roundedOf(rounded);
        Touch touch = other.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE
                          ? capsuleBox(c, other)
                          : capsuleSphere(c, roundedOf(other));
        // Touch was worked out with the rounded side as A, but Bullet expects w0 to be A. The
        // distance is the same either way.
        if (!roundedFirst) {
            // B is the rounded side: its nearest point, and the normal turned round.
            touch.pointOnB = touch.pointOnB + touch.normalOnB * touch.distance;
            touch.normalOnB = -touch.normalOnB;
        }
        // One point says they touch, none that they do not; a wide volume and what stays in
        // it keep theirs, brought up to date, rather than a fresh one a step.
        if (touch.distance > manifold_->getContactBreakingThreshold()) {
            manifold_->clearManifold();
            return;
        }
        if (manifold_->getNumContacts() == 1) {
            btManifoldPoint& p = manifold_->getContactPoint(0);
            p.m_normalWorldOnB = bt(touch.normalOnB);
            p.m_positionWorldOnB = bt(touch.pointOnB);
            p.m_positionWorldOnA = bt(touch.pointOnB + touch.normalOnB * touch.distance);
            p.m_distance1 = touch.distance;
            return;
        }
        // Clearing first makes sure that exactly one point is left after the add.
        manifold_->clearManifold();
        out->addContactPoint(bt(touch.normalOnB), bt(touch.pointOnB), touch.distance);
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        // 1 is the full step, meaning no earlier impact, so these pairs never shorten a body's
        // motion.
        return 1.0f;
    }

    void getAllContactManifolds(btManifoldArray& out) override {
        if (manifold_) out.push_back(manifold_);
    }

private:
    btPersistentManifold* manifold_;
};

}  // namespace

// Needs install to have run, since config_ is used for pairs passed on to the library. Looking up
// the creator by the types in their given order lets the library deal with swapped pairs itself.
btCollisionAlgorithm* TriggerPairs::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                             const btCollisionObjectWrapper* w0,
                                                             const btCollisionObjectWrapper* w1) {
    // A part of a compound shares its body's manifold: left to the library.
    if (ci.m_manifold || (w0->getCollisionObject()->hasContactResponse() &&
                          w1->getCollisionObject()->hasContactResponse()))
        return config_
            ->getCollisionAlgorithmCreateFunc(w0->getCollisionShape()->getShapeType(),
                                              w1->getCollisionShape()->getShapeType())
            ->CreateCollisionAlgorithm(ci, w0, w1);
    // Bullet destroys algorithms and frees their memory through the dispatcher, so the memory must
    // come from there and not from plain new.
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerOverlap));
    return new (mem) TriggerOverlap(ci, w0, w1);
}

// The dispatcher keeps a pointer to this object and config_ points at the configuration, so both
// must outlive the dispatcher's use of them.
void TriggerPairs::install(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config) {
    config_ = &config;
    const std::pair<int, int> pairs[] = {{CAPSULE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE},
                                         {CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE},
                                         {SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE}};
    for (const auto& [a, b] : pairs) {
        // The dispatcher looks creators up by ordered type pair, so both orders are registered.
        dispatcher.registerCollisionCreateFunc(a, b, this);
        dispatcher.registerCollisionCreateFunc(b, a, this);
    }
}

}  // namespace eng::phys
