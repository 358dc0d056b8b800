#include <benchmark/benchmark.h>

#include <memory>

#include "app/autoplayer.h"
#include "app/session.h"
#include "deathmatch/TDMManager.h"

namespace {

// A deathmatch on map 1 with its eight fighters in: three teammates, four rivals and the
// automatic player.
struct Match {
    std::unique_ptr<runner::Session> session;
    std::unique_ptr<runner::AutoPlayer> player;

    Match() {
        runner::Options o;
        o.store = ":memory:";
        o.quiet = true;
        o.mode = 4;
        session = std::make_unique<runner::Session>(o);
        session->bootGameplay();
        player = std::make_unique<runner::AutoPlayer>(*session, 1.0, 1);
        // Past the match-making and the count-in: the bots are on the field.
        while (session->simSeconds() < 9.0) step();
    }
    void step() {
        player->think();
        session->frame();
    }
    bool over() const {
        const TDMManager* m = TDMManager::Instance.get();
        return !m || m->GameCompleted || player->finished();
    }
};

void BM_MatchFrame(benchmark::State& state) {
    auto match = std::make_unique<Match>();
    for (auto _ : state) {
        if (match->over()) {
            state.PauseTiming();
            match = std::make_unique<Match>();
            state.ResumeTiming();
        }
        match->step();
    }
    state.counters["simulated/wall"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MatchFrame);

}  // namespace
