// Building the frame's draw list for the stress battle: 1,000 enemies and 20,000 shots (the
// shipped art: enemies/chaser, shots/bullet), a few clouds below them, a score panel on the screen
// canvas; then sorting and mapping the world layer to render pixels, as the platform does once a
// frame. Side by side:
//   DrawList    engine::DrawList: Clear, AddShape per sprite, Sort, Map (buffers reused)
//   Fresh       the same work with buffers made anew each frame and a stable sort of sprite records
//               (what a list that does not keep its capacity costs)
//   CopyFloor   copying the same number of vertex and index bytes, nothing else: the floor
// Shots arrive in two sorting orders, interleaved, so Sort must reorder (Arg 1); Arg 0 gives every
// sprite of a kind one order in submission order, the case Sort passes through.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/ShapeLibrary.h"
#include "engine/render/Viewport.h"

#include "BenchSupport.h"

namespace {

using namespace engine;

// Three benchmarks run over the same seeded Scene, which loads the shapes and lays out clouds,
// enemies and shots before timing starts. The two drawing ones first call Scene::Move, then turn
// each sprite into transformed, ordered and pixel-mapped vertices, one through a DrawList that
// lives across frames, the other through vectors created inside the loop. The copy benchmark takes
// only vertex and index totals from the Scene. Each checks Scene::ok first and skips when the
// shapes did not load.
constexpr int kEnemies = 1000;
constexpr int kShots = 20000;
constexpr int kClouds = 6;

struct Sprite {
    ShapeId shape;
    Vec2 pos, velocity;
    float rotation;
    int32_t order;
};

struct Scene {
    ShapeLibrary shapes;
    std::vector<Sprite> sprites;
    ShapeId panel;
    Viewport view;
    bool ok = false;

    // The flag changes only the shots' orders. The seed is fixed and the draws are the same either
    // way, so both variants get identical positions and rotations.
    explicit Scene(bool interleaved) {
        std::filesystem::path data;
        if (const char* d = std::getenv("SORTIE_DATA"))
            data = d;
        else
            data = std::filesystem::path(__FILE__).parent_path().parent_path() / "data";
        shapes.SetRoots({data});
        // All loads come before the first push_back, so a shape that throws leaves sprites empty
        // and ok false, which the benchmarks test before using the scene.
        try {
            ShapeId chaser = shapes.Load("enemies/chaser"), bullet = shapes.Load("shots/bullet");
            ShapeId cloud = shapes.Load("fx/cloud");
            panel = shapes.Load("ui/panel");
            uint32_t seed = 12345;
            // A repeatable generator returning values in [0, 1): the top 24 bits of the state
            // divided by 2^24, which a float holds exactly. A draw of 0.5 puts x at 0.5 * 18 - 9 =
            // 0.
            auto next = [&seed] {
                seed = seed * 1664525u + 1013904223u;
                return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
            };
            for (int i = 0; i < kClouds; ++i)
                sprites.push_back({cloud, {next() * 18 - 9, next() * 10 - 5}, {0, -0.01f}, 0, -10});
            for (int i = 0; i < kEnemies; ++i)
                sprites.push_back(
                    {chaser, {next() * 18 - 9, next() * 10 - 5}, {0, -0.02f}, next() * 360, 10});
            for (int i = 0; i < kShots; ++i) {
                // Interleaved shots alternate 20, 21, 20, 21, so the list is out of order;
                // otherwise the orders run -10, 10, 20 as submitted and are already sorted.
                int32_t order = interleaved ? (i % 2 ? 21 : 20) : 20;
                sprites.push_back(
                    {bullet, {next() * 18 - 9, next() * 10 - 5}, {0.1f, 0}, next() * 360, order});
            }
            ok = true;
        } catch (const std::exception&) {
        }
        view.SetScreenSize(2400, 1080);
    }

