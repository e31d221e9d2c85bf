// Whole battle frames (HeadlessGame::Step: World::RunFrame and the store's tick) of a stress battle
// of the real game components, each figure beside its peer in the same run:
//
//   BattleFrame/0    1,000 enemies and about 20,000 shots, contacts by the engine's uniform grid
//   BattleFrame/1    the same battle with frame step 4 done by Box2D's b2DynamicTree
//   BattleFrame/2    ... and by brute force over every pair of colliders of meeting layers
//   BattleGrowth/N   the battle at N objects (enemies + shots, 1k to 32k) in the same proportions
//                    and at the same density (the field grows with the crowd): ns per object
//   StartToFirstFrame/0  creating the HeadlessGame, loading the stress scene, its first frame
//   StartToFirstFrame/1  the same for data/scenes/game.yaml (registered only once it exists)
//
// The battle (bench/data/scenes/stress_battle.yaml, templates in bench/data/templates/stress,
// layers of data/physics.yaml): the real player craft (PlayerCtrol, PlayerStatus, its main weapon)
// flying a circle; enemies (EnemyControllor), half of them chasing the player once it comes within
// 10 units (giving up beyond 12), half on random waypoints, all keeping their mounted WeaponCtrol
// on the player; escort batteries of the player's side (WeaponCtrol, four muzzles, turning) on a
// lattice over the field. Shots are real Shot components: player rounds end on the enemies they
// hit, enemy rounds on the player, the rest at the end of their lifetime, and the weapons keep
// firing, so the counts hold steady. Enemies die of their hits (score, floating score, explosion,
// pickup); the driver replaces them, and those that outlive 20 s, at random points of the field.
// The density is a busy screen of the game (about 16 enemies and 300 shots in an 18 x 10 view),
// repeated over a field of 144 x 80 for 21,000 objects.
//
// Each timed frame is timed on its own; the figures are the median frame and its 90th percentile,
// after 40 s of battle (a minute for BattleFrame/0, which counts allocations). Also reported: the
// contact step's time per frame, heap allocations per frame (a breakpoint on FrameAllocation stops
// at each one made in a timed frame), the census of the battle and the resident set size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "PeerContacts.h"
#include "StepTimer.h"
#include "StressBattle.h"
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/ContactSystem.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UiSystem.h"
#include "game/GameClasses.h"
#include "game/enemies/EnemyControllor.h"
#include "game/items/Item.h"
#include "game/weapons/Shot.h"
#include "platform/headless/HeadlessGame.h"
#include "support/HeapCount.h"

// Under callgrind (--collect-atstart=no) only the timed frames are counted: the cache view in
// bench/README.md. Elsewhere the toggle does nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define BENCH_TOGGLE_COLLECT() CALLGRIND_TOGGLE_COLLECT
#else
#define BENCH_TOGGLE_COLLECT()
#endif

// Heap allocations are counted for the whole process (support/HeapCount.h); inside a timed frame
// each one passes FrameAllocation: `break FrameAllocation` in gdb.

namespace {

std::filesystem::path SourceRoot() {
    return std::filesystem::path(__FILE__).parent_path().parent_path();
}
std::string BenchDataRoot() {
    return (SourceRoot() / "bench" / "data").string();
}
std::string DataRoot() {
    if (const char* d = std::getenv("SORTIE_DATA")) return d;
    return (SourceRoot() / "data").string();
}

using bench::Circler;
using bench::DirectorSink;
using bench::StressDriver;

platform::HeadlessGame::Options StressOptions() {
    return bench::StressOptions(BenchDataRoot(), DataRoot());
}

// ---- measuring ----

struct Memory {
    double rssMb = 0, peakMb = 0;
};
Memory ReadMemory() {
    Memory m;
    std::ifstream in("/proc/self/status");
    std::string key;
    double kb = 0;
    while (in >> key) {
        if (key == "VmRSS:" && in >> kb)
            m.rssMb = kb / 1024;
        else if (key == "VmHWM:" && in >> kb)
            m.peakMb = kb / 1024;
    }
    return m;
}

// The stress battle at `objects` enemies + shots. 21,000 is the battle the scene describes; other
// sizes scale the counts with it and the field's sides with its square root.
struct Battle {
    static constexpr int kBaseObjects = 21000;
    platform::HeadlessGame game{StressOptions()};
    engine::ContactSystem* contacts = nullptr;
    bench::StepTimer timer;
    engine::WorldSystem* step = nullptr;  // what runs frame step 4 now

