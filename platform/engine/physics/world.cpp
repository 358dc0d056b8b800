#include "platform/engine/physics/world.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics/culled_height_field.h"

namespace eng::phys {

namespace {

constexpr float kFriction = 0.6f;
constexpr float kBoxMargin = 0.04f;
constexpr int kBottomUpLeaves = 8;
// A teleport shorter than this is taken as a step of a steady move, whose next few moves the
// body's broadphase box reaches ahead to.
constexpr float kAheadLimit = 10.0f;
constexpr float kAheadMoves = 3.0f;

std::unique_ptr<btCollisionShape> makeShape(const WorldShape& s) {
    switch (s.kind) {
        case ShapeKind::Box: {
            auto box = std::make_unique<btBoxShape>(bt(s.halfExtents));
            // Bullet keeps the margin inside the box; thin boxes need a thinner one.
            const float least = std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
            box->setMargin(std::max(0.0f, std::min(kBoxMargin, least * 0.2f)));
            return box;
        }
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(s.radius);
        case ShapeKind::Capsule:
            return std::make_unique<btCapsuleShape>(
                s.radius, std::max(0.0f, 2.0f * (s.halfHeight - s.radius)));
        case ShapeKind::HeightField: {
            // Reads the grid in place; the entry's shape keeps the grid alive.
            const HeightGrid& g = *s.grid;
            auto field = std::make_unique<CulledHeightField>(g.columns, g.rows, g.heights.data(),
                                                             g.lowest(), g.highest());
            field->setLocalScaling(btVector3(g.cellSize, 1.0f, g.cellSize));
            return field;
        }
    }
    return nullptr;
}

bool sameDims(const WorldShape& a, const WorldShape& b) {
    return a.kind == b.kind && a.halfExtents == b.halfExtents && a.radius == b.radius &&
           a.halfHeight == b.halfHeight && a.grid == b.grid;
}

glm::vec3 factor(unsigned freeze, unsigned x, unsigned y, unsigned z) {
    return {(freeze & x) ? 0.0f : 1.0f, (freeze & y) ? 0.0f : 1.0f, (freeze & z) ? 0.0f : 1.0f};
}

}  // namespace

bool Entry::dynamic() const { return body && !trigger && !body->rb->isKinematic(); }

bool QueryFilter::accepts(const Entry& e) const {
    return !e.collider->destroyed() && ((mask >> e.layer) & 1u) != 0 &&
           (triggers || !e.trigger) &&
           !(ignore && e.collider->transform().isChildOf(*ignore));
}

bool QueryFilter::mayAccept(const btCollisionObject& o) const {
    Node* n = node(&o);
    if (!n) return false;
    if (!n->isBody) return accepts(*static_cast<Entry*>(n));
    return (static_cast<std::uint32_t>(static_cast<Body*>(n)->group) & mask) != 0;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (o0->isStaticObject() && o1->isStaticObject()) return false;
    const Node* n0 = node(o0);
    const Node* n1 = node(o1);
    if (!n0 || !n1) return true;
    const auto bodyOf = [](const Node* n) -> const Node* {
        return n->isBody ? n : static_cast<const Entry*>(n)->body;
    };
    if (bodyOf(n0) && bodyOf(n0) == bodyOf(n1)) return false;
    // Triggers report against anything that moves; solids only when one side is simulated.
    if (!o0->hasContactResponse() || !o1->hasContactResponse()) return true;
    return !o0->isStaticOrKinematicObject() || !o1->isStaticOrKinematicObject();
}

void Broadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin,
                         const btVector3& aabbMax, btDispatcher* dispatcher) {
    const btVector3 reach = ahead;
    ahead.setZero();
    const auto* p = static_cast<const btDbvtProxy*>(proxy);
    if (reach.isZero() ||
        (p->stage != STAGECOUNT && p->leaf->volume.Contain(btDbvtVolume::FromMM(aabbMin, aabbMax)))) {
        btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
        return;
    }
    btVector3 lo = aabbMin + reach, hi = aabbMax + reach;
    lo.setMin(aabbMin);
    hi.setMax(aabbMax);
    btDbvtBroadphase::setAabb(proxy, lo, hi, dispatcher);
    // Only the tree's box reaches ahead: queries filter by the proxy's own.
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
}

void Broadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                         btBroadphaseRayCallback& callback, const btVector3& aabbMin,
                         const btVector3& aabbMax) {
    if (!stepping) {
        btDbvtBroadphase::rayTest(rayFrom, rayTo, callback, aabbMin, aabbMax);
        return;
    }
    // The tree's own test on each leaf whose box meets the swept box: the same candidates.
    btVector3 lo = rayFrom, hi = rayFrom;
    lo.setMin(rayTo);
    hi.setMax(rayTo);
    lo += aabbMin;
    hi += aabbMax;
    const auto visit = [&](btBroadphaseProxy* proxy) {
        const btDbvtVolume& box = static_cast<const btDbvtProxy*>(proxy)->leaf->volume;
        if (box.Mins().x() > hi.x() || box.Mins().y() > hi.y() || box.Mins().z() > hi.z() ||
            box.Maxs().x() < lo.x() || box.Maxs().y() < lo.y() || box.Maxs().z() < lo.z())
            return;
        const btVector3 bounds[2] = {box.Mins() - aabbMax, box.Maxs() - aabbMin};
        btScalar near = 1.0f;
        if (btRayAabb2(rayFrom, callback.m_rayDirectionInverse, callback.m_signs, bounds, near, 0.0f,
                       callback.m_lambda_max))
            callback.process(proxy);
    };
    for (btCollisionObject* o : stepping->others())
        if (btBroadphaseProxy* proxy = o->getBroadphaseHandle()) visit(proxy);
    // The index files a box by its shape; the leaf's box is a margin wider.
    const glm::vec3 spare(0.5f);
    stepping->statics().walkBox(gl(lo) - spare, gl(hi) + spare, [&](Entry* e) {
        if (btBroadphaseProxy* proxy = e->object->getBroadphaseHandle()) visit(proxy);
    });
}

void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    const auto parked = [](const btRigidBody* r) {
        const Node* n = node(r);
        return n && n->isBody && static_cast<const Body*>(n)->parked;
    };
    int awake = 0;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        awake += parked(m_nonStaticRigidBodies[i]) ? 0 : 1;
    if (awake == m_nonStaticRigidBodies.size()) {
        btDiscreteDynamicsWorld::predictUnconstraintMotion(timeStep);
        return;
    }
    // The library's pass over the others only, in their order; the list is whole again after.
    all_ = m_nonStaticRigidBodies;
    m_nonStaticRigidBodies.resize(0);
    for (int i = 0; i < all_.size(); ++i)
        if (!parked(all_[i])) m_nonStaticRigidBodies.push_back(all_[i]);
    btDiscreteDynamicsWorld::predictUnconstraintMotion(timeStep);
    m_nonStaticRigidBodies = all_;
}

// ---------------------------------------------------------------- registry

World::World(Physics& owner) : physics(owner) {
    triggerPairs.install(dispatcher, config);
    world.setGravity(bt(physics.gravity()));
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Statics are refreshed by hand when they move.
    world.setForceUpdateAllAabbs(false);
}

World::~World() {
    for (auto& [t, first] : resting) const_cast<Transform*>(t)->setWatcher(nullptr);
    for (auto& b : bodies) {
        if (b->inWorld) world.removeRigidBody(b->body.get());
        b->rb->body_ = nullptr;
    }
    for (auto& e : entries) {
        if (e->object) world.removeCollisionObject(e->object.get());
        e->collider->entry_ = nullptr;
    }
}

Entry& World::add(Collider& c) {
    auto e = std::make_unique<Entry>();
    e->collider = &c;
    e->id = nextId++;
    e->controller = dynamic_cast<CharacterController*>(&c) != nullptr;
    c.entry_ = e.get();
    awake.push_back(e.get());  // ids only grow: the walk stays in order
    entries.push_back(std::move(e));
    return *entries.back();
}

void World::remove(Entry& e) {
    if (e.watched)
        unrest(e);
    else
        std::erase(awake, &e);
    if (e.bound) unbind(e);
    std::erase_if(pairs, [&](const Pair& p) { return p.a == &e || p.b == &e; });
    e.collider->entry_ = nullptr;
    std::erase_if(entries, [&](const auto& p) { return p.get() == &e; });
}

Body& World::add(Rigidbody& rb) {
    auto b = std::make_unique<Body>();
    b->rb = &rb;
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, &b->empty);
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserPointer(static_cast<Node*>(b.get()));
    b->body->setLinearVelocity(bt(rb.velocity_));
    b->body->setAngularVelocity(bt(rb.angularVelocity_));
    rb.body_ = b.get();
    bodies.push_back(std::move(b));
    othersStale = true;
    // Colliders below may now belong to this body.
    for (auto& e : entries)
        if (e->collider->transform().isChildOf(rb.transform())) {
            e->rebind = true;
            wake(*e);
        }
    return *bodies.back();
}

void World::remove(Body& b) {
    Rigidbody& rb = *b.rb;
    rb.velocity_ = gl(b.body->getLinearVelocity());
    rb.angularVelocity_ = gl(b.body->getAngularVelocity());
    if (b.inWorld) world.removeRigidBody(b.body.get());
    for (auto& e : entries) {
        if (e->body != &b) continue;
        if (e->object) {
            world.removeCollisionObject(e->object.get());
            e->object.reset();
        }
        e->body = nullptr;
        e->child = -1;
        e->bound = false;
    }
    rb.body_ = nullptr;
    std::erase_if(bodies, [&](const auto& p) { return p.get() == &b; });
    othersStale = true;
}

