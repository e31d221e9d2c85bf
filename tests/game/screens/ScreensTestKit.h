/*
 * Lets a test drive the menu scenes like a player and then read what they logged and stored. A
 * test builds Menus, loads a scene, steps frames or clicks by path, and looks objects up by path;
 * log lines and store keys pile up in two vectors from construction on. The log sink and level are
 * shared by the whole process, so the destructor puts the former ones back.
 */
#pragma once
// The menu fixtures (tests/fixtures/screens: main, game, GameOver, Rank) in a headless game at
// dt 0.125, with a scripted ad service installed behind the game's guards, the debug log and the
// store's writes recorded.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/GameClasses.h"
#include "game/ads/AdServices.h"
#include "game/ads/ScriptedAdService.h"
#include "platform/headless/HeadlessGame.h"

namespace screenstest {

// A folder from the environment (CTest sets both), else the one beside these sources.
inline std::string Env(const char* name, const char* beside) {
    if (const char* v = std::getenv(name)) return v;
    // Four steps up from this file: screens, game, tests, then the source root. Moving the header
    // to another depth changes the count.
    const auto repo = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
    return (repo / beside).string();
}

inline platform::HeadlessGame::Options MenuOptions() {
    platform::HeadlessGame::Options o;
    o.dataRoots = {Env("SORTIE_FIXTURES", "tests/fixtures") + "/screens", Env("SORTIE_DATA", "data")};
    o.dt = 0.125f;
    o.registerClasses = game::RegisterGameClasses;
    return o;
}

// Owns its text, since the sink is handed only a view.
struct LogLine {
    engine::LogLevel level;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

class Menus {
  public:
    // `ads` fills both service roles and is declared before `services_`, so it exists when passed.
    // The sink is set in the body, after the game is built, so lines logged while building it are
    // not recorded.
    explicit Menus(game::AdGuardSettings guards = game::AdGuardSettings(), bool installAds = true)
        : game_(MenuOptions()), services_(ads, ads, guards) {
        previousSink_ = engine::Log::SetSink([this](engine::LogLevel l, std::string_view t) {
            log.push_back({l, std::string(t)});
        });
        previousLevel_ = engine::Log::MinimumLevel();
        engine::Log::SetMinimumLevel(engine::LogLevel::Debug);  // the hangar's line per frame too
        game_.store().SetObserver([this](std::string_view key, const engine::StoreValue* v) {
            writes.push_back(v ? std::string(key) : std::string("<clear>"));
        });
        if (installAds) {
            services_.Install(game_.world());
            game_.world().AddSystem(&services_);
        }
    }
    ~Menus() {
        // `services_` is declared after `game_` and so destroyed first; without this the world
        // would keep a pointer to a dead system.
        game_.world().RemoveSystem(&services_);
        engine::Log::SetSink(previousSink_);
        engine::Log::SetMinimumLevel(previousLevel_);
    }
    // The sink and observer lambdas hold `this`, so a copy would leave them recording into the
    // original.
    Menus(const Menus&) = delete;
    Menus& operator=(const Menus&) = delete;

    game::ScriptedAdService ads;
    std::vector<LogLine> log;
    // Declared before `game_`, so it outlives the store whose observer appends to it.
    std::vector<std::string> writes;  // keys written, in order; "<clear>" for clear-all

    platform::HeadlessGame& game() { return game_; }
    engine::World& world() { return game_.world(); }
    engine::Store& store() { return game_.store(); }
    game::AdServices& services() { return services_; }

    void Load(const std::string& scene) { game_.LoadScene(scene); }
    void Step(int frames = 1) { game_.Step(frames); }
    bool Click(const std::string& path) { return game_.ClickPath(path); }
    const std::string& scene() const { return const_cast<Menus*>(this)->world().sceneName(); }

    engine::GameObject* Find(const std::string& path) { return world().FindByPath(path); }
    // Null when either the object or the component is missing.
    template <class T>
    T* Get(const std::string& path) {
        engine::GameObject* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // A missing label yields a text naming the path, so a failed comparison shows what was not
    // found.
    std::string Text(const std::string& path) {
        auto* t = Get<engine::Text>(path);
        return t ? t->text : "<no label at " + path + ">";
    }
    // False for a missing object too, so a false result does not prove that the object exists.
    bool Active(const std::string& path) {
        engine::GameObject* o = Find(path);
        return o && o->activeSelf();
    }
    bool Wrote(std::string_view key) const {
        for (const auto& w : writes)
            if (w == key) return true;
        return false;
    }
    // Compares the levels' numeric values, so it relies on the enum rising with severity. Returns
    // copies, oldest first.
    std::vector<LogLine> LogAtLeast(engine::LogLevel level) const {
        std::vector<LogLine> out;
        for (const auto& l : log)
            if (static_cast<int>(l.level) >= static_cast<int>(level)) out.push_back(l);
        return out;
    }

  private:
    platform::HeadlessGame game_;
    game::AdServices services_;
    engine::Log::Sink previousSink_;
    engine::LogLevel previousLevel_ = engine::LogLevel::Info;
};

}  // namespace screenstest
