#include "app/Sim.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>

#include <fstream>

#include "app/BattleStats.h"
#include "app/PilotBot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/EngineServices.h"
#include "engine/data/SceneLoader.h"
#include "game/GameClasses.h"
#include "game/battle/GameCantrollor.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/headless/InputScript.h"
#include "platform/headless/RunTrace.h"

namespace sortie {
namespace {

class SetContext : public engine::LoadContext {
  public:
    SetContext(engine::World& w, std::string what) : world_(w), what_(std::move(what)) {}
    [[noreturn]] void Fail(const YAML::Node&, std::string_view message) override {
        throw UsageError("--set " + what_ + ": " + std::string(message));
    }
    engine::GameObject* ResolveObject(const YAML::Node& at, std::string_view path) override {
        engine::GameObject* o = world_.FindByPath(path);
        if (!o) Fail(at, "no object \"" + std::string(path) + "\"");
        return o;
    }
    engine::TemplateRef ResolveTemplate(const YAML::Node& at, std::string_view path) override {
        try {
            engine::SceneLoader loader(world_);
            return loader.LoadTemplate(std::string(path));
        } catch (const engine::DataError& e) {
            Fail(at, e.what());
        }
        return {};
    }
    int32_t ResolveAsset(const YAML::Node& at, std::string_view kind, std::string_view name) override {
        int32_t id = world_.ResolveAsset(kind, name);
        if (id < 0) Fail(at, "no " + std::string(kind) + " \"" + std::string(name) + "\"");
        return id;
    }