Body* World::ownerOf(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (const auto& comp : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->body_)
                if (!rb->destroyed()) return rb->body_;
    return nullptr;
}

int World::maskOf(int layer) const { return static_cast<int>(physics.matrix_[layer]); }

// ---------------------------------------------------------------- binding

void World::relativePose(const Entry& e, const WorldShape& ws, glm::vec3& p,
                         glm::quat& r) const {
    const Transform& t = e.body->rb->transform();
    const Collider& c = *e.collider;
    if (&c.transform() == &t) {  // exact, so a lone collider stays at the origin
        p = c.center() * t.lossyScale();
        r = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    const glm::quat inv = glm::conjugate(t.rotation());
    p = inv * (ws.position - t.position());
    r = glm::normalize(inv * ws.rotation);
}

void World::bind(Entry& e, const WorldShape& ws) {
    const Collider& c = *e.collider;
    e.shape = ws;
    e.layer = c.gameObject().layer();
    e.trigger = c.isTrigger();
    e.parent = c.transform().parent();
    e.rebind = false;
    e.btShape = makeShape(ws);
    // Bullet moves no concave shape: terrain stays a still collider of its own.
    Body* b = e.controller || ws.kind == ShapeKind::HeightField ? nullptr : ownerOf(c);
    e.body = b;
    e.child = -1;
    if (b && !e.trigger) {
        relativePose(e, ws, e.localPos, e.localRot);
        b->parts.push_back(&e);
        b->rebuild = true;
    } else {
        e.object = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *e.object;
        o.setCollisionShape(e.btShape.get());
        o.setWorldTransform(bt(ws.position, ws.rotation));
        o.setUserPointer(static_cast<Node*>(&e));
        int flags = e.moving() ? btCollisionObject::CF_KINEMATIC_OBJECT
                               : btCollisionObject::CF_STATIC_OBJECT;
        if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o.setCollisionFlags(flags);
        o.forceActivationState(e.moving() ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        o.setFriction(kFriction);
        world.addCollisionObject(&o, groupOf(e.layer), maskOf(e.layer));
        ++boundSinceOptimize;
        (indexable(e) ? indexStale : othersStale) = true;
    }
    e.bound = true;
}

void World::unbind(Entry& e) {
    (e.indexed ? indexStale : othersStale) = true;
    if (e.object) {
        world.removeCollisionObject(e.object.get());
        e.object.reset();
    } else if (e.body) {
        leaveBody(e);
    }
    e.body = nullptr;
    e.child = -1;
    e.bound = false;
}

void World::leaveBody(Entry& e) {
    Body& b = *e.body;
    // Out of the world until its next rebuild, so Bullet never sees a stale compound.
    if (b.inWorld) {
        world.removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    std::erase(b.parts, &e);
    refreshCompound(b);
    b.rebuild = true;
}

void World::refreshCompound(Body& b) {
    while (b.compound.getNumChildShapes() > 0)
        b.compound.removeChildShapeByIndex(b.compound.getNumChildShapes() - 1);
    for (std::size_t i = 0; i < b.parts.size(); ++i) {
        Entry& p = *b.parts[i];
        b.compound.addChildShape(bt(p.localPos, p.localRot), p.btShape.get());
        p.child = static_cast<int>(i);
    }
}

void World::rebuild(Body& b) {
    btRigidBody& r = *b.body;
    const Rigidbody& rb = *b.rb;
    if (b.inWorld) {
        world.removeRigidBody(&r);
        b.inWorld = false;
    }
    refreshCompound(b);
    // Bullet sweeps only convex bodies: a lone collider at the origin is used as it is.
    b.direct = b.parts.size() == 1 && b.parts[0]->localPos == glm::vec3(0.0f) &&
               b.parts[0]->localRot == glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    btCollisionShape* shape = &b.compound;
    if (b.parts.empty()) shape = &b.empty;
    if (b.direct) shape = b.parts[0]->btShape.get();
    r.setCollisionShape(shape);
    const Transform& t = rb.transform();
    b.writtenPos = t.position();
    b.writtenRot = t.rotation();
    r.setWorldTransform(bt(b.writtenPos, b.writtenRot));
    r.setInterpolationWorldTransform(r.getWorldTransform());

    if (rb.kinematic_) {
        r.setMassProps(0.0f, btVector3(0, 0, 0));
        r.setCollisionFlags((r.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                            btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        const float mass = std::max(rb.mass_, 1e-6f);
        btVector3 inertia(0, 0, 0);
        if (b.parts.empty()) {
            inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;
        } else if (b.direct) {
            b.parts[0]->btShape->calculateLocalInertia(mass, inertia);
        } else {
            b.compound.calculateLocalInertia(mass, inertia);
        }
        r.setMassProps(mass, inertia);
        r.setCollisionFlags(r.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                                      btCollisionObject::CF_KINEMATIC_OBJECT));
    }
    r.updateInertiaTensor();
    const unsigned f = rb.constraints_;
    // A body frozen on every axis cannot move: it sleeps (no contact work against the static
    // world each step) until something hits it.
    r.forceActivationState(f == FreezeAll && !rb.kinematic_ ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    r.setFlags((r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY) |
               (rb.useGravity_ ? 0 : BT_DISABLE_WORLD_GRAVITY));
    const glm::vec3 lin = factor(f, FreezePositionX, FreezePositionY, FreezePositionZ);
    const glm::vec3 ang = factor(f, FreezeRotationX, FreezeRotationY, FreezeRotationZ);
    r.setLinearFactor(bt(lin));
    r.setAngularFactor(bt(ang));
    r.setLinearVelocity(r.getLinearVelocity() * bt(lin));
    r.setAngularVelocity(r.getAngularVelocity() * bt(ang));
    r.setDamping(0.0f, 0.0f);  // drag is ours, with the usual 1 / (1 + dt * drag)
    r.setFriction(kFriction);
    r.setRestitution(0.0f);

    // Swept, with predictive contacts, once a step moves it a fifth of its thickness: fast
    // projectiles do not tunnel and falls land without sinking in.
    if (!rb.kinematic_ && b.direct) {
        btVector3 lo, hi;
        btTransform id;
        id.setIdentity();
        shape->getAabb(id, lo, hi);
        const btVector3 half = (hi - lo) * 0.5f;
        const float least = std::max(1e-3f, std::min({half.x(), half.y(), half.z()}));
        r.setCcdMotionThreshold(least * 0.2f);
        r.setCcdSweptSphereRadius(least);
    } else {
        r.setCcdMotionThreshold(0.0f);
    }

    b.group = 0;
    b.mask = 0;
    for (const Entry* p : b.parts) {
        b.group |= groupOf(p->layer);
        b.mask |= maskOf(p->layer);
    }
    world.addRigidBody(&r, b.group, b.mask);
    r.setGravity(rb.useGravity_ ? bt(physics.gravity()) : btVector3(0, 0, 0));
    b.inWorld = true;
    b.rebuild = false;
}

// ---------------------------------------------------------------- resting

void World::rest(Entry& e) {
    Transform& t = const_cast<Transform&>(e.collider->transform());
    // Somebody else watches this transform: stay in the walk.
    if (t.watcher() && t.watcher() != this) return;
    auto [it, fresh] = resting.try_emplace(&t, &e);
    e.nextResting = fresh ? nullptr : std::exchange(it->second, &e);
    e.watched = &t;
    t.setWatcher(this);
}

void World::unrest(Entry& e) {
    const auto it = resting.find(e.watched);
    Entry** link = &it->second;
    while (*link != &e) link = &(*link)->nextResting;
    *link = e.nextResting;
    if (!it->second) {
        const_cast<Transform*>(e.watched)->setWatcher(nullptr);
        resting.erase(it);
    }
    e.watched = nullptr;
    e.nextResting = nullptr;
}

void World::wake(Entry& e) {
    if (!e.watched) return;
    unrest(e);
    awake.push_back(&e);
    awakeSorted = false;
}

void World::wakeAll(const Transform& t) {
    const auto it = resting.find(&t);
    if (it == resting.end()) return;
    for (Entry* e = it->second; e; e = e->nextResting) {
        e->watched = nullptr;
        awake.push_back(e);
    }
    for (Entry* e = it->second; e;) e = std::exchange(e->nextResting, nullptr);
    resting.erase(it);
    const_cast<Transform&>(t).setWatcher(nullptr);
    awakeSorted = false;
}

void World::watchedChanged(Transform& t) {
    wakeAll(t);
}

// ---------------------------------------------------------------- per step

void World::syncPose(Body& b, bool step) {
    Rigidbody& rb = *b.rb;
    btRigidBody& r = *b.body;
    const Transform& t = rb.transform();
    glm::vec3 p = t.position();
    glm::quat q = t.rotation();
    const bool moves = step && (rb.movePosition_ || rb.moveRotation_);
    if (moves) {
        p = rb.movePosition_.value_or(p);
        q = rb.moveRotation_.value_or(q);
        rb.movePosition_.reset();
        rb.moveRotation_.reset();
    }
    if (step) {
        b.moved = moves;
        b.velocityBefore = gl(r.getLinearVelocity());
    }
    const btTransform target = bt(p, q);
    if (rb.kinematic_) {
        // Bullet derives the kinematic velocity from the change over the step.
        if (!(r.getWorldTransform() == target)) {
            r.setWorldTransform(target);
            world.updateSingleAabb(&r);
        }
        return;
    }
    if (!moves && p == b.writtenPos && q == b.writtenRot) return;
    // Someone placed the body: a teleport that keeps its velocity. A short one, as a round
    // moved each frame makes, is taken to go on alike for a few more.
    r.setWorldTransform(target);
    r.setInterpolationWorldTransform(target);
    const glm::vec3 move = p - b.writtenPos;
    if (glm::dot(move, move) < kAheadLimit * kAheadLimit) broadphase.ahead = bt(move * kAheadMoves);
    world.updateSingleAabb(&r);
    broadphase.ahead.setZero();
    if (!moves) {
        b.writtenPos = p;
        b.writtenRot = q;
    }
}

void World::refilter(Entry& e, int layer) {
    // Same layer, same matrix: the filter in Bullet is what it was.
    if (layer == e.layer && e.matrixSeen == physics.matrixChanges_) return;
    e.matrixSeen = physics.matrixChanges_;
    btCollisionObject& o = *e.object;
    if (layer == e.layer && o.getBroadphaseHandle()->m_collisionFilterMask == maskOf(layer))
        return;
    e.layer = layer;
    world.removeCollisionObject(&o);
    world.addCollisionObject(&o, groupOf(layer), maskOf(layer));
}

// A trigger riding on a body frozen in place rests with it: no overlap tests against the still
// world each step, while whatever moves into it is still met.
void World::restWithBody(Entry& e) {
    const Rigidbody& rb = *e.body->rb;
    const int want = rb.constraints_ == FreezeAll && !rb.kinematic_ ? ISLAND_SLEEPING
                                                                    : DISABLE_DEACTIVATION;
    if (e.object->getActivationState() != want) e.object->forceActivationState(want);
}

void World::sync(bool step) {
    // Destroyed since the last look: gone now, though the memory lasts to the frame's end.
    for (std::size_t i = bodies.size(); i-- > 0;)
        if (bodies[i]->rb->destroyed()) remove(*bodies[i]);
    // The resting are looked at only when something was destroyed since.
    if (const std::uint64_t marks = physics.engine_.destroyMarks(); marks != destroyMarksSeen) {
        destroyMarksSeen = marks;
        for (std::size_t i = entries.size(); i-- > 0;)
            if (entries[i]->collider->destroyed()) remove(*entries[i]);
    } else {
        for (std::size_t i = awake.size(); i-- > 0;)
            if (awake[i]->collider->destroyed()) remove(*awake[i]);
    }
    if (physics.matrixChanges_ != matrixRested) {
        matrixRested = physics.matrixChanges_;
        while (!resting.empty()) wakeAll(*resting.begin()->first);
    }
    if (!awakeSorted) {
        std::sort(awake.begin(), awake.end(),
                  [](const Entry* x, const Entry* y) { return x->id < y->id; });
        awakeSorted = true;
    }

    bool settled = false;
    for (Entry* ep : awake) {
        Entry& e = *ep;
        const Collider& c = *e.collider;
        const Transform& t = c.transform();
        const int layer = c.gameObject().layer();
        const bool linked = e.bound && !e.rebind && e.trigger == c.isTrigger() &&
                            e.parent == t.parent();
        if (linked && e.poseSeen == t.changes() && e.shapeSeen == c.shapeChanges_) {
            // Neither moved nor reshaped: only the layer may need a look.
            if (e.object) {
                refilter(e, layer);
                if (e.body) restWithBody(e);
            } else {
                e.layer = layer;
            }
            if (e.object && !e.moving()) {
                rest(e);
                settled = settled || e.watched;
            }
            continue;
        }
        ++poseSyncs;
        const WorldShape ws = c.worldShape();
        e.poseSeen = t.changes();
        e.shapeSeen = c.shapeChanges_;
        if (!linked || !sameDims(ws, e.shape)) {
            if (e.bound) unbind(e);
            bind(e, ws);
            continue;
        }
        if (e.object) {
            btCollisionObject& o = *e.object;
            if (ws.position != e.shape.position || ws.rotation != e.shape.rotation) {
                o.setWorldTransform(bt(ws.position, ws.rotation));
                world.updateSingleAabb(&o);
                e.shape = ws;
                if (!e.moving() && !e.shifted) {
                    e.shifted = true;
                    (e.indexed ? indexStale : othersStale) = true;
                }
            }
            refilter(e, layer);
        } else {
            e.layer = layer;
            glm::vec3 p;
            glm::quat r;
            relativePose(e, ws, p, r);
            e.shape = ws;
            // Children drift by rounding as the body turns; only real moves count.
            if (glm::any(glm::greaterThan(glm::abs(p - e.localPos), glm::vec3(1e-5f))) ||
                std::abs(glm::dot(r, e.localRot)) < 1.0f - 1e-7f) {
                e.localPos = p;
                e.localRot = r;
                if (e.body->direct)
                    e.body->rebuild = true;  // off the origin: needs the compound
                else if (!e.body->rebuild && e.child >= 0)
                    e.body->compound.updateChildTransform(e.child, bt(p, r), true);
            }
        }
    }

    if (settled) std::erase_if(awake, [](const Entry* e) { return e->watched != nullptr; });

    // A scene's worth of new statics: Bullet moves them into its static tree one by one over
    // the next steps and tidies that tree only slowly, which leaves rays slow. Rebuild it
    // once they have settled there.
    if (step) {
        if (boundSinceOptimize >= 32) {
            boundSinceOptimize = 0;
            optimizeIn = 3;
        }
        // Split top-down to small groups: the library's default leaves groups of 128 to a
        // cubic bottom-up merge, milliseconds at every level start for no faster rays.
        if (optimizeIn > 0 && --optimizeIn == 0)
            for (btDbvt& set : broadphase.m_sets) set.optimizeTopDown(kBottomUpLeaves);
    }

    for (auto& bp : bodies) {
        Body& b = *bp;
        int group = 0;
        int mask = 0;
        for (const Entry* p : b.parts) {
            group |= groupOf(p->layer);
            mask |= maskOf(p->layer);
        }
        if (b.rebuild || !b.inWorld || group != b.group || mask != b.mask) rebuild(b);
        syncPose(b, step);
    }
    if (step) park();
}

namespace {
bool zero(const btVector3& v) { return v.x() == 0.0f && v.y() == 0.0f && v.z() == 0.0f; }
}  // namespace

// A pair with the terrain whose box reaches none of the heights under it, and which holds no
// contact from before: the library would find nothing in it this step. A round flying over a
// mission is always in one, the terrain's box being the whole map.
bool World::idle(const btBroadphasePair& pair) {
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const bool first = o0->getCollisionShape()->getShapeType() == TERRAIN_SHAPE_PROXYTYPE;
    if (!first && o1->getCollisionShape()->getShapeType() != TERRAIN_SHAPE_PROXYTYPE) return false;
    const btCollisionObject& ground = first ? *o0 : *o1;
    const btCollisionObject& other = first ? *o1 : *o0;
    // The shape's own box (the broadphase's may reach ahead) in the terrain's frame, with room
    // to spare over the library's contact margin.
    btVector3 lo, hi;
    other.getCollisionShape()->getAabb(ground.getWorldTransform().inverse() * other.getWorldTransform(),
                                       lo, hi);
    lo -= btVector3(0.1f, 0.1f, 0.1f);
    hi += btVector3(0.1f, 0.1f, 0.1f);
    if (static_cast<const CulledHeightField*>(ground.getCollisionShape())->reaches(lo, hi)) return false;
    if (!pair.m_algorithm) return true;
    manifolds_.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds_);
    for (int i = 0; i < manifolds_.size(); ++i)
        if (manifolds_[i]->getNumContacts() > 0) return false;
    return true;
}

// A body at rest, without gravity or forces, and in no pair but idle ones (the broadphase's
// boxes are wider than the shapes) would neither move nor touch anything this step: it sleeps
// through it, so the library spends nothing on it. Pooled rounds moved by their transforms
// are most of them.
void World::park() {
    slept = 0;
    // Who could sleep, before the pairs are looked at: most pairs need no closer look then.
    for (auto& bp : bodies) {
        Body& b = *bp;
        const btRigidBody& r = *b.body;
        b.parked = b.inWorld && !b.rb->kinematic_ &&
                   r.getActivationState() == DISABLE_DEACTIVATION && zero(r.getLinearVelocity()) &&
                   zero(r.getAngularVelocity()) && zero(r.getGravity()) &&
                   zero(r.getTotalForce()) && zero(r.getTotalTorque());
    }
    const btBroadphasePairArray& overlapping = world.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < overlapping.size(); ++i) {
        const btBroadphasePair& pair = overlapping[i];
        Body* sides[2] = {nullptr, nullptr};
        int candidates = 0;
        for (int k = 0; k < 2; ++k) {
            const btBroadphaseProxy* p = k == 0 ? pair.m_pProxy0 : pair.m_pProxy1;
            Node* n = node(static_cast<const btCollisionObject*>(p->m_clientObject));
            if (!n) continue;
            sides[k] = n->isBody ? static_cast<Body*>(n) : static_cast<Entry*>(n)->body;
            if (sides[k] && sides[k]->parked) ++candidates;
        }
        if (candidates == 0 || idle(pair)) continue;
        for (Body* b : sides)
            if (b) b->parked = false;
    }
    for (auto& bp : bodies) {
        Body& b = *bp;
        if (!b.parked) continue;
        ++slept;
        btRigidBody& r = *b.body;
        r.forceActivationState(ISLAND_SLEEPING);
        // The library refreshes only awake boxes; one left alone two steps is moved into the
        // still tree, and out again at its next move, both dear. The same box again only
        // marks it as fresh.
        btBroadphaseProxy* proxy = r.getBroadphaseHandle();
        broadphase.setAabb(proxy, proxy->m_aabbMin, proxy->m_aabbMax, &dispatcher);
    }
}

void World::writeBack(float dt) {
    for (auto& bp : bodies) {
        Body& b = *bp;
        if (!b.inWorld) continue;
        Rigidbody& rb = *b.rb;
        btRigidBody& r = *b.body;
        if (b.parked) {
            b.parked = false;
            r.forceActivationState(DISABLE_DEACTIVATION);
            continue;  // where it was, to the bit
        }
        if (rb.kinematic_ && !b.moved) continue;
        btTransform pose = r.getWorldTransform();
        if (!rb.kinematic_) {
            // Drag after the solver, as if it had damped the velocity before integrating.
            if (rb.drag_ > 0.0f) {
                const btVector3 v = r.getLinearVelocity();
                const btVector3 damped = v / (1.0f + dt * rb.drag_);
                pose.setOrigin(pose.getOrigin() - (v - damped) * dt);
                r.setLinearVelocity(damped);
                r.setWorldTransform(pose);
                r.setInterpolationWorldTransform(pose);
            }
            if (rb.angularDrag_ > 0.0f)
                r.setAngularVelocity(r.getAngularVelocity() / (1.0f + dt * rb.angularDrag_));
        }
        world.updateSingleAabb(&r);  // Bullet leaves it where the step began
        Transform& t = rb.transform();
        t.setPositionAndRotation(gl(pose.getOrigin()), gl(pose.getRotation()));
        b.writtenPos = t.position();
        b.writtenRot = t.rotation();
    }
}

std::vector<Pair> World::touching() {
    std::vector<Touch>& list = touches_;
    list.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        Node* n0 = node(m->getBody0());
        Node* n1 = node(m->getBody1());
        if (!n0 || !n1) continue;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > kTouch) continue;
            Entry* a = n0->part(pt.m_index0);
            Entry* b = n1->part(pt.m_index1);
            if (!a || !b || a == b || (a->body && a->body == b->body)) continue;
            if (!physics.layersCollide(a->layer, b->layer)) continue;
            const bool trigger = a->trigger || b->trigger;
            if (trigger ? !(a->moving() || b->moving()) : !(a->dynamic() || b->dynamic()))
                continue;
            glm::vec3 normal = gl(pt.m_normalWorldOnB);  // from b towards a
            const glm::vec3 at = gl((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            glm::vec3 impulse = normal * pt.getAppliedImpulse();
            if (a->id > b->id) {
                std::swap(a, b);
                normal = -normal;
                impulse = -impulse;
            }
            list.push_back({a, b, {at, normal, pt.getDistance()}, impulse, list.size()});
        }
    }
    // In the order found within a pair, as a stable sort would leave them, without its buffer.
    std::sort(list.begin(), list.end(), [](const Touch& x, const Touch& y) {
        if (x.a->id != y.a->id) return x.a->id < y.a->id;
        if (x.b->id != y.b->id) return x.b->id < y.b->id;
        return x.seq < y.seq;
    });
    std::vector<Pair> out;
    out.reserve(pairs.size() + 4);
    for (const Touch& t : list) {
        if (out.empty() || out.back().a != t.a || out.back().b != t.b)
            out.push_back({t.a->id, t.b->id, t.a, t.b, t.a->trigger || t.b->trigger, {}, {}});
        Pair& p = out.back();
        if (!p.trigger) {
            p.points.push_back(t.point);
            p.impulse += t.impulse;
        }
    }
    return out;
}

glm::vec3 World::velocityOf(const Entry& e) const {
    if (e.controller) return static_cast<const CharacterController*>(e.collider)->velocity();
    if (e.body && e.body->inWorld) return e.body->velocityBefore;
    return glm::vec3(0.0f);
}

// ---------------------------------------------------------------- sweeps

namespace {

struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const QueryFilter& f, glm::vec3 d) : filter(f), dir(d) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.mayAccept(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool worldNormal) override {
        Node* n = node(r.m_hitCollisionObject);
        Entry* e = n ? n->part(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1)
                     : nullptr;
        if (!e || !filter.accepts(*e) || r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        const btVector3 nw = worldNormal ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                               r.m_hitNormalLocal;
        const glm::vec3 normal = glm::normalize(gl(nw));
        // Touching something we move away from (or along) does not stop us.
        if (glm::dot(normal, dir) > -1e-4f) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hit = {r.m_hitFraction, gl(r.m_hitPointLocal), normal, e};
        return r.m_hitFraction;
    }

    const QueryFilter& filter;
    glm::vec3 dir;
    std::optional<SweepHit> hit;
};

}  // namespace

std::optional<SweepHit> World::sweep(const btConvexShape& shape, glm::vec3 from, glm::quat rot,
                                     glm::vec3 to, const QueryFilter& f) {
    const glm::vec3 d = to - from;
    const float len = glm::length(d);
    if (len <= 1e-7f) return std::nullopt;
    const glm::vec3 dir = d / len;
    SweepCallback cb(f, dir);
    // Upright capsules and spheres meet the still boxes exactly; anything else is Bullet's.
    float core = -1.0f;
    float r = 0.0f;
    const bool turned = rot.x != 0.0f || rot.y != 0.0f || rot.z != 0.0f;
    if (!turned && shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE &&
        static_cast<const btCapsuleShape&>(shape).getUpAxis() == 1) {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        core = capsule.getHalfHeight();
        r = capsule.getRadius();
    } else if (!turned && shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        core = 0.0f;
        r = static_cast<const btSphereShape&>(shape).getRadius();
    }
    if (core < 0.0f) {
        world.convexSweepTest(&shape, bt(from, rot), bt(to, rot), cb);
        return cb.hit;
    }
    refreshIndex();
    const glm::vec3 reachOut = glm::vec3(r, r + core, r) + kTouch;
    const glm::vec3 lo = glm::min(from, to) - reachOut;
    const glm::vec3 hi = glm::max(from, to) + reachOut;
    const btTransform a = bt(from, rot);
    const btTransform b = bt(to, rot);
    for (btCollisionObject* o : f.triggers ? others_ : solidOthers_) {
        btBroadphaseProxy* proxy = o->getBroadphaseHandle();
        if (!proxy) continue;
        // The box first: it turns most away for less than the filter costs.
        const glm::vec3 plo = gl(proxy->m_aabbMin);
        const glm::vec3 phi = gl(proxy->m_aabbMax);
        if (glm::any(glm::lessThan(phi, lo)) || glm::any(glm::greaterThan(plo, hi))) continue;
        if (!cb.needsCollision(proxy)) continue;
        btCollisionWorld::objectQuerySingle(&shape, a, b, o, o->getCollisionShape(),
                                            o->getWorldTransform(), cb, 0.0f);
    }
    index_.walkBox(lo, hi, [&](Entry* e) {
        const glm::vec3 near = e->shape.position - e->boxHalf;
        const glm::vec3 far = e->shape.position + e->boxHalf;
        if (glm::any(glm::lessThan(far, lo)) || glm::any(glm::greaterThan(near, hi))) return;
        if (!f.accepts(*e)) return;
        const auto h = sweepCapsuleBox(from, d, core, r, e->shape.position, e->boxHalf);
        if (!h || h->fraction >= cb.m_closestHitFraction) return;
        if (glm::dot(h->normal, dir) > -1e-4f) return;
        cb.m_closestHitFraction = h->fraction;
        cb.hit = SweepHit{h->fraction, h->point, h->normal, e};
    });
    return cb.hit;
}

// ---------------------------------------------------------------- the static index

bool World::indexable(const Entry& e) const {
    if (!e.object || e.moving() || e.trigger || e.shifted || e.shape.kind != ShapeKind::Box)
        return false;
    // Turned by quarter turns only (walls run along either axis): still axis-aligned.
    const glm::mat3 m = glm::mat3_cast(e.shape.rotation);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) {
            const float a = std::abs(m[c][r]);
            if (a > 1e-5f && a < 1.0f - 1e-5f) return false;
        }
    return true;
}

