// Heap allocations per frame in a steady battle: the weapon mounts, shots, homing shots, blasts,
// floating score texts and sound cues running at full tilt, with copies spawned and removed
// thousands of times a minute. Spawns come from the engine's pools and the per-frame paths build
// no strings, so once the pools and lists have grown to the battle's size a frame allocates
// nothing. The frame time is reported beside it.
//
// The battle (fixture templates of tests/fixtures/weapons, layers of data/physics.yaml):
//   - eight player mounts (two muzzles each) on the left firing bullets rightward, every 0.05 s;
//   - two item mounts and a homing-shot mount on the player's side;
//   - a wall of 24 enemy stand-ins on the right that soak up every hit and never die;
//   - eight enemy mounts firing shootable enemy bullets leftward, every 0.1 s, into the bullets;
//   - a stand-in player on the left that the enemy bullets hit;
//   - a blast every 0.25 s inside the enemy wall, and a floating score text every frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsConfig.h"
#include "game/GameClasses.h"
#include "game/presentation/SoundManager.h"
#include "game/screens/ScoreTextCtrl.h"
#include "game/screens/TextChild.h"
#include "game/weapons/ExplosionCrl.h"
#include "game/weapons/Shot.h"
#include "game/weapons/ShotSkil.h"
#include "game/weapons/WeaponCtrol.h"
#include "game/weapons/WeaponItemCtrl.h"
#include "platform/headless/HeadlessGame.h"

#include "BenchSupport.h"

namespace {

std::string FixtureRoot() {
    return bench::FixtureRoot("weapons");
}
std::string DataRoot() {
    return bench::DataRoot();
}

// Takes every hit and never dies: stands in for the enemies and the player.
class Sponge : public engine::Component {
    ENGINE_COMPONENT(Sponge)
  public:
    int64_t hits = 0;
    void DamageShield(float) { ++hits; }
};
const engine::ClassInfo& Sponge::Describe() {
    static const engine::ClassInfo info =
        engine::ClassBuilder<Sponge>("Sponge").Op<&Sponge::DamageShield>("DamageShield").Build();
    return info;
}

// Stands in for the wave director: adds up what shot-down shots pay.
class ScoreSink : public engine::Component {
    ENGINE_COMPONENT(ScoreSink)
  public:
    int64_t total = 0;
    void AddScore(int32_t v) { total += v; }
};
const engine::ClassInfo& ScoreSink::Describe() {
    static const engine::ClassInfo info =
        engine::ClassBuilder<ScoreSink>("ScoreSink").Op<&ScoreSink::AddScore>("AddScore").Build();
    return info;
}

// What dying enemies would do: a floating score every frame, a blast every `blastEvery` seconds.
class Carnage : public engine::Component {
    ENGINE_COMPONENT(Carnage)
  public:
    engine::TemplateRef blast;
    float blastEvery = 0.25f;
    float blastCount = 0;
    int32_t kills = 0;
    void Update() override {
        ++kills;
        const float y = static_cast<float>(kills % 9) - 4;
        if (auto* text = game::ScoreTextCtrl::instance.get()) text->ScoreTextPosition(kills % 500, {5, y, 0});
        blastCount += deltaTime();
        if (blastCount < blastEvery) return;
        blastCount = 0;
        world().Instantiate(blast, {5, y, 0}, {0, 0, 0});
    }
};
const engine::ClassInfo& Carnage::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<Carnage>("Carnage").Build();
    return info;
}

void RegisterBenchClasses(engine::World& w) {
    game::RegisterGameClasses(w);
    w.RegisterClass(Sponge::Describe());
    w.RegisterClass(ScoreSink::Describe());
    w.RegisterClass(Carnage::Describe());
}

platform::HeadlessGame::Options BattleOptions() {
    platform::HeadlessGame::Options o;
    o.dataRoots = {FixtureRoot(), DataRoot()};
    o.dt = 1.0f / 60;
    o.registerClasses = RegisterBenchClasses;
    return o;
}

struct Battle {
    platform::HeadlessGame game{BattleOptions()};
    engine::PhysicsConfig layers = engine::PhysicsConfig::LoadFile(DataRoot() + "/physics.yaml");

    engine::World& world() { return game.world(); }
    engine::TemplateRef Template(const char* path) { return engine::SceneLoader(world()).LoadTemplate(path); }

    engine::GameObject* Body(const char* name, const char* tag, const char* layer, engine::Vec3 pos,
                             float radius) {
        engine::GameObject* o = world().CreateObject(name);
        o->SetTag(tag);
        o->SetLayer(layers.LayerIndex(layer));
        o->transform().SetPosition(pos);
        o->AddComponent<engine::CircleCollider2D>()->SetRadius(radius);
        o->AddComponent<Sponge>();
        return o;
    }

