/*
 * Keeps a Bullet world in step with the engine: registration and setting changes mark it stale, a
 * sync brings it in line, and each step ends by turning touching pairs into hook calls.
 * physicsStep syncs, steps, writes back and then delivers, in that order. Delivery merges this
 * step's pairs with those kept from the step before, snapshots both sides of each event, and then
 * runs the handlers, which may add or remove colliders.
 */
#include "platform/engine/physics/physics.h"

#include "platform/engine/engine.h"
#include "platform/engine/physics/world.h"

namespace eng {

using phys::bt;

Physics::Physics(Engine& engine) : engine_(engine), world_(std::make_unique<phys::World>(*this)) {
    // Row i holds a bit for each layer that layer i collides with. It is filled after world_ is
    // built, so World's constructor must not read it.
    matrix_.fill(kAllLayers);
}

// Defined here, where world.h completes phys::World, as unique_ptr needs to delete it.
Physics::~Physics() = default;

void Physics::setGravity(glm::vec3 g) {
    gravity_ = g;
    world_->world.setGravity(bt(g));
    // Bullet keeps gravity per body and its world setter skips sleeping ones, so each body that
    // uses gravity is given the new value directly.
    for (auto& b : world_->bodies)
        if (b->rb->useGravity()) b->body->setGravity(bt(g));
}

// Writes both halves so the matrix stays symmetric: switching off 3 and 5 clears bit 5 of row 3
// and bit 3 of row 5. Layers outside 0 to 31 are ignored, since they would index past the array or
// overshift.
void Physics::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    const auto set = [&](int row, int bit) {
        if (collide)
            matrix_[row] |= 1u << bit;
        else
            matrix_[row] &= ~(1u << bit);
    };
    set(a, b);
    set(b, a);
    ++matrixChanges_;
    touch();  // the next sync refilters what is in the world
}

bool Physics::layersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return ((matrix_[a] >> b) & 1u) != 0;
}

void Physics::add(Collider& c) {
    world_->add(c);
    touch();
}

void Physics::remove(Collider& c) {
    if (c.entry_) world_->remove(*c.entry_);
    touch();
}

void Physics::add(Rigidbody& rb) {
    world_->add(rb);
    touch();
}

void Physics::remove(Rigidbody& rb) {
    if (rb.body_) world_->remove(*rb.body_);
    touch();
}

void Physics::sync() {
    world_->sync(false);
    stale_ = false;
}

// Syncs even when stale_ is false, because moving a transform does not by itself set the flag.
void Physics::syncTransforms() { sync(); }

std::size_t Physics::colliderCount() const { return world_->entries.size(); }
std::size_t Physics::bodyCount() const { return world_->bodies.size(); }
std::uint64_t Physics::poseSyncs() const { return world_->poseSyncs; }

std::size_t Physics::sleptBodies() const { return world_->slept; }

std::size_t Physics::restingColliders() const {
    return world_->entries.size() - world_->awake.size();
}

void Physics::physicsStep(float dt) {
    world_->sync(true);
    world_->statics();  // the broadphase's walks within the step read the lists as they stand
    world_->broadphase.stepping = world_.get();
    // Zero substeps makes Bullet advance once by exactly dt, with no time carried over between
    // calls.
    world_->world.stepSimulation(dt, 0);
    world_->broadphase.stepping = nullptr;
    world_->writeBack(dt);
    deliver();
    // Set last, so a query made by a handler, which clears the flag when it syncs, cannot leave it
    // clear.
    stale_ = true;
}

namespace {

enum class Phase { Enter, Stay, Exit };

// One side of a pair, captured before any handler runs: handlers may remove colliders.
struct Side {
    Collider* collider = nullptr;
    // Tells this registration from a later one, should a handler disable the collider and enable
    // it again.
    std::uint64_t id = 0;
    GameObject* bodyObject = nullptr;
    Rigidbody* rb = nullptr;
    glm::vec3 velocity{0.0f};
};

struct Event {
    Phase phase;
    // Points into deliver's local lists, which outlive the events.
    const phys::Pair* pair;
    Side a;
    Side b;
};

template <class F>
void notify(GameObject& object, F&& call) {
    // Handlers may add components (they hear from the next contact on); none leaves the list
    // before the frame's end, so the list is walked in place, without a copy a call.
    const auto& components = object.components();
    const std::size_t count = components.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Component& c = *components[i]; Hooks::live(c)) call(c);
}

