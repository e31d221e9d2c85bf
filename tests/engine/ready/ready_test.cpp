// A scene's declared figures make its frames allocation-free: copies of templates, routines at once
// and the colliders of pooled copies are ready from load. This executable counts every heap
// allocation of the process (support/HeapCount.cpp), so it holds only tests of that kind.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>

#include "engine/core/GameObject.h"
#include "engine/data/EngineServices.h"
#include "engine/physics/ContactSystem.h"
#include "engine/store/Store.h"
#include "support/HeapCount.h"

namespace {

namespace fs = std::filesystem;

// Lives `life` seconds, with `routines` routines running meanwhile; the first one removes it.
class Flare : public engine::Component {
    ENGINE_COMPONENT(Flare)
  public:
    float life = 0.1f;
    int32_t routines = 1;
    void Start() override {
        for (int32_t i = 0; i < routines; ++i) StartRoutine(Live(i == 0));
    }
    engine::Routine Live(bool removes) {
        co_await engine::WaitSeconds{life};
        if (removes) world().Destroy(&gameObject());
    }
};
const engine::ClassInfo& Flare::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<Flare>("Flare")
                                              .Field<&Flare::life>("life")
                                              .Field<&Flare::routines>("routines")
                                              .Build();
    return info;
}

// At frame `at` spawns `count` copies of `what` on top of each other (and of the target).
class Burst : public engine::Component {
    ENGINE_COMPONENT(Burst)
  public:
    engine::TemplateRef what;
    int32_t count = 0, at = 0;
    void Update() override {
        if (static_cast<int64_t>(world().frame()) != at) return;
        for (int32_t i = 0; i < count; ++i) world().Instantiate(what, {0, 0, 0}, {});
    }
};
const engine::ClassInfo& Burst::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<Burst>("Burst")
                                              .Field<&Burst::what>("what")
                                              .Field<&Burst::count>("count")
                                              .Field<&Burst::at>("at")
                                              .Build();
    return info;
}

struct Game {
    fs::path dir;
    engine::World world;
    engine::Store store;
    std::unique_ptr<engine::EngineServices> services;
    explicit Game(const std::string& scene) {
        dir = fs::temp_directory_path() / ("sortie-ready-" + std::to_string(::getpid()));
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "templates");
        std::ofstream(dir / "physics.yaml") << "layers: [default, shot, enemy]\nmeets: [[shot, enemy]]\n";
        // Two kinds of the same shape: sparks run one routine each, flares two.
        for (auto [name, routines] : {std::pair{"spark", 1}, std::pair{"flare", 2}})
            std::ofstream(dir / "templates" / (std::string(name) + ".yaml"))
                << "root:\n  name: " << name << "\n  layer: shot\n  components:\n"
                << "    - {type: CircleCollider2D, fields: {radius: 0.5}}\n"
                << "    - {type: Flare, fields: {life: 0.1, routines: " << routines << "}}\n";
        std::ofstream(dir / "scenes" / "s.yaml") << scene;
        world.dataRoots() = {dir.string()};
        world.SetStore(&store);
        world.SetFrameTime(1.0f / 60);
        services = std::make_unique<engine::EngineServices>(world, nullptr);
        world.RegisterClass(Flare::Describe());
        world.RegisterClass(Burst::Describe());
        world.LoadSceneNow("s");
    }
    ~Game() {
        world.ClearScene();
        services.reset();
        fs::remove_all(dir);
    }
    // Heap allocations made by running frames up to `last`.
    uint64_t AllocationsUntil(uint64_t last) {
        const uint64_t before = heapcount::Allocations();
        while (world.frame() < last) world.RunFrame();
        return heapcount::Allocations() - before;
    }
};

// Sparks at frame 5 take the scene's lists, tables and pair buffers to the size of a burst; flares
// at frame 30 (the sparks gone) are as many objects with twice the routines, from their own pool.
const char* kScene =
    "objects:\n"
    "  - name: Target\n    layer: enemy\n    components: [{type: CircleCollider2D, fields: {radius: 1}}]\n"
    "  - name: Sparks\n    components: [{type: Burst, fields: {what: spark, count: 40, at: 5}}]\n"
    "  - name: Flares\n    components: [{type: Burst, fields: {what: flare, count: 40, at: 30}}]\n";

TEST(Ready, ABurstUpToTheDeclaredFiguresAllocatesNothing) {
    Game g(std::string("pools: {spark: 40, flare: 40}\nroutines: 100\n") + kScene);
    g.AllocationsUntil(25);
    EXPECT_EQ(g.AllocationsUntil(45), 0u);
    const auto& pairs = g.services->contacts()->contactWorld().stats().pairs;
    EXPECT_EQ(pairs, 0u);  // the flares are gone again: the burst really came and went
    EXPECT_EQ(g.world.objectCount(), 3u);
}

TEST(Ready, WithoutTheDeclarationsTheSameBurstAllocates) {
    // The guard for the test above: the same scene undeclared does allocate in the flares' frames.
    Game g(kScene);
    g.AllocationsUntil(25);
    EXPECT_GT(g.AllocationsUntil(45), 0u);
}

}  // namespace
