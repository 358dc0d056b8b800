#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "aircombat/hud/Zorv_InGameUiController.h"
#include "aircombat/mission/GameController.h"
#include "app/air_pilot.h"
#include "app/session.h"
#include "scenes/aircombat/mission_ui.h"
#include "app/autoplayer.h"
#include "platform/engine/physics/physics.h"

namespace {

runner::Options airOptions(int level) {
    runner::Options o;
    o.game = "aircombat";
    o.store = ":memory:";
    o.quiet = true;
    o.level = level;
    o.shell = false;
    o.frameTime = 1.0 / 30.0;
    return o;
}

// A mission with the automatic pilot flying it, a few seconds past the calibration.
struct Sortie {
    std::unique_ptr<runner::Session> session;
    std::unique_ptr<runner::AirPilot> pilot;

    explicit Sortie(int level) {
        session = std::make_unique<runner::Session>(airOptions(level));
        session->bootGameplay();
        pilot = std::make_unique<runner::AirPilot>(*session, 1.0, 1);
        while (session->simSeconds() < 6.0) step();
    }
    void step() {
        pilot->think();
        session->frame();
    }
    bool over() const {
        const auto& e = const_cast<runner::Session&>(*session).engine();
        namespace ui = scenes::aircombat::ui;
        return pilot->finished() || runner::AutoPlayer::shown(e, ui::ScoreCard) ||
               runner::AutoPlayer::shown(e, ui::GameOver) || runner::AutoPlayer::shown(e, ui::MissionComplete);
    }
};

// A frame of an air-combat mission: the aircraft, its weapons, the units, their rounds, the
// radar, the HUD and the pilot.
void BM_AirMissionFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    auto sortie = std::make_unique<Sortie>(level);
    double asleep = 0.0;
    for (auto _ : state) {
        if (sortie->over()) {
            state.PauseTiming();
            sortie = std::make_unique<Sortie>(level);
            state.ResumeTiming();
        }
        sortie->step();
        asleep += static_cast<double>(sortie->session->engine().service<eng::Physics>().sleptBodies());
    }
    state.counters["simulated/wall"] = benchmark::Counter(
        static_cast<double>(state.iterations()) / 30.0, benchmark::Counter::kIsRate);
    // Bodies (the pooled rounds, mostly) that slept through the frame's last physics step.
    state.counters["asleep"] = asleep / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_AirMissionFrame)->Arg(1)->Arg(15);

// A mission's start from a fresh engine: the map file expanded, the terrain, the units, the
// pools and the HUD built.
void BM_AirMissionLoad(benchmark::State& state) {
    for (auto _ : state) {
        runner::Session session(airOptions(static_cast<int>(state.range(0))));
        session.bootGameplay();
        benchmark::DoNotOptimize(session.engine().objectCount());
    }
}
BENCHMARK(BM_AirMissionLoad)->Arg(1)->Arg(15)->Unit(benchmark::kMicrosecond);

}  // namespace
