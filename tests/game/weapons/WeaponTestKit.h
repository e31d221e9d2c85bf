#pragma once
// Shared by the weapon tests: stand-ins for what weapons hit and pay, and a battle arena
// (tests/fixtures/weapons) run at 0.125 s per frame.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "game/GameClasses.h"
#include "game/presentation/SoundManager.h"
#include "game/screens/ScoreTextCtrl.h"
#include "platform/headless/HeadlessGame.h"

namespace weapontest {

// Records every DamageShield it is sent, with the amount as it arrived.
class DamageRecorder : public engine::Component {
    ENGINE_COMPONENT(DamageRecorder)
  public:
    std::vector<float> hits;
    void DamageShield(float amount) { hits.push_back(amount); }
};
inline const engine::ClassInfo& DamageRecorder::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<DamageRecorder>("DamageRecorder")
                                              .Op<&DamageRecorder::DamageShield>("DamageShield")
                                              .Build();
    return info;
}

// Stands in for the wave director: records every AddScore.
class ScoreRecorder : public engine::Component {
    ENGINE_COMPONENT(ScoreRecorder)
  public:
    std::vector<int32_t> scores;
    void AddScore(int32_t value) { scores.push_back(value); }
};
inline const engine::ClassInfo& ScoreRecorder::Describe() {
    static const engine::ClassInfo info =
        engine::ClassBuilder<ScoreRecorder>("ScoreRecorder").Op<&ScoreRecorder::AddScore>("AddScore").Build();
    return info;
}

// The folders CTest names, or else the ones beside this file (a test run by hand from anywhere).
inline std::string FixtureRoot() {
    if (const char* f = std::getenv("SORTIE_FIXTURES")) return std::string(f) + "/weapons";
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "fixtures" /
            "weapons")
        .string();
}
inline std::string DataRoot() {
    if (const char* d = std::getenv("SORTIE_DATA")) return d;
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "data")
        .string();
}

inline void RegisterTestClasses(engine::World& world) {
    game::RegisterGameClasses(world);
    world.RegisterClass(DamageRecorder::Describe());
    world.RegisterClass(ScoreRecorder::Describe());
}

// Handles resolve against the one live world, and a new world reuses slot numbers, so a
// singleton left over from an earlier arena in the same test could name a stranger. Each arena
// starts with the singletons empty, as a fresh program would.
inline platform::HeadlessGame::Options Options(float dt) {
    game::SoundManager::instance = nullptr;
    game::ScoreTextCtrl::instance = nullptr;
    platform::HeadlessGame::Options o;
    o.dataRoots = {FixtureRoot(), DataRoot()};
    o.dt = dt;
    o.registerClasses = RegisterTestClasses;
    return o;
}

class Arena {
  public:
    explicit Arena(const std::string& scene = "arena", float dt = 0.125f) : game(Options(dt)) {
        game.LoadScene(scene);
    }

    engine::World& world() { return game.world(); }
    void Step(int frames = 1) { game.Step(frames); }
    double time() { return world().time(); }

    engine::GameObject* Spawn(const std::string& templatePath, engine::Vec3 pos = {},
                              engine::Vec3 euler = {}) {
        engine::TemplateRef t = engine::SceneLoader(world()).LoadTemplate(templatePath);
        return world().Instantiate(t, pos, euler);
    }
    template <class T>
    T* SpawnWith(const std::string& templatePath, engine::Vec3 pos = {}, engine::Vec3 euler = {}) {
        engine::GameObject* o = Spawn(templatePath, pos, euler);
        return o ? o->GetComponent<T>() : nullptr;
    }

    // Live components of a class, in creation order.
    template <class T>
    std::vector<T*> All() {
        std::vector<T*> out;
        world().ForEachComponent([&](engine::Component& c) {
            if (auto* t = dynamic_cast<T*>(&c); t && !c.gameObject().removed()) out.push_back(t);
        });
        return out;
    }

    size_t Cues(const std::string& clip) { return game.audio().CountOf(clip); }
    size_t AllCues() { return game.audio().plays().size(); }

    ScoreRecorder* director() {
        engine::GameObject* gc = world().FindWithTag("GameController");
        return gc ? gc->GetComponent<ScoreRecorder>() : nullptr;
    }

    platform::HeadlessGame game;
};

}  // namespace weapontest
