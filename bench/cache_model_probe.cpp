// What the cache view's model counts for a few plain access patterns, so that the battle's counts
// in bench/README.md can be read against them. Each case walks 16,384 elements once after a 64 MB
// sweep has pushed everything out of the last level (the model's 8 MB, this machine's 32 MB), so
// every line it touches comes from memory.
//
// Under callgrind (--collect-atstart=no, the cache model of bench/README.md) only the walks are
// counted: last-level misses over 16,384 x iterations give lines per element. Natively the timings
// show what the machine itself makes of the same patterns.
//
//   ReadOneStream       one line per element, front to back
//   ReadTwoStreams      the same, and a second array in step (the battle's update walk: the
//                       component's line and its transform's line)
//   ReadWithLookup      one stream, and per element one 12-byte entry of a 192 KB table at a
//                       scattered index (a pose pushed to the contact world finds its slot so)
//   WriteOneStream      one line per element written front to back (the contact step's per-step
//                       arrays)
//   ReadEveryOtherLine  the first line of each 128-byte element, front to back (the update walk
//                       over a slab of two-line components that reads their first line)
//   ReadScattered       one line per element in a shuffled order: the non-sequential reference
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <random>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define PROBE_TOGGLE_COLLECT() CALLGRIND_TOGGLE_COLLECT
#else
#define PROBE_TOGGLE_COLLECT()
#endif

namespace {

constexpr size_t kElements = 16384;

struct alignas(64) Line {
    uint64_t word[8];
};
struct Entry {
    uint32_t slot, generation, alive;
};

struct Probe {
    std::vector<Line> a = std::vector<Line>(kElements), b = std::vector<Line>(kElements);
    std::vector<Line> wide = std::vector<Line>(2 * kElements);
    std::vector<Entry> table = std::vector<Entry>(kElements);
    std::vector<uint32_t> scattered = std::vector<uint32_t>(kElements);
    std::vector<char> sweep = std::vector<char>(64u << 20);

    Probe() {
        std::iota(scattered.begin(), scattered.end(), 0u);
        std::shuffle(scattered.begin(), scattered.end(), std::mt19937(7));
    }
    void Evict() {
        std::memset(sweep.data(), static_cast<int>(sweep[1] + 1), sweep.size());
        benchmark::DoNotOptimize(sweep.data());
    }
};

template <class Walk>
void Run(benchmark::State& state, Walk walk) {
    Probe p;
    uint64_t sum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        p.Evict();
        state.ResumeTiming();
        PROBE_TOGGLE_COLLECT();
        sum += walk(p);
        PROBE_TOGGLE_COLLECT();
    }
    benchmark::DoNotOptimize(sum);
    state.counters["ns_per_element"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kElements),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ReadOneStream(benchmark::State& state) {
    Run(state, [](Probe& p) {
        uint64_t s = 0;
        for (size_t i = 0; i < kElements; ++i) s += p.a[i].word[0];
        return s;
    });
}
void BM_ReadTwoStreams(benchmark::State& state) {
    Run(state, [](Probe& p) {
        uint64_t s = 0;
        for (size_t i = 0; i < kElements; ++i) s += p.a[i].word[0] + p.b[i].word[1];
        return s;
    });
}
void BM_ReadWithLookup(benchmark::State& state) {
    Run(state, [](Probe& p) {
        uint64_t s = 0;
        for (size_t i = 0; i < kElements; ++i) s += p.a[i].word[0] + p.table[p.scattered[i]].slot;
        return s;
    });
}
void BM_WriteOneStream(benchmark::State& state) {
    Run(state, [](Probe& p) {
        for (size_t i = 0; i < kElements; ++i) p.a[i].word[0] = i;
        return p.a[kElements / 2].word[0];
    });
}
void BM_ReadEveryOtherLine(benchmark::State& state) {
    Run(state, [](Probe& p) {
        uint64_t s = 0;
        for (size_t i = 0; i < kElements; ++i) s += p.wide[2 * i].word[0];
        return s;
    });
}
void BM_ReadScattered(benchmark::State& state) {
    Run(state, [](Probe& p) {
        uint64_t s = 0;
        for (size_t i = 0; i < kElements; ++i) s += p.a[p.scattered[i]].word[0];
        return s;
    });
}

}  // namespace

BENCHMARK(BM_ReadOneStream)->Iterations(20);
BENCHMARK(BM_ReadTwoStreams)->Iterations(20);
BENCHMARK(BM_ReadWithLookup)->Iterations(20);
BENCHMARK(BM_WriteOneStream)->Iterations(20);
BENCHMARK(BM_ReadEveryOtherLine)->Iterations(20);
BENCHMARK(BM_ReadScattered)->Iterations(20);

BENCHMARK_MAIN();
