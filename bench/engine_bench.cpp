/*
 * Times whole engine frames under two loads, many small component updates and many waiting
 * routines, and reports each as items per second.
 */
#include <benchmark/benchmark.h>

#include "platform/engine/engine.h"

namespace {

// A component with the per-frame work of a typical light behaviour.
class Spinner : public eng::Component {
protected:
    void update() override {
        transform().rotate(glm::angleAxis(engine().time().deltaTime(), glm::vec3(0, 1, 0)));
    }
};

void BM_FrameWith1000Components(benchmark::State& state) {
    eng::Engine e;
    for (int i = 0; i < 100; ++i) {
        auto& parent = e.create("Group" + std::to_string(i));
        // Nine children plus the parent's own Spinner make 10 per group, 1000 over 100 groups; the
        // item count below relies on it.
        for (int j = 0; j < 9; ++j) e.create("Item", parent).addComponent<Spinner>();
        parent.addComponent<Spinner>();
    }
    // Runs before the timed loop, so the first frame's cost is not measured.
    e.frame();
    for (auto _ : state) e.frame();
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameWith1000Components);

class Waiter : public eng::Component {
public:
    static eng::Routine everyFrame() {
        // Never finishes, so each later frame still has every routine to resume.
        for (;;) co_await eng::NextFrame{};
    }
};

void BM_RoutineResumes(benchmark::State& state) {
    eng::Engine e;
    const auto count = static_cast<int>(state.range(0));
    auto& holder = e.create("Holder").addComponent<Waiter>();
    for (int i = 0; i < count; ++i) holder.startRoutine(Waiter::everyFrame());
    for (auto _ : state) e.frame();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RoutineResumes)->Arg(1000);

}  // namespace
