/*
 * Answers ray, sphere-sweep and overlap queries against the Bullet world. Each query rejects
 * degenerate input, syncs if the world is stale, and builds a filter that the walk or callback
 * applies, first coarsely to a Bullet object and then exactly to each collider entry. Single
 * raycasts shrink their limit as hits come in, while raycastAll keeps the full length and sorts.
 * Ties in distance go to the lower entry id, as does the order of overlaps.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/game_object.h"
#include "platform/engine/physics/physics.h"
#include "platform/engine/physics/ray.h"
#include "platform/engine/physics/world.h"

namespace eng {

using phys::bt;
using phys::Entry;
using phys::node;
using phys::QueryFilter;

namespace {

// Endless queries stop here: Bullet works in floats, and no map comes near it.
constexpr float kFar = 1.0e4f;

// Infinity becomes 10000 and a negative distance becomes 0, which the callers treat as no query at
// all.
float reach(float maxDistance) { return std::min(std::max(maxDistance, 0.0f), kFar); }

struct RayHit {
    float distance;
    glm::vec3 normal;
    Entry* entry;
};

// Walks Bullet's broadphase along the ray and tests the shapes exactly: no margins, and far
// candidates are skipped once a nearer hit is known.
struct RayWalk final : btBroadphaseRayCallback {
    // Fills the base fields Bullet's own ray walk reads. The filter is held by reference, so it
    // must outlive the walk.
    RayWalk(const QueryFilter& f, glm::vec3 o, glm::vec3 d, float length, bool every)
        : filter(f), origin(o), dir(d), limit(length), all(every) {
        for (int i = 0; i < 3; ++i) {
            // A large finite number stands in for 1/0: an origin lying exactly on a box face then
            // gives 0 here, where infinity would give NaN.
            m_rayDirectionInverse[i] = d[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / d[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = length;
    }

    // Returns true on every path so that the walk goes on; candidates are dropped by the limit
    // instead. A body has one proxy for all its parts, so a hit on its box means testing each
    // part.
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        phys::Node* n = node(o);
        if (!n || !filter.mayAccept(*o) || entry(proxy->m_aabbMin, proxy->m_aabbMax) > limit)
            return true;
        if (n->isBody) {
            for (Entry* p : static_cast<phys::Body*>(n)->parts) test(*p);
        } else {
            test(*static_cast<Entry*>(n));
        }
        return true;
    }

    // Where the ray enters the box, or infinity.
    float entry(const btVector3& lo, const btVector3& hi) const {
        float near = 0.0f;
        float far = limit;
        for (int i = 0; i < 3; ++i) {
            float t1 = (lo[i] - origin[i]) * m_rayDirectionInverse[i];
            float t2 = (hi[i] - origin[i]) * m_rayDirectionInverse[i];
            if (t1 > t2) std::swap(t1, t2);
            near = std::max(near, t1);
            far = std::min(far, t2);
        }
        return near <= far ? near : std::numeric_limits<float>::infinity();
    }

    void test(Entry& e) {
        if (!filter.accepts(e)) return;
        const auto h = phys::intersect(e.shape, origin, dir, limit);
        if (!h) return;
        hits.push_back({h->distance, h->normal, &e});
        // Later boxes and shapes must now beat this hit. With all set, the limit stays put so that
        // farther hits are kept too.
        if (!all) limit = h->distance;
    }

    const QueryFilter& filter;
    glm::vec3 origin;
    glm::vec3 dir;
    float limit;
    bool all;
    std::vector<RayHit> hits;
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const QueryFilter& f, const btCollisionObject& p) : filter(f), probe(p) {}

    // Replaces Bullet's group and mask test, which keeps the layer matrix out of overlap queries.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.mayAccept(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        // Bullet may pass the probe as either object, so the other side, and the index of its
        // part, must be picked to match.
        const bool first = w0->getCollisionObject() == &probe;
        phys::Node* n = node(first ? w1->getCollisionObject() : w0->getCollisionObject());
        Entry* e = n ? n->part(first ? index1 : index0) : nullptr;
        // Bullet also reports points that are close but still apart, hence the distance test. One
        // entry can be pushed several times, once per contact point.
        if (e && filter.accepts(*e) && cp.getDistance() <= 0.0f) found.push_back(e);
        return 0.0f;
    }

    const QueryFilter& filter;
    const btCollisionObject& probe;
    std::vector<Entry*> found;
};

// Needs a unit direction: from (0, 2, 0) along +x, a distance of 5 puts the point at (5, 2, 0).
RaycastHit toHit(const RayHit& h, glm::vec3 origin, glm::vec3 dir) {
    RaycastHit out;
    out.distance = h.distance;
    out.point = origin + dir * h.distance;
    out.normal = h.normal;
    out.collider = h.entry->collider;
    out.gameObject = &out.collider->gameObject();
    return out;
}

bool byDistance(const RayHit& x, const RayHit& y) {
    return x.distance != y.distance ? x.distance < y.distance : x.entry->id < y.entry->id;
}

}  // namespace

std::optional<RaycastHit> Physics::raycast(glm::vec3 origin, glm::vec3 direction,
                                           float maxDistance, std::uint32_t layerMask,
                                           QueryTriggers triggers, const Transform* ignore) {
    const float len = reach(maxDistance);
    // Checked before normalizing, which would divide by zero, and before the sync, so a rejected
    // ray costs none.
    if (glm::length(direction) < 1e-8f || len <= 0.0f) return std::nullopt;
    if (stale_) sync();
    const glm::vec3 dir = glm::normalize(direction);
    const QueryFilter filter{layerMask, triggers == QueryTriggers::Collide, ignore};
    RayWalk walk(filter, origin, dir, len, false);
    // The few movers and odd shapes one by one, then the still boxes by their grid cells, near
    // cells first: a ray across the map that meets a wall a few metres off stops there.
    for (btCollisionObject* o : world_->others(filter.triggers)) {
        const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
        if (proxy && walk.entry(proxy->m_aabbMin, proxy->m_aabbMax) <= walk.limit)
            walk.process(proxy);
    }
    // Starts from the limit the movers left and hands back the current one after each test, so the
    // grid walk can stop early.
    world_->statics().walkRay(origin, dir, len, walk.limit, [&](Entry* e) {
        walk.test(*e);
        return walk.limit;
    });
    if (walk.hits.empty()) return std::nullopt;
    // Several hits may have been kept while the limit shrank, so the nearest is picked here.
    return toHit(*std::min_element(walk.hits.begin(), walk.hits.end(), byDistance), origin, dir);
}

std::vector<RaycastHit> Physics::raycastAll(glm::vec3 origin, glm::vec3 direction,
                                            float maxDistance, std::uint32_t layerMask,
                                            QueryTriggers triggers) {
    std::vector<RaycastHit> out;
    const float len = reach(maxDistance);
    if (glm::length(direction) < 1e-8f || len <= 0.0f) return out;
    if (stale_) sync();
    const glm::vec3 dir = glm::normalize(direction);
    const QueryFilter filter{layerMask, triggers == QueryTriggers::Collide, nullptr};
    RayWalk walk(filter, origin, dir, len, true);
    // The ray's end is given as a point, so len has to be finite. Each part of a body that is hit
    // adds its own result.
    world_->broadphase.rayTest(bt(origin), bt(origin + dir * len), walk);
    std::sort(walk.hits.begin(), walk.hits.end(), byDistance);
    out.reserve(walk.hits.size());
    for (const RayHit& h : walk.hits) out.push_back(toHit(h, origin, dir));
    return out;
}

std::optional<RaycastHit> Physics::sphereCast(glm::vec3 origin, float radius,
                                              glm::vec3 direction, float maxDistance,
                                              std::uint32_t layerMask, QueryTriggers triggers) {
    const float len = reach(maxDistance);
    if (glm::length(direction) < 1e-8f || len <= 0.0f || radius <= 0.0f) return std::nullopt;
    if (stale_) sync();
    const glm::vec3 dir = glm::normalize(direction);
    const QueryFilter filter{layerMask, triggers == QueryTriggers::Collide, nullptr};
    const btSphereShape sphere(radius);
    const auto hit = world_->sweep(sphere, origin, glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                   origin + dir * len, filter);
    if (!hit) return std::nullopt;
    RaycastHit out;
    // How far the centre travelled, not the distance to the contact point: a fraction of 0.25 over
    // a length of 40 gives 10.
    out.distance = hit->fraction * len;
    out.point = hit->point;
    out.normal = hit->normal;
    out.collider = hit->entry->collider;
    out.gameObject = &out.collider->gameObject();
    return out;
}

std::vector<Collider*> Physics::overlapSphere(glm::vec3 center, float radius,
                                              std::uint32_t layerMask, QueryTriggers triggers) {
    std::vector<Collider*> out;
    if (radius <= 0.0f) return out;
    if (stale_) sync();
    btSphereShape sphere(radius);
    // Lives on the stack and is not added to the world; the shape is declared first so that it
    // outlasts the probe.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(bt(center, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)));
    const QueryFilter filter{layerMask, triggers == QueryTriggers::Collide, nullptr};
    OverlapCallback cb(filter, probe);
    world_->world.contactTest(&probe, cb);
    std::sort(cb.found.begin(), cb.found.end(),
              [](const Entry* x, const Entry* y) { return x->id < y->id; });
    // Unique drops only neighbours, so it relies on the sort: ids 7, 3, 7 become 3, 7.
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
    out.reserve(cb.found.size());
    for (const Entry* e : cb.found) out.push_back(e->collider);
    return out;
}

bool Physics::checkSphere(glm::vec3 center, float radius, std::uint32_t layerMask,
                          QueryTriggers triggers) {
    // Gathers the full list before looking at it, so it costs as much as overlapSphere, and a
    // radius of zero or less gives false.
    return !overlapSphere(center, radius, layerMask, triggers).empty();
}

}  // namespace eng
