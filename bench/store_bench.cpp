// Saved progress store: reads and writes against a plain std::unordered_map<std::string, ...>
// lookup (budget: at most twice its cost), and the battle's per-frame pattern of five writes with
// the durable backend open. "allocs/op" counts heap allocations made on the benchmark's own thread.
// GCC pairs the free() of the replacement delete below, once inlined, with the builtin new it
// assumes rather than with the replacement new, and warns wherever that inlining lands.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <unordered_map>

#include "engine/store/Store.h"

// Instrumentation only: counts this thread's allocations so steady-state figures can show zero.
namespace {
thread_local uint64_t tAllocations = 0;
}

void* operator new(std::size_t size) {
    ++tAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// The five keys a battle writes every frame, and a store as full as the game's (93 keys and some
// of the ad service's own).
const std::array<std::string, 5> kFrameKeys = {"su35lv", "su35hp", "su35spd", "su35exp", "LoadOnOff"};

std::vector<std::string> AllKeys() {
    std::vector<std::string> keys = {"decoration", "PlayerSelect", "stageLevel", "score",
                                     "bestScore",  "scrollbar",    "LoadOnOff",  "Interstitial"};
    const char* prefixes[] = {"f86",  "mig21", "f4",    "f5",   "f16", "su27", "hari", "mirage", "t50",
                              "su35", "f18",   "rafal", "fa50", "f15", "typn", "a10",  "f35"};
    for (const char* p : prefixes) {
        for (const char* s : {"lv", "hp", "spd", "exp", "Sulfur"}) keys.push_back(std::string(p) + s);
    }
    for (int n = 0; n < 8; ++n) keys.push_back("ads.setting." + std::to_string(n));
    return keys;
}

void Fill(engine::Store& store) {
    int n = 0;
    for (const auto& k : AllKeys()) store.SetInt(k, n++);
}

using PlainMap = std::unordered_map<std::string, engine::StoreValue>;
PlainMap FilledMap() {
    PlainMap map;
    int n = 0;
    for (const auto& k : AllKeys()) map[k] = engine::StoreValue{engine::StoreValue::Type::Int, n++, 0};
    return map;
}

void ReportAllocations(benchmark::State& state, uint64_t before) {
    state.counters["allocs/op"] =
        benchmark::Counter(static_cast<double>(tAllocations - before), benchmark::Counter::kAvgIterations);
}

class TempDatabase {
  public:
    TempDatabase() {
        std::string pattern = "/tmp/sortie-store-bench-XXXXXX";
        if (mkdtemp(pattern.data())) dir_ = pattern;
    }
    ~TempDatabase() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string path() const { return dir_ + "/progress.db"; }

  private:
    std::string dir_;
};

// --- the peer ---

void BM_MapRead(benchmark::State& state) {
    const PlainMap map = FilledMap();
    size_t k = 0;
    const uint64_t before = tAllocations;
    for (auto _ : state) {
        auto it = map.find(kFrameKeys[k]);
        benchmark::DoNotOptimize(it->second.i);
        k = k == 4 ? 0 : k + 1;
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_MapRead);

void BM_MapReadAbsent(benchmark::State& state) {
    const PlainMap map = FilledMap();
    const std::string absent = "su35Sulfurx";
    const uint64_t before = tAllocations;
    for (auto _ : state) benchmark::DoNotOptimize(map.find(absent) == map.end());
    ReportAllocations(state, before);
}
BENCHMARK(BM_MapReadAbsent);

void BM_MapWrite(benchmark::State& state) {
    PlainMap map = FilledMap();
    size_t k = 0;
    float v = 0;
    const uint64_t before = tAllocations;
    for (auto _ : state) {
        map[kFrameKeys[k]] = engine::StoreValue{engine::StoreValue::Type::Float, 0, v};
        benchmark::ClobberMemory();
        v += 1.0f;
        k = k == 4 ? 0 : k + 1;
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_MapWrite);

// --- the store ---

void BM_StoreRead(benchmark::State& state) {
    engine::Store store;
    Fill(store);
    size_t k = 0;
    const uint64_t before = tAllocations;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetInt(kFrameKeys[k], 0));
        k = k == 4 ? 0 : k + 1;
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_StoreRead);

void BM_StoreReadAbsent(benchmark::State& state) {
    engine::Store store;
    Fill(store);
    const std::string absent = "su35Sulfurx";
    const uint64_t before = tAllocations;
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt(absent, 0));
    ReportAllocations(state, before);
}
BENCHMARK(BM_StoreReadAbsent);

// Memory only (no dirty tracking) and with the durable backend open (a write also marks the key for
// the next hand-off); no Tick, so no hand-off happens inside the timed loop.
void BM_StoreWrite(benchmark::State& state) {
    TempDatabase db;
    engine::Store store;
    if (state.range(0) == 1 && !store.OpenDurable(db.path(), nullptr)) state.SkipWithError("open failed");
    Fill(store);
    size_t k = 0;
    float v = 0;
    const uint64_t before = tAllocations;
    for (auto _ : state) {
        store.SetFloat(kFrameKeys[k], v);
        benchmark::ClobberMemory();
        v += 1.0f;
        k = k == 4 ? 0 : k + 1;
    }
    ReportAllocations(state, before);
    store.Close();
}
BENCHMARK(BM_StoreWrite)->ArgName("durable")->Arg(0)->Arg(1);

// A battle frame: five writes and Tick. Arg 0 ticks with the wall clock (hand-off once a second, as
// in the game; the clock is sampled every 256 frames since reading it is the frame loop's cost, not
// the store's); arg 1 advances the clock by a second every frame, so every frame hands off and the
// writer thread is flooded: the worst case of the frame side of a hand-off.
void BM_StoreBattleFrame(benchmark::State& state) {
    TempDatabase db;
    engine::Store store;
    if (!store.OpenDurable(db.path(), nullptr)) state.SkipWithError("open failed");
    Fill(store);
    const bool flood = state.range(0) == 1;
    const auto start = std::chrono::steady_clock::now();
    double clock = 0;
    uint32_t frame = 0;
    float v = 0;
    // Warm up: the buffers that circulate between the two threads reach their size.
    for (int n = 0; n < 64; ++n) {
        for (const auto& key : kFrameKeys) store.SetFloat(key, v);
        store.CommitSoon();
    }
    const uint64_t before = tAllocations;
    const uint64_t handOffsBefore = store.Stats().handOffs;
    for (auto _ : state) {
        for (const auto& key : kFrameKeys) store.SetFloat(key, v);
        v += 1.0f;
        if (flood)
            clock += 1.0;
        else if ((++frame & 255) == 0)
            clock = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        store.Tick(clock);
    }
    ReportAllocations(state, before);
    state.counters["handOffs"] = static_cast<double>(store.Stats().handOffs - handOffsBefore);
    store.Close();
    state.counters["commits"] = static_cast<double>(store.Stats().commits);
}
BENCHMARK(BM_StoreBattleFrame)->ArgName("flood")->Arg(0)->Arg(1);

void BM_MapBattleFrame(benchmark::State& state) {
    PlainMap map = FilledMap();
    float v = 0;
    const uint64_t before = tAllocations;
    for (auto _ : state) {
        for (const auto& key : kFrameKeys)
            map[key] = engine::StoreValue{engine::StoreValue::Type::Float, 0, v};
        benchmark::ClobberMemory();
        v += 1.0f;
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_MapBattleFrame);

}  // namespace

BENCHMARK_MAIN();
