#pragma once
// Shared scaffolding of the enemy tests: probes that stand in for the wave director and the
// player's craft controller, and a game loaded with the enemy fixtures.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "game/GameClasses.h"
#include "platform/headless/HeadlessGame.h"

namespace enemytest {

// Stands in for the wave director: records AddScore and AddCount with the frame they came in.
class DirectorProbe : public engine::Component {
    ENGINE_COMPONENT(DirectorProbe)
  public:
    struct Entry {
        uint64_t frame;
        int32_t value;
    };
    std::vector<Entry> scores, counts;
    void AddScore(int32_t v) { scores.push_back({world().frame(), v}); }
    void AddCount(int32_t v) { counts.push_back({world().frame(), v}); }
};

// Stands in for the player's craft controller: records every ChangeHealth it is sent.
class HealthProbe : public engine::Component {
    ENGINE_COMPONENT(HealthProbe)
  public:
    std::vector<float> changes;
    void ChangeHealth(float v) { changes.push_back(v); }
};

inline const engine::ClassInfo& DirectorProbe::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<DirectorProbe>("DirectorProbe")
                                              .Op<&DirectorProbe::AddScore>("AddScore")
                                              .Op<&DirectorProbe::AddCount>("AddCount")
                                              .Build();
    return info;
}

inline const engine::ClassInfo& HealthProbe::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<HealthProbe>("HealthProbe")
                                              .Op<&HealthProbe::ChangeHealth>("ChangeHealth")
                                              .Build();
    return info;
}

// The folder CTest names in `name`; beside the sources (`relative` under the source root) without it.
inline std::string EnvDir(const char* name, const char* relative) {
    if (const char* v = std::getenv(name)) return v;
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() /
            relative)
        .string();
}

inline std::unique_ptr<platform::HeadlessGame> MakeGame(const std::string& area, float dt,
                                                        uint64_t seed = 1) {
    platform::HeadlessGame::Options o;
    o.dataRoots = {EnvDir("SORTIE_FIXTURES", "tests/fixtures") + "/" + area, EnvDir("SORTIE_DATA", "data")};
    o.dt = dt;
    o.seed = seed;
    o.registerClasses = [](engine::World& w) {
        game::RegisterGameClasses(w);
        w.RegisterClass(DirectorProbe::Describe());
        w.RegisterClass(HealthProbe::Describe());
    };
    return std::make_unique<platform::HeadlessGame>(std::move(o));
}

// Live objects of the scene with this name (spawned copies keep their template's root name).
inline int CountNamed(const engine::World& w, std::string_view name) {
    int n = 0;
    for (const engine::GameObject* o : w.objects())
        if (!o->removed() && o->name() == name) ++n;
    return n;
}

inline engine::GameObject* Spawn(engine::World& w, const std::string& templatePath, engine::Vec3 at) {
    engine::SceneLoader loader(w);
    return w.Instantiate(loader.LoadTemplate(templatePath), at, engine::Vec3{});
}

}  // namespace enemytest