  private:
    engine::World& world_;
    std::string what_;
};

uint64_t FullHash(engine::HeadlessGame& g) {
    uint64_t h = g.world().StateHash();
    for (const auto& [k, v] : g.store().Snapshot()) {
        for (char c : k) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        int64_t bits = v.type == engine::StoreValue::Type::Int ? v.i : static_cast<int64_t>(v.f * 1000.0f);
        h = (h ^ static_cast<uint64_t>(bits)) * 1099511628211ULL;
    }
    return h;
}

}  // namespace

void ApplyStoreSet(engine::Store& store, const std::string& assignment) {
    bool isInt = assignment[0] == 'i';
    std::string a = assignment.substr(2);
    const char* flag = isInt ? "--store-int" : "--store-float";
    size_t eq = a.find('=');
    if (eq == std::string::npos || eq == 0)
        throw UsageError(std::string(flag) + " " + a + ": expected KEY=VALUE");
    std::string key = a.substr(0, eq), value = a.substr(eq + 1);
    char* end = nullptr;
    if (isInt) {
        long long v = std::strtoll(value.c_str(), &end, 10);
        if (value.empty() || *end || v < INT32_MIN || v > INT32_MAX)
            throw UsageError(std::string(flag) + " " + a + ": expected a whole number");
        store.SetInt(key, static_cast<int32_t>(v));
    } else {
        float v = std::strtof(value.c_str(), &end);
        if (value.empty() || *end) throw UsageError(std::string(flag) + " " + a + ": expected a number");
        store.SetFloat(key, v);
    }
}

void ApplySet(engine::World& world, const std::string& a) {
    size_t eq = a.find('=');
    if (eq == std::string::npos) throw UsageError("--set " + a + ": expected OBJECT.Component.field=VALUE");
    std::string left = a.substr(0, eq), value = a.substr(eq + 1);
    size_t d2 = left.rfind('.');
    size_t d1 = d2 == std::string::npos || d2 == 0 ? std::string::npos : left.rfind('.', d2 - 1);
    if (d1 == std::string::npos) throw UsageError("--set " + a + ": expected OBJECT.Component.field=VALUE");
    std::string path = left.substr(0, d1), cls = left.substr(d1 + 1, d2 - d1 - 1),
                field = left.substr(d2 + 1);
    engine::GameObject* o = world.FindByPath(path);
    if (!o) throw UsageError("--set " + a + ": no object \"" + path + "\" in the scene");
    engine::Component* comp = nullptr;
    for (auto* c : o->components())
        if (c->Class().name() == cls) comp = c;
    if (!comp) throw UsageError("--set " + a + ": \"" + path + "\" has no " + cls);
    const engine::FieldInfo* f = comp->Class().FindField(field);
    if (!f) throw UsageError("--set " + a + ": " + cls + " has no field \"" + field + "\"");
    YAML::Node node;
    try {
        node = YAML::Load(value);
    } catch (const YAML::Exception& e) {
        throw UsageError("--set " + a + ": the value is not readable: " + e.msg);
    }
    SetContext ctx(world, a);
    f->read(comp, node, ctx);
}

int RunSim(const Options& o, const std::vector<std::string>& roots) {
    engine::Replay replay;
    bool replaying = !o.replay.empty();
    if (replaying) replay = engine::Replay::Load(o.replay);

    engine::HeadlessGame::Options go;
    go.dataRoots = roots;
    go.dt = replaying ? replay.dt : o.dt;
    go.seed = replaying ? replay.seed : o.seed;
    go.storePath = o.store;
    go.registerClasses = game::RegisterGameClasses;
    go.screenWidth = replaying ? replay.screenWidth : o.width;
    go.screenHeight = replaying ? replay.screenHeight : o.height;
    engine::HeadlessGame game(go);

    std::unique_ptr<engine::RunTrace> trace;
    if (!o.trace.empty()) trace = std::make_unique<engine::RunTrace>(o.trace, game.world(), game.store());

    if (replaying) replay.RestoreStore(game.store());
    engine::Replay recording;
    if (!o.record.empty()) {
        recording.seed = go.seed;
        recording.dt = go.dt;
        recording.screenWidth = go.screenWidth;
        recording.screenHeight = go.screenHeight;
    }
    engine::InputScript script;
    if (!o.input.empty()) script = engine::InputScript::Load(o.input);
    if (replaying) script.events = replay.events;

    if (!replaying)
        for (const auto& s : o.storeSets) ApplyStoreSet(game.store(), s);
    if (!o.record.empty()) recording.CaptureStore(game.store());
    std::string scene = replaying ? replay.scene : (o.scene.empty() ? "main" : o.scene);
    recording.scene = scene;
    std::unique_ptr<PilotBot> bot;
    if (o.pilot == "bot" && !replaying) bot = std::make_unique<PilotBot>();
    std::vector<engine::InputEvent> botEvents;
    engine::InputScript botScript;
    int32_t bestScore = 0;
    uint64_t untilFrame = 0;
    BattleStats stats;
    game.LoadScene(scene);
    for (const auto& s : o.sets) ApplySet(game.world(), s);

    uint64_t frames = replaying && !o.framesGiven ? replay.frames : static_cast<uint64_t>(o.frames);
    size_t nextHash = 0;
    uint64_t f = 1;
    for (; f <= frames; ++f) {
        script.Apply(f, game);
        if (bot) {
            bot->Plan(game.world(), f, botEvents);
            botScript.events = botEvents;
            botScript.Apply(f, game);
            script.events.insert(script.events.end(), botEvents.begin(), botEvents.end());
        }
        game.Step(1);
        if (!o.summary.empty()) stats.Sample(game.world());
        if (auto* gc = game.world().FindWithTag("GameController"))
            if (auto* d = gc->GetComponent<game::GameCantrollor>()) bestScore = std::max(bestScore, d->score);
        if (!o.untilScene.empty() && game.world().sceneName() == o.untilScene) {
            if (untilFrame == 0)
                untilFrame = f;
            else if (f > untilFrame) {  // one frame run in the scene (its Start has run)
                frames = f;
                break;
            }
        }
        bool checkpoint = f % 30 == 0 || f == frames;
        if (!checkpoint) continue;
        uint64_t h = FullHash(game);
        if (!o.record.empty()) recording.hashes.push_back({f, h});
        if (replaying && o.verify) {
            while (nextHash < replay.hashes.size() && replay.hashes[nextHash].first < f) ++nextHash;
            if (nextHash < replay.hashes.size() && replay.hashes[nextHash].first == f &&
                replay.hashes[nextHash].second != h) {
                std::fprintf(stderr, "replay %s: state differs at frame %llu (scene %s)\n", o.replay.c_str(),
                             static_cast<unsigned long long>(f), game.world().sceneName().c_str());
                return 1;
            }
        }
    }
    if (f > frames) f = frames;
    if (!o.summary.empty()) {
        std::ofstream out(o.summary);
        if (!out) throw std::runtime_error("cannot write the summary " + o.summary);
        out << "{\"frames\": " << frames << ", \"seconds\": " << game.world().time() << ", \"scene\": \""
            << game.world().sceneName() << "\", \"score\": " << game.store().GetInt("score", 0)
            << ", \"battleScore\": " << bestScore
            << ", \"decoration\": " << game.store().GetInt("decoration", 0)
            << ", \"wave\": " << (bot ? bot->waveReached() : 0) << ", \"pressure\": ";
        stats.WriteJson(out);
        out << "}\n";
    }
    if (!o.record.empty()) {
        std::stable_sort(
            script.events.begin(), script.events.end(),
            [](const engine::InputEvent& a, const engine::InputEvent& b) { return a.frame < b.frame; });
        recording.events = script.events;
        recording.frames = frames;
        recording.Save(o.record);
    }
    std::printf("frames %llu, scene %s, state %016llx\n", static_cast<unsigned long long>(frames),
                game.world().sceneName().c_str(), static_cast<unsigned long long>(FullHash(game)));
    if (replaying && o.verify) std::printf("replay verified: %zu checkpoints\n", replay.hashes.size());
    return 0;
}

int RunCheck(const std::vector<std::string>& roots) {
    engine::HeadlessGame::Options go;
    go.dataRoots = roots;
    go.registerClasses = game::RegisterGameClasses;
    engine::HeadlessGame game(go);
    std::vector<std::string> problems = engine::CheckAllData(game.world());
    // Every art and sound file, also those no scene uses yet.
    auto* shapes = game.world().GetService<engine::ShapeLibrary>();
    for (const auto& name : shapes->ListNames()) {
        try {
            shapes->Load(name);
        } catch (const std::exception& e) {
            problems.push_back(e.what());
        }
    }
    auto* clips = game.world().GetService<engine::ClipLibrary>();
    for (const auto& name : clips->AvailableNames()) {
        try {
            clips->Find(name);
        } catch (const std::exception& e) {
            problems.push_back(e.what());
        }
    }
    for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    if (!problems.empty()) {
        std::fprintf(stderr, "sortie check: %zu problem(s)\n", problems.size());
        return 1;
    }
    std::printf("sortie check: all data is good (%s)\n", roots.back().c_str());
    return 0;
}

}  // namespace sortie
