#include <benchmark/benchmark.h>

#include <memory>

#include "app/autoplayer.h"
#include "app/session.h"
#include "app/trace.h"
#include "mission/CountManager.h"

namespace {

// One traced frame of a mission level with its opening soldiers on the field: the writer's own
// cost, to set beside BM_MissionFrame.
void BM_TraceFrame(benchmark::State& state) {
    runner::Options o;
    o.store = ":memory:";
    o.quiet = true;
    runner::Session session(o);
    session.bootGameplay();
    runner::AutoPlayer player(session, 0.0, 1);  // stands, so the soldiers stay on the field
    while (session.simSeconds() < 4.0) {
        player.think();
        session.frame();
    }
    runner::TraceWriter writer("/dev/null", 1);
    for (auto _ : state) writer.frame(session.engine());
    state.counters["enemies"] = CountManager::currentEnemies;
}
BENCHMARK(BM_TraceFrame);

}  // namespace
