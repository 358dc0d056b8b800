#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/engine/engine.h"
#include "platform/engine/nav/baked_mesh.h"
#include "platform/engine/nav/nav_agent.h"
#include "platform/engine/nav/navigation.h"
#include "platform/engine/random.h"

namespace {

// A 200 x 200 ground with 60 cover boxes of assorted sizes, some turned, from a fixed seed.
std::vector<eng::NavBox> coverMap() {
    eng::Random random(7);
    std::vector<eng::NavBox> boxes{{{0, -0.5f, 0}, {100, 0.5f, 100}, {1, 0, 0, 0}}};
    for (int i = 0; i < 60; ++i) {
        const glm::vec3 half(random.range(0.5f, 3.0f), random.range(0.5f, 1.5f),
                             random.range(0.5f, 3.0f));
        const glm::vec3 at(random.range(-90.0f, 90.0f), half.y, random.range(-90.0f, 90.0f));
        const float yaw = random.range(0.0f, 1.5f);
        boxes.push_back({at, half, glm::angleAxis(yaw, glm::vec3(0, 1, 0))});
    }
    return boxes;
}

void BM_NavBuild200x200With60Boxes(benchmark::State& state) {
    eng::Engine e;
    auto& nav = e.service<eng::Navigation>();
    nav.setBakedFolder({});  // bakes, never loads
    const auto boxes = coverMap();
    eng::NavSettings settings;
    settings.cellSize = static_cast<float>(state.range(0)) / 10.0f;
    // Two maps in turn, so every build bakes instead of reusing the last bake.
    auto other = boxes;
    other.back().center.x += 1.0f;
    bool flip = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(nav.build(flip ? other : boxes, settings));
        flip = !flip;
    }
}
BENCHMARK(BM_NavBuild200x200With60Boxes)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// The next level of the same map: the bake is kept and only the crowd is set up again.
void BM_NavRebuildSameMap(benchmark::State& state) {
    eng::Engine e;
    auto& nav = e.service<eng::Navigation>();
    const auto boxes = coverMap();
    nav.build(boxes);
    for (auto _ : state) benchmark::DoNotOptimize(nav.build(boxes));
}
BENCHMARK(BM_NavRebuildSameMap)->Unit(benchmark::kMicrosecond);

// A level's start with the mesh the build baked: the file found by its hash, read, checked and
// handed to Detour, and the crowd set up. Two maps in turn, so the kept bake never serves.
void BM_NavLoadBaked(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("shooter-navbench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto boxes = coverMap();
    auto other = boxes;
    other.back().center.x += 1.0f;
    std::string reason;
    if (!eng::nav::writeBaked(dir / "A.navmesh", boxes, {}, &reason) ||
        !eng::nav::writeBaked(dir / "B.navmesh", other, {}, &reason)) {
        state.SkipWithError(reason.c_str());
        return;
    }
    {
        eng::Engine e;
        auto& nav = e.service<eng::Navigation>();
        nav.setBakedFolder(dir);
        bool flip = false;
        for (auto _ : state) {
            benchmark::DoNotOptimize(nav.build(flip ? other : boxes));
            flip = !flip;
        }
        state.counters["bakedAtLoad"] = static_cast<double>(e.log().lines().size());
        state.counters["fileBytes"] =
            static_cast<double>(std::filesystem::file_size(dir / "A.navmesh"));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_NavLoadBaked)->Unit(benchmark::kMicrosecond);

// 30 agents crossing the map, each sent somewhere new when it arrives.
void BM_NavFrame30Agents(benchmark::State& state) {
    eng::Engine e;
    auto& nav = e.service<eng::Navigation>();
    nav.build(coverMap());
    eng::Random random(11);
    const auto somewhere = [&] {
        return glm::vec3(random.range(-80.0f, 80.0f), 0, random.range(-80.0f, 80.0f));
    };
    std::vector<eng::NavAgent*> agents;
    for (int i = 0; i < 30; ++i) {
        auto& o = e.create("Soldier");
        o.transform().setPosition(somewhere());
        auto& a = o.addComponent<eng::NavAgent>();
        a.setDestination(somewhere());
        agents.push_back(&a);
    }
    e.frame();
    for (auto _ : state) {
        for (auto* a : agents)
            if (!a->hasPath()) a->setDestination(somewhere());
        e.frame();
    }
    state.counters["onMesh"] = nav.agentCount();
}
BENCHMARK(BM_NavFrame30Agents)->Unit(benchmark::kMicrosecond);

// 30 agents chasing a moving target, sent after it again every frame as soldiers are.
void BM_NavFrame30AgentsChasing(benchmark::State& state) {
    eng::Engine e;
    e.service<eng::Navigation>().build(coverMap());
    eng::Random random(13);
    std::vector<eng::NavAgent*> agents;
    for (int i = 0; i < 30; ++i) {
        auto& o = e.create("Soldier");
        o.transform().setPosition(
            glm::vec3(random.range(-80.0f, 80.0f), 0, random.range(-80.0f, 80.0f)));
        agents.push_back(&o.addComponent<eng::NavAgent>());
    }
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 0.01f;
        const glm::vec3 player(40.0f * std::cos(angle), 0, 40.0f * std::sin(angle));
        for (auto* a : agents) a->setDestination(player);
        e.frame();
    }
}
BENCHMARK(BM_NavFrame30AgentsChasing)->Unit(benchmark::kMicrosecond);

}  // namespace
