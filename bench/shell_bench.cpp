#include <benchmark/benchmark.h>

#include <memory>

#include "app/session.h"

namespace {

runner::Options quietOptions() {
    runner::Options o;
    o.store = ":memory:";
    o.quiet = true;
    return o;
}

// A frame of the main menu at rest: the panels, their helpers, the calendar's tick.
void BM_MenuFrame(benchmark::State& state) {
    runner::Session session(quietOptions());
    session.loadScene(1);
    for (int i = 0; i < 120; ++i) session.frame();  // past the start-up and the calendar's opening
    for (auto _ : state) session.frame();
}
BENCHMARK(BM_MenuFrame);

// What returning to the menu costs: the whole menu scene built afresh.
void BM_MenuLoad(benchmark::State& state) {
    runner::Session session(quietOptions());
    for (auto _ : state) {
        session.loadScene(1);
        session.frame();
    }
}
BENCHMARK(BM_MenuLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
