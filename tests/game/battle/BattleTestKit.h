#pragma once
// Shared by the battle, craft and status tests: a headless game over the battle fixture, template
// loading, and a log of enemy copies as they appear.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Names.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/store/Store.h"
#include "game/GameClasses.h"
#include "platform/headless/HeadlessGame.h"

namespace battle_test {

// The folder an environment variable names (CTest sets them), or else the one found from this
// file's place in the tree (a test run by hand from anywhere).
inline std::string EnvOr(const char* var, const std::filesystem::path& fallback) {
    const char* v = std::getenv(var);
    return v && *v ? std::string(v) : fallback.string();
}
inline std::filesystem::path TestsDir() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

inline std::unique_ptr<platform::HeadlessGame> MakeGame(float dt = 0.125f, uint64_t seed = 1) {
    platform::HeadlessGame::Options o;
    o.dataRoots = {EnvOr("SORTIE_FIXTURES", TestsDir() / "fixtures") + "/battle",
                   EnvOr("SORTIE_DATA", TestsDir().parent_path() / "data")};
    o.dt = dt;
    o.seed = seed;
    o.registerClasses = game::RegisterGameClasses;
    return std::make_unique<platform::HeadlessGame>(std::move(o));
}

inline engine::TemplateRef LoadTemplate(platform::HeadlessGame& g, const std::string& path) {
    return engine::SceneLoader(g.world()).LoadTemplate(path);
}

inline bool Live(const engine::GameObject* o) {
    return o && !o->removed() && o->activeInHierarchy();
}

inline int CountTagged(const engine::World& w, std::string_view tag) {
    const engine::NameId id = engine::Names::Find(tag);
    int n = 0;
    for (const engine::GameObject* o : w.objects())
        if (o->tag() == id && Live(o)) ++n;
    return n;
}

inline int CountNamed(const engine::World& w, std::string_view name) {
    int n = 0;
    for (const engine::GameObject* o : w.objects())
        if (o->name() == name && Live(o)) ++n;
    return n;
}

inline int LayerIndex(const engine::World& w, std::string_view name) {
    const auto& names = w.layerNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

// Objects with a tag seen for the first time, in order of appearance (pooled copies count anew).
class SpawnLog {
  public:
    explicit SpawnLog(std::string tag = "Enemy") : tag_(std::move(tag)) {}
    struct Entry {
        double time;
        engine::GameObject* object;  // valid until it is removed
        engine::Vec3 position;
    };
    // Call after every step; returns how many new objects it found.
    int Poll(const engine::World& w) {
        const engine::NameId id = engine::Names::Find(tag_);
        int found = 0;
        for (engine::GameObject* o : w.objects()) {
            if (o->tag() != id || !Live(o)) continue;
            const uint64_t key = (static_cast<uint64_t>(o->slot().index) << 32) | o->slot().generation;
            if (seen_.insert(key).second) {
                entries_.push_back({w.time(), o, o->transform().position()});
                ++found;
            }
        }
        return found;
    }
    const std::vector<Entry>& entries() const { return entries_; }
    size_t size() const { return entries_.size(); }

  private:
    std::string tag_;
    std::set<uint64_t> seen_;
    std::vector<Entry> entries_;
};

}  // namespace battle_test