    explicit Battle(int objects) : timer(Contacts(game)) {
        game.LoadScene("stress_battle");
        engine::World& w = game.world();
        contacts = w.GetService<engine::ContactSystem>();
        const double k = static_cast<double>(objects) / kBaseObjects, side = std::sqrt(k);
        auto* driver = w.FindByPath("Battle")->GetComponent<StressDriver>();
        driver->enemies = std::max(1, static_cast<int32_t>(std::lround(driver->enemies * k)));
        driver->batteries = std::max(1, static_cast<int32_t>(std::lround(driver->batteries * k)));
        const engine::Rect f = driver->field;
        driver->field = {static_cast<float>(f.x * side), static_cast<float>(f.y * side),
                         static_cast<float>(f.width * side), static_cast<float>(f.height * side)};
        // Distances scale with the field, speeds stay: the player flies a wider circle as fast, and
        // enemies take up and give up the chase at distances in proportion.
        auto* circler = w.FindByPath("Player")->GetComponent<Circler>();
        circler->radius *= static_cast<float>(side);
        circler->period *= static_cast<float>(side);
        if (auto* e = driver->enemy.prototype()->GetComponent<game::EnemyControllor>())
            e->chaseRange = e->chaseRange * static_cast<float>(side);
        // The scene's pools hold the 21,000-object battle from load; a larger battle holds as many
        // more in proportion, ready before its first frame.
        if (k > 1) {
            std::vector<std::pair<std::string, size_t>> declared;
            w.templates().ForEachPool([&](const engine::Templates::PoolFigures& f) {
                declared.emplace_back(std::string(f.path), f.declared);
            });
            for (const auto& [path, copies] : declared)
                w.ReservePool(w.FindPrototype(path),
                              static_cast<size_t>(std::ceil(static_cast<double>(copies) * k)));
        }
        Use(&timer);
    }
    ~Battle() { Use(contacts); }

    static engine::ContactSystem& Contacts(platform::HeadlessGame& g) {
        return *g.world().GetService<engine::ContactSystem>();
    }
    // Puts `s` in frame step 4 in place of what ran it.
    void Use(engine::WorldSystem* s) {
        engine::World& w = game.world();
        w.RemoveSystem(step ? step : contacts);
        w.AddSystem(s);
        step = s;
    }

    void Frame() {
        game.Step();
        game.audio().Clear();  // keeps its capacity: the recording is the harness's, not the game's
    }
    void Warm(int frames) {
        for (int i = 0; i < frames; ++i) Frame();
    }

