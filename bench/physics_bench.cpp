/*
 * Times one 0.02 s engine frame over a field of static boxes with thirty moving bodies, once
 * without rays and once with 100. Half the movers are driven through a CharacterController and
 * half through a Rigidbody, while one more object casts rays and tallies hits, all from
 * fixedUpdate. The scene is built and settled before the timed loop, and pose syncs are counted
 * from that point so set-up stays out of the per-step figure.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>

#include "platform/engine/engine.h"
#include "platform/engine/physics/physics.h"

namespace {

using namespace eng;

class Walker : public Component {
public:
    explicit Walker(float phase) : phase_(phase) {}

protected:
    void fixedUpdate() override {
        phase_ += 0.02f;
        const glm::vec3 v(std::cos(phase_), 0.0f, std::sin(phase_));
        // Both branches give the same pace: 0.1 units a step is 5 units a second at 0.02 s. The
        // controller gets its own downward push, while the body keeps its current y velocity so
        // that a fall is not cancelled.
        if (auto* cc = gameObject().getComponent<CharacterController>())
            cc->move(v * 0.1f + glm::vec3(0, -0.2f, 0));
        else if (auto* rb = gameObject().getComponent<Rigidbody>())
            rb->setVelocity(v * 5.0f + glm::vec3(0, rb->velocity().y, 0));
    }

private:
    float phase_;
};

class Gunner : public Component {
public:
    explicit Gunner(int rays) : rays_(rays) {}
    int hits = 0;

protected:
    void fixedUpdate() override {
        Physics& p = engine().service<Physics>();
        for (int i = 0; i < rays_; ++i) {
            // With 100 rays, steps of 0.0628 radians add up to 6.28, about one full turn.
            const float a = static_cast<float>(i) * 0.0628f + turn_;
            if (p.raycast({0, 1.5f, 0}, {std::cos(a), -0.02f, std::sin(a)}, 100.0f)) ++hits;
        }
        turn_ += 0.01f;
    }

private:
    int rays_;
    float turn_ = 0.0f;
};

// A map-sized scene: 200 static boxes on a floor, 15 walking controllers, 15 capsule bodies,
// and a gunner casting its rays each step. One frame is exactly one physics step.
void BM_PhysicsStep(benchmark::State& state) {
    Engine e;
    GameObject& floor = e.create("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>(glm::vec3(120, 1, 120));
    for (int i = 0; i < 199; ++i) {
        GameObject& b = e.create("Cover");
        // Columns run from x = -47.5 to 47.5 and rows from z = -45 to 36; i = 21 lands at -42.5,
        // -36.
        const float x = static_cast<float>(i % 20) * 5.0f - 47.5f;
        const float z = static_cast<float>(i / 20) * 9.0f - 45.0f;
        const float h = 1.0f + static_cast<float>(i % 3);
        b.transform().setPosition({x, h / 2, z});
        b.addComponent<BoxCollider>(glm::vec3(1.5f, h, 1.5f));
    }
    for (int i = 0; i < 30; ++i) {
        GameObject& m = e.create("Mover");
        // Movers start midway between the covers: i = 0 is at x = -10, z = -22.5, between columns
        // -12.5 and -7.5 and rows -27 and -18.
        m.transform().setPosition({static_cast<float>(i % 6) * 5.0f - 12.5f + 2.5f, 1.05f,
                                   static_cast<float>(i / 6) * 9.0f - 22.5f});
        if (i % 2 == 0) {
            m.addComponent<CharacterController>(0.4f, 1.8f);
        } else {
            m.addComponent<CapsuleCollider>(0.4f, 1.8f);
            m.addComponent<Rigidbody>().setConstraints(FreezeRotation);
        }
        m.addComponent<Walker>(static_cast<float>(i));
    }
    auto& gunner = e.create("Gunner").addComponent<Gunner>(static_cast<int>(state.range(0)));
    for (int i = 0; i < 50; ++i) e.frame(0.02);  // settle
    Physics& physics = e.service<Physics>();
    const std::uint64_t before = physics.poseSyncs();
    for (auto _ : state) e.frame(0.02);
    benchmark::DoNotOptimize(gunner.hits);
    state.counters["colliders"] = static_cast<double>(physics.colliderCount());
    // Only the movers: the statics are not looked at again.
    state.counters["resyncs/step"] = static_cast<double>(physics.poseSyncs() - before) /
                                     static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStep)->Arg(0)->Arg(100)->ArgName("rays")->Unit(benchmark::kMicrosecond);

}  // namespace
