// Enemies, drops and pickups at battle scale: 1,000 EnemyControllor aircraft (half chasing the
// player, half on random waypoints) around a player that circles the field, with contacts.
//   EnemySwarm/0  no deaths: steering, facing and contact damage only
//   EnemySwarm/2  two kills per frame (120 a second at 60 Hz), each replaced at once: the death
//                 reports, floating scores, explosions, drop spawns, pickups picked up or expiring
//   BareChasers   the peer: the same 1,000 bodies (sprite, collider, layer) with a hand-written
//                 chase of the same arithmetic and no lookups, messages or routines
// Reported per frame: time, heap allocations (after half a minute of warm-up the pools and lists
// have grown to the battle's size, so a steady frame allocates nothing).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "game/GameClasses.h"
#include "game/enemies/EnemyControllor.h"
#include "game/items/Item.h"
#include "platform/headless/HeadlessGame.h"

#include "BenchSupport.h"

namespace {

std::string FixtureRoot() {
    return bench::FixtureRoot("enemies");
}
std::string DataRoot() {
    return bench::DataRoot();
}

// Stands in for the wave director and the craft controller: takes what they would be sent.
class ScoreSink : public engine::Component {
    ENGINE_COMPONENT(ScoreSink)
  public:
    int64_t score = 0, kills = 0;
    float health = 0;
    void AddScore(int32_t v) { score += v; }
    void AddCount(int32_t v) { kills += v; }
    void ChangeHealth(float v) { health += v; }
};
const engine::ClassInfo& ScoreSink::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<ScoreSink>("ScoreSink")
                                              .Op<&ScoreSink::AddScore>("AddScore")
                                              .Op<&ScoreSink::AddCount>("AddCount")
                                              .Op<&ScoreSink::ChangeHealth>("ChangeHealth")
                                              .Build();
    return info;
}

// Flies the player round a circle of radius 4 once every 8 seconds, through the drops.
class Circler : public engine::Component {
    ENGINE_COMPONENT(Circler)
  public:
    void Update() override {
        const float a = static_cast<float>(time()) * 0.785398f;
        transform().SetPosition({4 * std::cos(a), 4 * std::sin(a), 0});
    }
};
const engine::ClassInfo& Circler::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<Circler>("Circler").Build();
    return info;
}

// The peer: a chase of the same arithmetic as EnemyControllor's, on a target taken once.
class BareChaser : public engine::Component {
    ENGINE_COMPONENT(BareChaser)
  public:
    engine::ObjectRef target;
    float speed = 2;
    void Start() override { target = world().FindWithTag("Player"); }
    void Update() override {
        engine::GameObject* t = target.get();
        if (!t) return;
        engine::Transform& self = transform();
        const engine::Vec3 goal = t->transform().position();
        engine::Vec3 p = self.position();
        const float step = speed * deltaTime();
        if ((goal - p).Length() > step) {
            const float r = std::atan2(goal.y - p.y, goal.x - p.x);
            p.x += std::cos(r) * step;
            p.y += std::sin(r) * step;
            self.SetPosition(p);
        }
        self.SetRotationZ(std::atan2(goal.y - p.y, goal.x - p.x) * engine::kRadToDeg - 90);
    }
};
const engine::ClassInfo& BareChaser::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<BareChaser>("BareChaser").Build();
    return info;
}

void RegisterBenchClasses(engine::World& w) {
    game::RegisterGameClasses(w);
    w.RegisterClass(ScoreSink::Describe());
    w.RegisterClass(Circler::Describe());
    w.RegisterClass(BareChaser::Describe());
}

constexpr int kEnemies = 1000;

struct Swarm {
    platform::HeadlessGame game{Options()};
    engine::TemplateRef grunt;
    std::vector<engine::ComponentRef<game::EnemyControllor>> alive;  // ring of the live enemies
    size_t next = 0;
    int spawned = 0;

    static platform::HeadlessGame::Options Options() {
        platform::HeadlessGame::Options o;
        o.dataRoots = {FixtureRoot(), DataRoot()};
        o.dt = 1.0f / 60;
        o.registerClasses = RegisterBenchClasses;
        return o;
    }
    engine::World& world() { return game.world(); }

    explicit Swarm(const char* enemyTemplate) {
        game.LoadScene("enemy_swarm");
        grunt = engine::SceneLoader(world()).LoadTemplate(enemyTemplate);
        alive.resize(kEnemies);
        for (auto& slot : alive) slot = SpawnOne();
    }
    // On the field's rim, spread over it; every other one wanders.
    game::EnemyControllor* SpawnOne() {
        const float a = static_cast<float>(spawned) * 2.39996f;
        const float r = 5.0f + static_cast<float>(spawned % 7) * 0.5f;
        engine::GameObject* o = world().Instantiate(grunt, {r * std::cos(a) * 1.6f, r * std::sin(a), 0}, {});
        auto* e = o->GetComponent<game::EnemyControllor>();
        if (e) e->randomWaypoint = spawned % 2 == 1;
        ++spawned;
        return e;
    }
    // Kills the `n` oldest enemies and puts new ones in their places.
    void Reap(int n) {
        static const engine::NameId kDamage = engine::Names::Intern("DamageShield");
        for (int i = 0; i < n; ++i) {
            if (game::EnemyControllor* e = alive[next].get())
                world().SendMessage(&e->gameObject(), kDamage, engine::Arg(100.0f));
            alive[next] = SpawnOne();
            next = (next + 1) % alive.size();
        }
    }
    size_t Count(const engine::ClassInfo& cls) {
        size_t n = 0;
        world().ForEachComponent([&](engine::Component& c) { n += &c.Class() == &cls; });
        return n;
    }
};

void Run(benchmark::State& state, Swarm& s, int killsPerFrame) {
    for (int i = 0; i < 1800; ++i) {
        s.Reap(killsPerFrame);
        s.game.Step();
        s.game.audio().Clear();
    }
    uint64_t allocs = 0, frames = 0;
    for (auto _ : state) {
        const uint64_t before = heapcount::Allocations();
        s.Reap(killsPerFrame);
        s.game.Step();
        allocs += heapcount::Allocations() - before;
        ++frames;
        s.game.audio().Clear();  // keeps its capacity: the recording is the harness's, not the game's
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    state.counters["objects"] = static_cast<double>(s.world().objectCount());
    state.counters["items"] = static_cast<double>(s.Count(game::Item::Describe()));
    state.counters["enemies"] = static_cast<double>(s.Count(game::EnemyControllor::Describe()));
}

void BM_EnemySwarm(benchmark::State& state) {
    Swarm s("enemies/swarm_grunt");
    Run(state, s, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_EnemySwarm)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_BareChasers(benchmark::State& state) {
    Swarm s("enemies/bare_chaser");
    Run(state, s, 0);
}
BENCHMARK(BM_BareChasers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