// Tells self's object about other, then the object of self's body when that is a different one, so
// a collider on the body's own object is heard once.
void send(const Event& ev, const Side& self, const Side& other, bool flip) {
    GameObject& own = self.collider->gameObject();
    GameObject* body = self.bodyObject && self.bodyObject != &own ? self.bodyObject : nullptr;
    if (ev.pair->trigger) {
        Collider& o = *other.collider;
        const auto call = [&](Component& c) {
            switch (ev.phase) {
                case Phase::Enter: Hooks::triggerEnter(c, o); break;
                case Phase::Stay: Hooks::triggerStay(c, o); break;
                case Phase::Exit: Hooks::triggerExit(c, o); break;
            }
        };
        notify(own, call);
        if (body) notify(*body, call);
        return;
    }
    Contact k;
    k.collider = other.collider;
    k.gameObject = &other.collider->gameObject();
    k.rigidbody = other.rb;
    k.tag = k.gameObject->tag();
    k.name = k.gameObject->name();
    k.thisCollider = self.collider;
    k.relativeVelocity = other.velocity - self.velocity;
    if (ev.phase != Phase::Exit) {
        // Pairs are stored as side a sees them. For b, an impulse of (0, 5, 0) becomes (0, -5, 0),
        // and the normals turn likewise.
        const float sign = flip ? -1.0f : 1.0f;
        k.impulse = ev.pair->impulse * sign;
        k.points = ev.pair->points;
        for (auto& p : k.points) p.normal *= sign;
    }
    const auto call = [&](Component& c) {
        switch (ev.phase) {
            case Phase::Enter: Hooks::collisionEnter(c, k); break;
            case Phase::Stay: Hooks::collisionStay(c, k); break;
            case Phase::Exit: Hooks::collisionExit(c, k); break;
        }
    };
    notify(own, call);
    if (body) notify(*body, call);
}

}  // namespace

void Physics::deliver() {
    phys::World& w = *world_;
    const std::vector<phys::Pair> now = w.touching();
    const std::vector<phys::Pair> before = std::move(w.pairs);
    // A copy, so handlers that change w.pairs leave the events' pointers intact.
    w.pairs = now;

    const auto side = [&](phys::Entry* e) {
        Side s;
        s.collider = e->collider;
        s.id = e->id;
        if (e->body) {
            s.rb = e->body->rb;
            s.bodyObject = &s.rb->gameObject();
        }
        s.velocity = w.velocityOf(*e);
        return s;
    };
    std::vector<Event> events;
    const auto push = [&](Phase phase, const phys::Pair& p) {
        events.push_back({phase, &p, side(p.a), side(p.b)});
    };
    std::size_t i = 0;
    std::size_t j = 0;
    const auto less = [](const phys::Pair& x, const phys::Pair& y) {
        return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi;
    };
    // A merge of two lists that must both be sorted by (lo, hi). With before (1,2), (1,5) and now
    // (1,5), (3,4), it yields Exit for (1,2), Stay for (1,5) and Enter for (3,4).
    while (i < before.size() || j < now.size()) {
        if (j == now.size() || (i < before.size() && less(before[i], now[j]))) {
            push(Phase::Exit, before[i++]);
        } else if (i == before.size() || less(now[j], before[i])) {
            push(Phase::Enter, now[j++]);
        } else {
            if (before[i].trigger == now[j].trigger) {
                push(Phase::Stay, now[j]);
            } else {  // became or stopped being a trigger pair
                push(Phase::Exit, before[i]);
                push(Phase::Enter, now[j]);
            }
            ++i;
            ++j;
        }
    }

    const auto alive = [](const Side& s) {
        return s.collider->entry_ && s.collider->entry_->id == s.id && !s.collider->destroyed();
    };
    for (const Event& ev : events) {
        if (!alive(ev.a) || !alive(ev.b)) continue;
        send(ev, ev.a, ev.b, false);
        // Checked again because the first side's handlers may have removed either collider.
        if (!alive(ev.a) || !alive(ev.b)) continue;
        send(ev, ev.b, ev.a, true);
    }
}

}  // namespace eng
