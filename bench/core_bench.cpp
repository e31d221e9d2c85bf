// Engine core costs, each beside its peer in the same run:
//  - a message by name vs a direct virtual call (budget: ≤ 3×);
//  - 10,000 live routines resumed in one frame vs a hand-written timer loop (budget: ≤ 0.5 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/ClassInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/store/Store.h"

namespace {

// Each engine benchmark builds a Bed, a World with a Store and the Target class registered, and
// drives Target components in it; the peers use neither. Target serves both engine sides: its
// DamageShield op receives the message sent by name, and its endless Tick routine is what
// ResumeDue wakes. Setup stays outside the state loops, so only the send, call, resume or timer
// pass is timed.
class Target : public engine::Component {
    ENGINE_COMPONENT(Target)
  public:
    float health = 100;
    // The scale keeps the damage too small to register: 4.0 becomes 4e-9, far below the float
    // spacing near 100, so health stays 100 however many iterations run.
    void DamageShield(float v) { health -= v * 1e-9f; }
    engine::Routine Tick() {
        for (;;) {
            ++ticks;
            co_await engine::NextFrame{};
        }
    }
    int ticks = 0;
};
const engine::ClassInfo& Target::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<Target>("Target")
                                              .Field<&Target::health>("health")
                                              .Op<&Target::DamageShield>("DamageShield")
                                              .Op<&Target::Tick>("Tick")
                                              .Build();
    return info;
}

struct Virtual {
    virtual ~Virtual() = default;
    virtual void DamageShield(float v) = 0;
};
struct VirtualTarget : Virtual {
    float health = 100;
    void DamageShield(float v) override { health -= v * 1e-9f; }
};

struct Bed {
    engine::World world;
    engine::Store store;
    Bed() {
        world.SetStore(&store);
        world.RegisterClass(Target::Describe());
    }
};

void BM_MessageByName(benchmark::State& state) {
    Bed bed;
    auto* o = bed.world.CreateObject("enemy");
    o->AddComponent<Target>();
    // Interned once before the loop, so the timing covers the send and not turning the string into
    // a NameId.
    const engine::NameId name = engine::Names::Intern("DamageShield");
    for (auto _ : state) {
        bed.world.SendMessage(o, name, engine::Arg(4.0f));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MessageByName);

void BM_DirectVirtualCall(benchmark::State& state) {
    std::unique_ptr<Virtual> t = std::make_unique<VirtualTarget>();
    // The pointer itself is volatile, so each iteration reloads it and the compiler cannot assume
    // the object's type and inline the call.
    Virtual* volatile p = t.get();
    for (auto _ : state) {
        p->DamageShield(4.0f);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DirectVirtualCall);

void BM_Resume10kRoutines(benchmark::State& state) {
    Bed bed;
    std::vector<Target*> targets;
    for (int i = 0; i < 10000; ++i) {
        auto* o = bed.world.CreateObject("t");
        auto* t = o->AddComponent<Target>();
        t->StartRoutine(t->Tick());
        targets.push_back(t);
    }
    // Incremented before each resume, so the first timed call gets frame 2; frame 120 maps to 2.0
    // s.
    uint64_t frame = 1;
    for (auto _ : state) {
        ++frame;
        bed.world.routines().ResumeDue(frame, static_cast<double>(frame) / 60.0);
    }
    state.counters["routines"] = static_cast<double>(bed.world.routines().liveCount());
}
BENCHMARK(BM_Resume10kRoutines)->Unit(benchmark::kMicrosecond);

void BM_HandWrittenTimers10k(benchmark::State& state) {
    struct Timer {
        float elapsed = 0, period = 1.0f / 60.0f;
        int ticks = 0;
    };
    std::vector<Timer> timers(10000);
    for (auto _ : state) {
        for (auto& t : timers) {
            t.elapsed += 1.0f / 60.0f;
            // Elapsed goes from 0 to the period in one step, as both use the same float 1/60, so
            // each timer fires on every pass, like a routine that waits one NextFrame.
            if (t.elapsed >= t.period) {
                t.elapsed = 0;
                ++t.ticks;
            }
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HandWrittenTimers10k)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