    struct Census {
        size_t playerShots = 0, enemyShots = 0, enemies = 0, items = 0;
    };
    Census Count() {
        Census c;
        const int playerShot = Layer("playerShot");
        const engine::ClassInfo* shot = &game::Shot::Describe();
        const engine::ClassInfo* enemy = &game::EnemyControllor::Describe();
        const engine::ClassInfo* item = &game::Item::Describe();
        game.world().ForEachComponent([&](engine::Component& comp) {
            const engine::ClassInfo* k = &comp.Class();
            if (k == shot) (comp.gameObject().layer() == playerShot ? c.playerShots : c.enemyShots) += 1;
            c.enemies += k == enemy;
            c.items += k == item;
        });
        return c;
    }
    int Layer(const char* name) const { return contacts->config().LayerIndex(name); }
};

// Frames of battle before the timed ones: 40 s at 60 frames a second (two enemy lives), so the
// crowd, the pools and the lists have reached the battle's size; the run that counts allocations
// takes a minute. BATTLE_WARM_FRAMES overrides both (short runs under a profiler).
int WarmFrames(int standard) {
    const char* e = std::getenv("BATTLE_WARM_FRAMES");
    return e ? std::atoi(e) : standard;
}

// Runs the timed frames and reports the median frame, the contact step's time, allocations, memory
// and the census. `step` times frame step 4; `pairsNow()` tells how many pairs its last run found.
template <class Pairs>
void Measure(benchmark::State& state, Battle& b, const bench::StepTimer& step, Pairs&& pairsNow,
             size_t nominalObjects) {
    std::vector<double> frames;
    frames.reserve(1 << 16);
    const uint64_t contactsBefore = step.nanoseconds;
    const DirectorSink* director = b.game.world().FindByPath("GameController")->GetComponent<DirectorSink>();
    const int64_t killsBefore = director->kills;
    uint64_t allocs = 0;
    BENCH_TOGGLE_COLLECT();
    for (auto _ : state) {
        const uint64_t before = heapcount::Allocations();
        heapcount::Watch(true);
        const auto t0 = std::chrono::steady_clock::now();
        b.game.Step();
        const auto t1 = std::chrono::steady_clock::now();
        heapcount::Watch(false);
        allocs += heapcount::Allocations() - before;
        if (frames.size() < frames.capacity())
            frames.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        b.game.audio().Clear();
    }
    BENCH_TOGGLE_COLLECT();
    const double n = static_cast<double>(state.iterations());
    const Memory mem = ReadMemory();
    const Battle::Census census = b.Count();
    const size_t pairs = pairsNow();
    std::sort(frames.begin(), frames.end());
    const double median = frames.empty() ? 0 : frames[frames.size() / 2];
    const double p90 = frames.empty() ? 0 : frames[frames.size() * 9 / 10];
    const size_t objects = census.playerShots + census.enemyShots + census.enemies;
    state.counters["median_us"] = median;
    state.counters["p90_us"] = p90;
    state.counters["ns_per_object"] = median * 1000 / static_cast<double>(std::max<size_t>(objects, 1));
    state.counters["contacts_us"] = static_cast<double>(step.nanoseconds - contactsBefore) / 1000 / n;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / n;
    state.counters["kills_per_frame"] = static_cast<double>(director->kills - killsBefore) / n;
    state.counters["enemies"] = static_cast<double>(census.enemies);
    state.counters["player_shots"] = static_cast<double>(census.playerShots);
    state.counters["enemy_shots"] = static_cast<double>(census.enemyShots);
    state.counters["items"] = static_cast<double>(census.items);
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["nominal"] = static_cast<double>(nominalObjects);
    state.counters["game_objects"] = static_cast<double>(b.game.world().objectCount());
    state.counters["pairs"] = static_cast<double>(pairs);
    // BATTLE_POOLS=1: each template's pool (declared, made, most out at once) for the scene's sizes.
    if (std::getenv("BATTLE_POOLS")) {
        std::fprintf(stderr, "routines: most alive at once %zu\n", b.game.world().routines().mostLive());
        b.game.world().templates().ForEachPool([&](const engine::Templates::PoolFigures& f) {
            std::fprintf(stderr, "pool %-20.*s declared %7zu made %7zu most out %7zu\n",
                         static_cast<int>(f.path.size()), f.path.data(), f.declared, f.made, f.mostOut);
        });
    }
    state.counters["rss_mb"] = mem.rssMb;
    state.counters["peak_rss_mb"] = mem.peakMb;
}

// Sorted creation-order pairs of the engine's last contact step.
std::vector<bench::PeerContacts::Pair> GridPairs(engine::ContactSystem& cs) {
    std::vector<bench::PeerContacts::Pair> out;
    for (const engine::ContactPair& p : cs.contactWorld().Staying()) {
        auto resolve = [](uint64_t user) {
            const engine::SlotId id{static_cast<uint32_t>(user >> 32), static_cast<uint32_t>(user)};
            return static_cast<engine::Component*>(engine::World::slots().Resolve(id))->order();
        };
        const uint64_t a = resolve(p.userA), b = resolve(p.userB);
        out.push_back({std::min(a, b), std::max(a, b), 0, 0});
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Frame step 4 by the engine's grid (0), Box2D's tree (1) or brute force (2).
void BM_BattleFrame(benchmark::State& state) {
    Battle b(Battle::kBaseObjects);
    b.Warm(WarmFrames(state.range(0) == 0 ? 3600 : 2400));
    std::unique_ptr<bench::PeerContacts> peer;
    if (state.range(0) != 0) {
        peer = std::make_unique<bench::PeerContacts>(
            b.contacts->config(), state.range(0) == 1 ? bench::Broadphase::Tree : bench::Broadphase::Brute);
        // One frame with both: the peer finds the pairs without delivering them, then the grid runs
        // the step as usual. They must agree pair for pair (the grid's are read inside the frame:
        // colliders removed at its end no longer resolve).
        struct Both : engine::WorldSystem {
            bench::PeerContacts& peer;
            engine::ContactSystem& grid;
            std::vector<bench::PeerContacts::Pair> gridPairs;
            Both(bench::PeerContacts& p, engine::ContactSystem& g) : peer(p), grid(g) {}
            void Contacts(engine::World& w) override {
                peer.Contacts(w);
                grid.Contacts(w);
                gridPairs = GridPairs(grid);
            }
        } both(*peer, *b.contacts);
        peer->deliver = false;
        b.Use(&both);
        b.Frame();
        b.Use(&b.timer);
        if (both.gridPairs != peer->pairs()) {
            state.SkipWithError("the peer's pairs differ from the grid's");
            return;
        }
        peer->deliver = true;
        bench::StepTimer timed(*peer);
        b.Use(&timed);
        Measure(
            state, b, timed, [&] { return peer->pairs().size(); }, Battle::kBaseObjects);
        return;
    }
    Measure(
        state, b, b.timer, [&] { return size_t{b.contacts->contactWorld().stats().pairs}; },
        Battle::kBaseObjects);
}
BENCHMARK(BM_BattleFrame)->Arg(0)->Iterations(900)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleFrame)->Arg(1)->Iterations(120)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleFrame)->Arg(2)->Iterations(4)->Unit(benchmark::kMillisecond);

// The display side of the 21k battle: building its draw list (UiSystem::BuildDrawList: world
// sprites, then the canvases), once after each logic frame, which is not timed.
void BM_BattleDrawList(benchmark::State& state) {
    Battle b(Battle::kBaseObjects);
    b.Warm(WarmFrames(2400));
    auto* ui = b.game.world().GetService<engine::UiSystem>();
    engine::DrawList list;
    std::vector<double> builds;
    builds.reserve(1 << 12);
    for (auto _ : state) {
        state.PauseTiming();
        b.game.Step();
        b.game.audio().Clear();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        ui->BuildDrawList(list);
        const auto t1 = std::chrono::steady_clock::now();
        builds.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(builds.begin(), builds.end());
    state.counters["median_us"] = builds.empty() ? 0 : builds[builds.size() / 2];
    state.counters["components"] = static_cast<double>(b.game.world().componentCount());
}
BENCHMARK(BM_BattleDrawList)->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_BattleGrowth(benchmark::State& state) {
    Battle b(static_cast<int>(state.range(0)));
    b.Warm(WarmFrames(2400));
    Measure(
        state, b, b.timer, [&] { return size_t{b.contacts->contactWorld().stats().pairs}; },
        static_cast<size_t>(state.range(0)));
}
BENCHMARK(BM_BattleGrowth)
    ->RangeMultiplier(2)
    ->Range(1 << 10, 1 << 15)
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

// From nothing to the end of the first frame: the game and its services, classes, the scene and
// its templates, the first Start of every object.
void StartToFirstFrame(benchmark::State& state, platform::HeadlessGame::Options options, const char* scene) {
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        auto g = std::make_unique<platform::HeadlessGame>(options);
        g->LoadScene(scene);
        g->Step();
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        state.counters["game_objects"] = static_cast<double>(g->world().objectCount());
    }
}
void BM_StartToFirstFrame(benchmark::State& state) {
    if (state.range(0) == 0) {
        StartToFirstFrame(state, StressOptions(), "stress_battle");
        return;
    }
    platform::HeadlessGame::Options o;
    o.dataRoots = {DataRoot()};
    o.dt = 1.0f / 60;
    o.registerClasses = game::RegisterGameClasses;
    StartToFirstFrame(state, o, "game");
}
BENCHMARK(BM_StartToFirstFrame)->Arg(0)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
const bool kGameScene = [] {
    if (std::filesystem::exists(std::filesystem::path(DataRoot()) / "scenes" / "game.yaml"))
        BENCHMARK(BM_StartToFirstFrame)
            ->Arg(1)
            ->UseManualTime()
            ->Iterations(20)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