    Battle() {
        game.LoadScene("empty");
        engine::World& w = world();
        engine::GameObject* gc = w.CreateObject("GameController");
        gc->SetTag("GameController");
        gc->AddComponent<engine::AudioSource>();
        gc->AddComponent<ScoreSink>();
        auto* sound = gc->AddComponent<game::SoundManager>();
        sound->playerShot.id = w.ResolveAsset("clip", "cue_shot");
        sound->bicExplosion.id = w.ResolveAsset("clip", "cue_blast");
        engine::GameObject* canvas = w.CreateObject("CanvasText");
        canvas->SetTag("CanvasText");
        auto* texts = w.CreateObject("ScoreTexts")->AddComponent<game::ScoreTextCtrl>();
        texts->textObj = Template("ui/score_text");

        engine::TemplateRef blast = Template("effects/blast");
        auto* blastProto = blast.prototype()->GetComponent<game::ExplosionCrl>();
        blastProto->explosionTime = 0.2f;
        auto* carnage = w.CreateObject("Carnage")->AddComponent<Carnage>();
        carnage->blast = blast;

        Body("Player", "Player", "player", {-8, 0, 0}, 0.4f);
        for (int i = 0; i < 24; ++i)
            Body("Enemy", "Enemy", "enemy",
                 {4.0f + static_cast<float>(i % 3), static_cast<float>(i / 3) - 3.5f, 0}, 0.35f);

        // Enemy bullets fly; shooting one down takes two player bullets.
        engine::TemplateRef enemyBullet = Template("shots/enemy_bullet");
        auto* eb = enemyBullet.prototype()->GetComponent<game::Shot>();
        eb->speed = eb->speedMax = 6;
        eb->healthShot = 15;
        eb->removeAfter = 3;

        for (int i = 0; i < 8; ++i) {
            const float y = static_cast<float>(i) - 3.5f;
            // Muzzles turned 90 and 45 on the mount: turned -90, they fire along +x and 45 degrees down.
            auto* m = w.Instantiate(Template("weapons/twin"), {-7, y, 0}, {0, 0, -90})
                          ->GetComponent<game::WeaponCtrol>();
            m->shotRate = 0.05f;
            auto* e = w.Instantiate(Template("weapons/twin"), {3, y, 0}, {0, 0, 90})
                          ->GetComponent<game::WeaponCtrol>();
            e->shotRate = 0.1f;
            for (auto& slot : e->weaponSlots) slot.shotObject = enemyBullet;
        }
        for (int i = 0; i < 2; ++i) {
            auto* item = w.Instantiate(Template("weapons/twin_item"), {-6, static_cast<float>(i) * 4 - 2, 0},
                                       {0, 0, -90})
                             ->GetComponent<game::WeaponItemCtrl>();
            item->shotRate = 0.1f;
        }
        engine::TemplateRef homing = Template("shots/homing");
        homing.prototype()->GetComponent<game::ShotSkil>()->speed = 0.2f;
        auto* seeker = w.Instantiate(Template("weapons/twin"), {-7, 0, 0}, {0, 0, -90})
                           ->GetComponent<game::WeaponCtrol>();
        seeker->shotRate = 0.1f;
        for (auto& slot : seeker->weaponSlots) slot.shotObject = homing;
    }

    size_t Count(const engine::ClassInfo& cls) {
        size_t n = 0;
        world().ForEachComponent([&](engine::Component& c) { n += &c.Class() == &cls; });
        return n;
    }
};

void BM_SteadyBattleFrame(benchmark::State& state) {
    Battle b;
    // Half a minute of battle: the pools, free lists, contact lists and the audio recording grow to
    // the battle's size. (They still grow, rarely, when more copies than ever are alive or removed at
    // once: amortised growth at a new peak, not a cost of every frame.)
    for (int i = 0; i < 1800; ++i) {
        b.game.Step();
        b.game.audio().Clear();
    }
    uint64_t allocs = 0, frames = 0, cues = 0;
    for (auto _ : state) {
        const uint64_t before = heapcount::Allocations();
        b.game.Step();
        allocs += heapcount::Allocations() - before;
        ++frames;
        cues += b.game.audio().plays().size();
        b.game.audio().Clear();  // keeps its capacity: the recording is the harness's, not the game's
    }
    const double n = static_cast<double>(frames);
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / n;
    state.counters["allocs"] = static_cast<double>(allocs);
    state.counters["cues_per_frame"] = static_cast<double>(cues) / n;
    state.counters["shots"] = static_cast<double>(b.Count(game::Shot::Describe()));
    state.counters["homing"] = static_cast<double>(b.Count(game::ShotSkil::Describe()));
    state.counters["blasts"] = static_cast<double>(b.Count(game::ExplosionCrl::Describe()));
    state.counters["texts"] = static_cast<double>(b.Count(game::TextChild::Describe()));
    state.counters["objects"] = static_cast<double>(b.world().objectCount());
}
BENCHMARK(BM_SteadyBattleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
