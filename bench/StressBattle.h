#pragma once
// The stress battle's own components (bench/data/scenes/stress_battle.yaml): stand-ins for the
// parts of a battle that are not under test, and the driver that keeps the crowd steady. Shared by
// the battle-frame benchmark and the wasm-to-native frame comparison (bench/web); include it in
// one source file of an executable.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/GameClasses.h"
#include "game/enemies/EnemyControllor.h"
#include "platform/headless/HeadlessGame.h"

namespace bench {

// ---- stand-ins and drivers (the parts of a battle that are not under test) ----

// Stands in for the wave director: takes the scores and kill counts it would be sent.
class DirectorSink : public engine::Component {
    ENGINE_COMPONENT(DirectorSink)
  public:
    int64_t score = 0, kills = 0;
    void AddScore(int32_t v) { score += v; }
    void AddCount(int32_t v) { kills += v; }
};
inline const engine::ClassInfo& DirectorSink::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<DirectorSink>("DirectorSink")
                                              .Op<&DirectorSink::AddScore>("AddScore")
                                              .Op<&DirectorSink::AddCount>("AddCount")
                                              .Build();
    return info;
}

// Stands in for the steering: flies the craft round a circle about the origin, nose ahead.
class Circler : public engine::Component {
    ENGINE_COMPONENT(Circler)
  public:
    float radius = 16;
    float period = 20;  // seconds per round
    void Update() override {
        const float a = static_cast<float>(time() * 6.283185307179586 / period);
        transform().SetPosition({radius * std::cos(a), radius * std::sin(a), 0});
        transform().SetRotationZ(a * engine::kRadToDeg);  // +y, the nose, along the path
    }
};
inline const engine::ClassInfo& Circler::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<Circler>("Circler")
                                              .Field<&Circler::radius>("radius")
                                              .Field<&Circler::period>("period")
                                              .Build();
    return info;
}

// Turns its object at a steady rate (the escort batteries).
class Spin : public engine::Component {
    ENGINE_COMPONENT(Spin)
  public:
    float degreesPerSecond = 30;
    void Update() override {
        engine::Vec3 e = transform().eulerAngles();
        e.z = std::fmod(e.z + degreesPerSecond * deltaTime(), 360.0f);
        transform().SetEulerAngles(e);
    }
};
inline const engine::ClassInfo& Spin::Describe() {
    static const engine::ClassInfo info =
        engine::ClassBuilder<Spin>("Spin").Field<&Spin::degreesPerSecond>("degreesPerSecond").Build();
    return info;
}

// Puts the batteries on a lattice over the field at start, and keeps `enemies` enemies in it: each
// one removed is replaced in the same frame at a random point of the field. An enemy that has
// outlived `enemyLife` seconds leaves the battle (as if it flew off the field) and is replaced too,
// so the crowd never settles into the places the batteries reach least.
class StressDriver : public engine::Component {
    ENGINE_COMPONENT(StressDriver)
  public:
    engine::TemplateRef enemy, battery;
    int32_t enemies = 1000, batteries = 180;
    int32_t wanderEvery = 4;  // every n-th enemy follows random waypoints instead of the player
    engine::Rect field{-72, -40, 144, 80};
    float enemyLife = 20;
    int64_t spawned = 0;

    void Start() override {
        if (auto* e = enemy.prototype() ? enemy.prototype()->GetComponent<game::EnemyControllor>() : nullptr)
            e->waypointArea = field;
        const int cols =
            std::max(1, static_cast<int>(std::lround(std::sqrt(batteries * field.width / field.height))));
        const int rows = (batteries + cols - 1) / cols;
        for (int i = 0; i < batteries; ++i) {
            const float x =
                field.x + field.width * (static_cast<float>(i % cols) + 0.5f) / static_cast<float>(cols);
            const float y =
                field.y + field.height * (static_cast<float>(i / cols) + 0.5f) / static_cast<float>(rows);
            world().Instantiate(battery, {x, y, 0}, {0, 0, static_cast<float>(i * 29 % 360)});
        }
        alive_.resize(static_cast<size_t>(enemies));
        for (Slot& slot : alive_) Spawn(slot);
    }
    void Update() override {
        for (Slot& slot : alive_) {
            if (game::EnemyControllor* e = slot.enemy.get()) {
                if (time() - slot.born < enemyLife) continue;
                world().Destroy(&e->gameObject());
            }
            Spawn(slot);
        }
    }

  private:
    struct Slot {
        engine::ComponentRef<game::EnemyControllor> enemy;
        double born = 0;
    };
    void Spawn(Slot& slot) {
        // Spread over the first life, so that the first enemies do not all leave at once.
        slot.born = spawned < enemies ? time() - enemyLife * static_cast<double>(spawned) / enemies : time();
        slot.enemy = SpawnEnemy();
    }
    game::EnemyControllor* SpawnEnemy() {
        engine::Random& rng = world().random();
        const float x = rng.Range(field.x, field.x + field.width);
        const float y = rng.Range(field.y, field.y + field.height);
        engine::GameObject* o = world().Instantiate(enemy, {x, y, 0}, {});
        auto* e = o ? o->GetComponent<game::EnemyControllor>() : nullptr;
        if (e) e->randomWaypoint = wanderEvery > 0 && spawned % wanderEvery == wanderEvery - 1;
        ++spawned;
        return e;
    }
    std::vector<Slot> alive_;
};
inline const engine::ClassInfo& StressDriver::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<StressDriver>("StressDriver")
                                              .Field<&StressDriver::enemy>("enemy")
                                              .Field<&StressDriver::battery>("battery")
                                              .Field<&StressDriver::enemies>("enemies")
                                              .Field<&StressDriver::batteries>("batteries")
                                              .Field<&StressDriver::wanderEvery>("wanderEvery")
                                              .Field<&StressDriver::field>("field")
                                              .Field<&StressDriver::enemyLife>("enemyLife")
                                              .Build();
    return info;
}

inline void RegisterBenchClasses(engine::World& w) {
    game::RegisterGameClasses(w);
    w.RegisterClass(DirectorSink::Describe());
    w.RegisterClass(Circler::Describe());
    w.RegisterClass(Spin::Describe());
    w.RegisterClass(StressDriver::Describe());
}

// The options of a HeadlessGame that plays the stress battle: data roots `benchData` (the scene
// and its templates) then `data` (the game's), the play step, the classes above.
inline platform::HeadlessGame::Options StressOptions(const std::string& benchData, const std::string& data) {
    platform::HeadlessGame::Options o;
    o.dataRoots = {benchData, data};
    o.dt = 1.0f / 60;
    o.registerClasses = RegisterBenchClasses;
    return o;
}

}  // namespace bench
