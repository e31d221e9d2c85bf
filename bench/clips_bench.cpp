// Loading the game's sound clips: every data/sounds file read, checked and synthesised, as a scene
// load does on first use. Beside it, the floor that shipping pre-rendered PCM could at best reach
// (copying the same number of samples), to show what synthesising at load costs on top.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/ClipLibrary.h"

namespace {

std::string DataRoot() {
    if (const char* d = std::getenv("SORTIE_DATA")) return d;
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "data").string();
}

size_t LoadAll(engine::ClipLibrary& lib) {
    size_t samples = 0;
    for (const std::string& name : lib.AvailableNames()) samples += lib.Get(lib.Find(name))->samples.size();
    return samples;
}

void BM_SynthesiseGameClips(benchmark::State& state) {
    size_t samples = 0;
    for (auto _ : state) {
        engine::ClipLibrary lib({DataRoot()});
        samples = LoadAll(lib);
        benchmark::DoNotOptimize(samples);
    }
    state.counters["samples"] = static_cast<double>(samples);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * samples));
}
BENCHMARK(BM_SynthesiseGameClips)->Unit(benchmark::kMillisecond);

void BM_CopyPrerenderedPcm(benchmark::State& state) {
    engine::ClipLibrary lib({DataRoot()});
    std::vector<std::vector<float>> rendered;
    for (const std::string& name : lib.AvailableNames()) rendered.push_back(lib.Get(lib.Find(name))->samples);
    size_t samples = 0;
    for (auto _ : state) {
        samples = 0;
        for (const auto& pcm : rendered) {
            std::vector<float> copy(pcm);
            samples += copy.size();
            benchmark::DoNotOptimize(copy.data());
        }
    }
    state.counters["samples"] = static_cast<double>(samples);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * samples));
}
BENCHMARK(BM_CopyPrerenderedPcm)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
