#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/store/pref_store.h"

namespace {

namespace fs = std::filesystem;

// A store file in a fresh scratch folder, gone with the object.
struct ScratchStore {
    ScratchStore() {
        const char* tmp = std::getenv("TMPDIR");
        std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/store-bench-XXXXXX";
        if (mkdtemp(templ.data())) dir = templ;
        store = eng::PrefStore::open((dir / "bench.prefs").string(), log);
    }
    ~ScratchStore() {
        store.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
    eng::Log log;
    std::unique_ptr<eng::PrefStore> store;
};

// The game's keys: a few dozen names, written again and again.
std::vector<std::string> keyNames(int count) {
    std::vector<std::string> keys;
    for (int k = 0; k < count; ++k) keys.push_back("Map" + std::to_string(k) + "LevelUnlock");
    return keys;
}

void BM_StoreSetInt(benchmark::State& state) {
    const auto store = eng::PrefStore::memory();
    const auto keys = keyNames(40);
    std::size_t k = 0;
    std::int32_t v = 0;
    for (auto _ : state) {
        store->setInt(keys[k], ++v);
        if (++k == keys.size()) k = 0;
    }
    benchmark::DoNotOptimize(store->getInt(keys[0]));
}
BENCHMARK(BM_StoreSetInt);

// One frame's end: about twenty changed keys committed in one transaction.
void BM_StoreFrameCommit(benchmark::State& state) {
    ScratchStore s;
    const auto keys = keyNames(20);
    std::int32_t v = 0;
    for (auto _ : state) {
        ++v;
        for (const auto& key : keys) s.store->setInt(key, v);
        s.store->commit();
    }
    state.counters["commits"] = static_cast<double>(s.store->commits());
}
BENCHMARK(BM_StoreFrameCommit)->MinTime(0.2);

// An explicit save after a few changes: the commit plus the sync to the device.
void BM_StoreSave(benchmark::State& state) {
    ScratchStore s;
    const auto keys = keyNames(5);
    std::int32_t v = 0;
    for (auto _ : state) {
        ++v;
        for (const auto& key : keys) s.store->setInt(key, v);
        s.store->save();
    }
}
BENCHMARK(BM_StoreSave)->MinTime(0.2)->Unit(benchmark::kMicrosecond);

}  // namespace