glm::vec3 World::aabbHalf(const Entry& e) {
    const glm::mat3 m = glm::mat3_cast(e.shape.rotation);
    glm::vec3 h(0.0f);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            if (std::abs(m[c][r]) > 0.5f) h[r] = e.shape.halfExtents[c];
    return h;
}

void World::refreshIndex() {
    if (indexStale) {
        std::vector<Entry*> boxes;
        for (auto& e : entries) {
            e->indexed = e->bound && indexable(*e);
            if (!e->indexed) continue;
            e->boxHalf = aabbHalf(*e);
            boxes.push_back(e.get());
        }
        index_.rebuild(boxes);
        indexStale = false;
        othersStale = true;
    }
    if (othersStale) {
        others_.clear();
        solidOthers_.clear();
        for (auto& e : entries)
            if (e->object && !e->indexed) {
                others_.push_back(e->object.get());
                if (!e->trigger) solidOthers_.push_back(e->object.get());
            }
        for (auto& bp : bodies) {
            others_.push_back(bp->body.get());
            solidOthers_.push_back(bp->body.get());
        }
        othersStale = false;
    }
}

StaticIndex& World::statics() {
    refreshIndex();
    return index_;
}

const std::vector<btCollisionObject*>& World::others(bool triggers) {
    refreshIndex();
    return triggers ? others_ : solidOthers_;
}

void World::place(Entry& e, glm::vec3 position) {
    wake(e);
    e.shape.position = position;
    e.poseSeen = Entry::kUnseen;  // the next sync puts it back where its transform says
    if (!e.object) return;
    e.object->setWorldTransform(bt(position, e.shape.rotation));
    world.updateSingleAabb(e.object.get());
}

}  // namespace eng::phys
