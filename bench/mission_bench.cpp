#include <benchmark/benchmark.h>

#include <memory>

#include "app/autoplayer.h"
#include "app/session.h"
#include "mission/CountManager.h"
#include "mission/InGameUIManager.h"
#include "mission/InputControl.h"
#include "mission/SelectTarget.h"
#include "platform/engine/physics/physics.h"

namespace {

// A level of map 1 with its opening group on the field, the automatic player fighting them.
struct Fight {
    std::unique_ptr<runner::Session> session;
    std::unique_ptr<runner::AutoPlayer> player;

    explicit Fight(int level) {
        runner::Options o;
        o.store = ":memory:";
        o.quiet = true;
        o.level = level;
        session = std::make_unique<runner::Session>(o);
        session->bootGameplay();
        player = std::make_unique<runner::AutoPlayer>(*session, 1.0, 1);
        while (CountManager::currentEnemies > 0 && session->simSeconds() < 4.0) step();
    }
    void step() {
        player->think();
        session->frame();
    }
    bool over() const {
        auto* c = InGameUIManager::instance.get();
        return !c || c->gameEnded || c->levelEnded() || player->finished();
    }
};

void BM_MissionFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    auto fight = std::make_unique<Fight>(level);
    for (auto _ : state) {
        if (fight->over()) {
            state.PauseTiming();
            fight = std::make_unique<Fight>(level);
            state.ResumeTiming();
        }
        fight->step();
    }
    state.counters["simulated/wall"] = benchmark::Counter(
        static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
    // Colliders brought in line again per frame, of how many there are.
    auto& physics = fight->session->engine().service<eng::Physics>();
    state.counters["colliders"] = static_cast<double>(physics.colliderCount());
    state.counters["resyncs/frame"] = static_cast<double>(physics.poseSyncs()) /
                                      static_cast<double>(fight->session->engine().time().frameCount());
}
BENCHMARK(BM_MissionFrame)->Arg(0)->Arg(19);

// The touch sampling and the target selection of one mid-fight frame of level 20, alone: what
// the look and aim assist add to BM_MissionFrame beside the changes in how the fight goes.
void BM_LookAndAimSampling(benchmark::State& state) {
    Fight fight(19);
    for (int i = 0; i < 120 && !fight.over(); ++i) fight.step();
    eng::GameObject* player = fight.session->engine().findWithTag("Player");
    InputControl* input = player ? player->getComponent<InputControl>() : nullptr;
    SelectTarget* selector = SelectTarget::instance.get();
    if (!input || !selector) {
        state.SkipWithError("no look and aim assist in the scene");
        return;
    }
    for (auto _ : state) {
        input->sample();
        selector->selectTargetMethod();
        benchmark::DoNotOptimize(input->lookX);
        benchmark::DoNotOptimize(selector->target);
    }
    state.counters["aimPoints"] = static_cast<double>(selector->enemies.size());
}
BENCHMARK(BM_LookAndAimSampling);

// A level's start from a fresh engine, as a fresh process starts it: the scene built and the
// navigation mesh loaded from the build's baked file (SHOOTER_NAV_DIR=/nowhere: baked instead).
void BM_MissionLevelLoad(benchmark::State& state) {
    for (auto _ : state) {
        runner::Options o;
        o.store = ":memory:";
        o.quiet = true;
        runner::Session session(o);
        session.bootGameplay();
        benchmark::DoNotOptimize(session.engine().objectCount());
    }
}
BENCHMARK(BM_MissionLevelLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
