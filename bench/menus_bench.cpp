// The hangar's frame: it redraws everything from the saved progress store every frame (17 toggles,
// 16 lock pictures, 17 highlights, the selected aircraft's statistics, two labels, the scroll
// position written back, the selected index logged), beside a frame of the results screen, which
// only watches the D key, and a frame of an empty scene. Reported: time per frame and heap
// allocations per frame once the scene runs. The menus' own components allocate nothing per frame
// (labels reuse their capacity); at the time of writing the one allocation per frame that both
// menu scenes show comes from the UI system's canvas ordering (std::stable_sort's buffer). The
// debug log goes to a sink that drops it, so that terminal output is not measured.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "engine/core/Log.h"
#include "game/GameClasses.h"
#include "game/ads/AdServices.h"
#include "game/ads/ScriptedAdService.h"
#include "platform/headless/HeadlessGame.h"

#include "BenchSupport.h"

namespace {

std::string FixtureRoot() {
    return bench::FixtureRoot("screens");
}
std::string DataRoot() {
    return bench::DataRoot();
}

// An empty scene, written once beside the fixtures' copy in the temp folder.
std::string EmptyRoot() {
    static const std::string root = [] {
        auto dir = std::filesystem::temp_directory_path() / "sortie-menus-bench";
        std::filesystem::create_directories(dir / "scenes");
        std::ofstream(dir / "scenes" / "empty.yaml") << "objects: []\n";
        return dir.string();
    }();
    return root;
}

void Frame(benchmark::State& state, const char* scene) {
    auto previous = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    platform::HeadlessGame::Options o;
    o.dataRoots = {EmptyRoot(), FixtureRoot(), DataRoot()};
    o.registerClasses = game::RegisterGameClasses;
    platform::HeadlessGame g(o);
    game::ScriptedAdService ads;
    game::AdServices services(ads, ads);
    services.Install(g.world());
    g.store().SetInt("decoration", 1500);
    g.store().SetInt("PlayerSelect", 5);
    g.store().SetInt("score", 1234);
    g.LoadScene(scene);
    g.Step(120);  // started, labels and lists at their size
    const uint64_t before = heapcount::Allocations();
    uint64_t frames = 0;
    for (auto _ : state) {
        g.Step();
        ++frames;
    }
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(heapcount::Allocations() - before) / static_cast<double>(frames));
    engine::Log::SetSink(previous);
}

void BM_HangarFrame(benchmark::State& s) {
    Frame(s, "main");
}
void BM_ResultsFrame(benchmark::State& s) {
    Frame(s, "GameOver");
}
void BM_EmptySceneFrame(benchmark::State& s) {
    Frame(s, "empty");
}
BENCHMARK(BM_HangarFrame);
BENCHMARK(BM_ResultsFrame);
BENCHMARK(BM_EmptySceneFrame);

}  // namespace

BENCHMARK_MAIN();