    // Velocity is per call, not per second. Sprites that leave the field re-enter on the opposite
    // side, so the load does not drift with the iteration count: a shot at x 9.05 returns at
    // -8.95. Only the right and bottom edges are tested, because no sprite moves left or up.
    void Move() {
        for (Sprite& s : sprites) {
            s.pos = s.pos + s.velocity;
            if (s.pos.x > 9) s.pos.x -= 18;
            if (s.pos.y < -5) s.pos.y += 10;
        }
    }
    size_t Vertices() const {
        size_t n = 0;
        for (const Sprite& s : sprites) n += shapes.Get(s.shape)->vertices().size();
        return n;
    }
};

void BM_DrawList(benchmark::State& state) {
    Scene scene(state.range(0) != 0);
    if (!scene.ok) {
        state.SkipWithError("art not found (set SORTIE_DATA)");
        return;
    }
    // The list works from the scene's shape library, so the scene is declared first and outlives
    // it. The list and pixels sit outside the frame lambda to carry their capacity from frame to
    // frame.
    DrawList list(&scene.shapes);
    std::vector<DrawVertex> pixels;
    auto frame = [&] {
        scene.Move();
        list.Clear();
        for (const Sprite& s : scene.sprites)
            list.AddShape(DrawLayer::World, s.shape, DrawTransform{s.pos, s.rotation, {1, 1}}, {1, 1, 1, 1},
                          s.order);
        list.AddShape(DrawLayer::ScreenCanvas, scene.panel, DrawTransform{{200, 660}, 0, {360, 100}},
                      {1, 1, 1, 1});
        list.AddRect(DrawLayer::ScreenCanvas, {40, 630, 300, 16}, {0.9f, 0.2f, 0.2f, 1});
        list.AddText(DrawLayer::ScreenCanvas, "SCORE 123450", 28, {1, 1, 1, 1}, TextAlign::MiddleLeft,
                     {40, 660, 300, 40});
        list.Sort();
        DrawList::Map(list.Vertices(DrawLayer::World), scene.view.WorldToRender(), pixels);
        benchmark::DoNotOptimize(pixels.data());
    };
    frame();  // buffers grow to the frame's size once
    frame();
    const uint64_t before = heapcount::Allocations();
    for (auto _ : state) frame();
    state.counters["allocs_per_frame"] =
        static_cast<double>(heapcount::Allocations() - before) / static_cast<double>(state.iterations());
    state.counters["vertices"] = static_cast<double>(list.Vertices(DrawLayer::World).size());
    state.counters["runs"] = static_cast<double>(list.Runs(DrawLayer::World).size());
    // An inverted rate gives time per sprite: 21,006 sprites in a 1 ms frame come to about 47.6
    // ns. The panel, bar and text add to the time but not to the divisor.
    state.counters["ns_per_sprite"] =
        benchmark::Counter(static_cast<double>(scene.sprites.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DrawList)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Fresh(benchmark::State& state) {
    Scene scene(state.range(0) != 0);
    if (!scene.ok) {
        state.SkipWithError("art not found (set SORTIE_DATA)");
        return;
    }
    struct Record {
        int32_t order;
        std::vector<DrawVertex> vertices;
        std::vector<int32_t> indices;
    };
    const PixelMap map = scene.view.WorldToRender();
    const uint64_t before = heapcount::Allocations();
    for (auto _ : state) {
        scene.Move();
        std::vector<Record> records;
        for (const Sprite& s : scene.sprites) {
            const VectorShape& shape = *scene.shapes.Get(s.shape);
            Record r{s.order, {}, shape.indices()};
            // Rotates about the shape's own origin, then moves to pos: at 90 degrees the point (1,
            // 0) turns to (0, 1) before pos is added.
            const float c = std::cos(s.rotation * kDegToRad), sn = std::sin(s.rotation * kDegToRad);
            for (const ShapeVertex& v : shape.vertices()) {
                DrawVertex d;
                d.x = c * v.position.x - sn * v.position.y + s.pos.x;
                d.y = sn * v.position.x + c * v.position.y + s.pos.y;
                // Truncates instead of rounding, so 0.5 becomes 127. Channels must lie in 0 to 1,
                // since a float outside the uint8_t range has no defined conversion.
                d.r = static_cast<uint8_t>(v.color.r * 255);
                d.g = static_cast<uint8_t>(v.color.g * 255);
                d.b = static_cast<uint8_t>(v.color.b * 255);
                d.a = static_cast<uint8_t>(v.color.a * 255);
                r.vertices.push_back(d);
            }
            records.push_back(std::move(r));
        }
        // Stability keeps sprites of equal order in submission order, so which one covers the
        // other does not depend on the sort.
        std::stable_sort(records.begin(), records.end(),
                         [](const Record& a, const Record& b) { return a.order < b.order; });
        std::vector<DrawVertex> pixels;
        std::vector<int32_t> indices;
        for (const Record& r : records) {
            // Taken before this record's vertices go in. Indices count from the sprite's own first
            // vertex, so after a 4-vertex sprite the next one's index 2 becomes 6.
            const auto base = static_cast<int32_t>(pixels.size());
            for (DrawVertex v : r.vertices) {
                Vec2 p = map.Apply(Vec2{v.x, v.y});
                v.x = p.x;
                v.y = p.y;
                pixels.push_back(v);
            }
            for (int32_t i : r.indices) indices.push_back(base + i);
        }
        benchmark::DoNotOptimize(pixels.data());
        benchmark::DoNotOptimize(indices.data());
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(heapcount::Allocations() - before) / static_cast<double>(state.iterations());
    state.counters["ns_per_sprite"] =
        benchmark::Counter(static_cast<double>(scene.sprites.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Fresh)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_CopyFloor(benchmark::State& state) {
    Scene scene(true);
    if (!scene.ok) {
        state.SkipWithError("art not found (set SORTIE_DATA)");
        return;
    }
    size_t indices = 0;
    for (const Sprite& s : scene.sprites) indices += scene.shapes.Get(s.shape)->indices().size();
    std::vector<DrawVertex> from(scene.Vertices()), to(from.size());
    std::vector<int32_t> fromIx(indices), toIx(indices);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(DrawVertex));
        std::memcpy(toIx.data(), fromIx.data(), fromIx.size() * sizeof(int32_t));
        // Makes the copies observable; without this and the lines below, the compiler could drop a
        // memcpy whose result is not read.
        benchmark::DoNotOptimize(to.data());
        benchmark::DoNotOptimize(toIx.data());
        benchmark::ClobberMemory();
    }
    state.counters["vertices"] = static_cast<double>(from.size());
}
BENCHMARK(BM_CopyFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
