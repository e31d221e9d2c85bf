/*
 * Plays one headless run from setup to exit code. The constructor settles the run's values, builds
 * the game, fills the store and then loads the scene; Frame applies input, steps the game once and
 * samples statistics; Checkpoint hashes the state that step left; Finish writes what was gathered.
 * They share frames_, which Frame rewrites on an early stop, so the caller's loop has to read it
 * anew each time. The options are kept by reference and must outlive the run.
 */
#include "app/SimRun.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/PilotBot.h"
#include "app/Sim.h"
#include "engine/core/GameObject.h"
#include "game/GameClasses.h"
#include "game/GameNames.h"
#include "game/battle/GameCantrollor.h"
#include "game/progress/Roster.h"
#include "platform/headless/RunTrace.h"

namespace sortie {
namespace {

// Verification compares only frames that have a hash in the replay, so a recording made at another
// spacing is checked just where the two meet: 30 against 20 leaves 60, 120 and so on.
constexpr uint64_t kCheckpointEvery = 30;

// What the run is set to: the replay's values when one is played back, else the options'.
struct Settings {
    float dt;
    uint64_t seed;
    int width, height;
    std::string scene;
    uint64_t frames;
};

Settings SettingsFor(const Options& o, const platform::Replay* replay) {
    // The braces fill Settings by position, so their order must follow its fields; width and
    // height share a type, and a swap would compile.
    if (replay)
        return {replay->dt,          replay->seed,
                replay->screenWidth, replay->screenHeight,
                replay->scene,       o.framesGiven ? static_cast<uint64_t>(o.frames) : replay->frames};
    return {
        o.dt, o.seed, o.width, o.height, o.scene.empty() ? "main" : o.scene, static_cast<uint64_t>(o.frames)};
}

}  // namespace

SimRun::SimRun(const Options& options, const std::vector<std::string>& roots) : options_(options) {
    const Options& o = options_;
    replaying_ = !o.replay.empty();
    if (replaying_) replay_ = platform::Replay::Load(o.replay);
    const Settings s = SettingsFor(o, replaying_ ? &replay_ : nullptr);

    platform::HeadlessGame::Options go;
    go.dataRoots = roots;
    go.dt = s.dt;
    go.seed = s.seed;
    go.storePath = o.store;
    go.registerClasses = game::RegisterGameClasses;
    go.screenWidth = s.width;
    go.screenHeight = s.height;
    game_ = std::make_unique<platform::HeadlessGame>(go);
    // Built from the game's world and store; trace_ is declared after game_, so it is destroyed
    // first.
    if (!o.trace.empty())
        trace_ = std::make_unique<platform::RunTrace>(o.trace, game_->world(), game_->store());

    if (!o.input.empty()) script_ = platform::InputScript::Load(o.input);
    // A replay skips the store options and the bot: its store is restored whole, and the recorded
    // events already include what a bot did.
    if (replaying_) {
        replay_.RestoreStore(game_->store());
        script_.events = replay_.events;  // in place of any --input
    } else {
        for (const auto& set : o.storeSets) ApplyStoreSet(game_->store(), set);
        if (!o.pilot.empty()) bot_ = std::make_unique<PilotBot>(o.pilot == "soak");
    }
    if (!o.record.empty()) {
        recording_.seed = s.seed;
        recording_.dt = s.dt;
        recording_.screenWidth = s.width;
        recording_.screenHeight = s.height;
        recording_.scene = s.scene;
        // Captured after the store options and before the scene loads, the same point at which a
        // replay restores it.
        recording_.CaptureStore(game_->store());
    }

    game_->LoadScene(s.scene);
    // These need the loaded scene. They are not recorded, so replaying such a run takes the same
    // --set again.
    for (const auto& set : o.sets) ApplySet(game_->world(), set);
    frames_ = s.frames;
}

// Defined here because the unique_ptr members need the complete PilotBot and RunTrace to delete
// them.
SimRun::~SimRun() = default;

bool SimRun::Frame(uint64_t f) {
    script_.Apply(f, *game_);
    // The bot plans from the world as the previous step left it, and its events go in after the
    // scripted ones.
    if (bot_) {
        bot_->Plan(game_->world(), f, botEvents_);
        botScript_.events = botEvents_;
        botScript_.Apply(f, *game_);
        // Kept only for --record: a soak flies for hours and must not gather them.
        if (!options_.record.empty())
            botRecorded_.insert(botRecorded_.end(), botEvents_.begin(), botEvents_.end());
    }
    game_->Step(1);

    engine::World& world = game_->world();
    if (!options_.summary.empty()) {
        pressure_.Sample(world);
        world.templates().ForEachPool([&](const engine::Templates::PoolFigures& f) {
            size_t& peak = poolPeaks_[std::string(f.path)];
            peak = std::max(peak, f.mostOut);
        });
    }
    // A scene without this object or component leaves the highest score as it was.
    if (engine::GameObject* gc = world.FindWithTag(game::GameNames::Get().gameController))
        if (auto* d = gc->GetComponent<game::GameCantrollor>())
            battleScore_ = std::max(battleScore_, d->score);

    if (!options_.untilScene.empty() && world.sceneName() == options_.untilScene) {
        // 0 can mean "not seen yet" because frames count from 1. If the scene first shows in frame
        // 100, that frame returns true, and 101 becomes the last.
        if (untilFrame_ == 0) {
            untilFrame_ = f;
        } else if (f > untilFrame_) {
            frames_ = f;
            return false;
        }
    }
    return true;
}

bool SimRun::Checkpoint(uint64_t f) {
    // A run of 100 frames has checkpoints at 30, 60, 90 and 100.
    if (f % kCheckpointEvery != 0 && f != frames_) return true;
    const uint64_t h = StateHash();
    if (!options_.record.empty()) recording_.hashes.push_back({f, h});
    if (!replaying_ || !options_.verify) return true;
    // nextHash_ only moves forward, so the hashes must be in frame order and f must rise from call
    // to call. A frame with no hash in the replay passes.
    const auto& hashes = replay_.hashes;
    while (nextHash_ < hashes.size() && hashes[nextHash_].first < f) ++nextHash_;
    if (nextHash_ < hashes.size() && hashes[nextHash_].first == f && hashes[nextHash_].second != h) {
        std::fprintf(stderr, "replay %s: state differs at frame %llu (scene %s)\n", options_.replay.c_str(),
                     static_cast<unsigned long long>(f), game_->world().sceneName().c_str());
        return false;
    }
    return true;
}

int SimRun::Finish() {
    if (!options_.summary.empty()) WriteSummary();
    if (!options_.record.empty()) {
        recording_.events = script_.events;
        recording_.events.insert(recording_.events.end(), botRecorded_.begin(), botRecorded_.end());
        // Stable, so that within a frame the scripted events stay ahead of the bot's, as Frame
        // applied them.
        std::stable_sort(
            recording_.events.begin(), recording_.events.end(),
            [](const platform::InputEvent& a, const platform::InputEvent& b) { return a.frame < b.frame; });
        recording_.frames = frames_;
        recording_.Save(options_.record);
    }
    std::printf("frames %llu, scene %s, state %016llx\n", static_cast<unsigned long long>(frames_),
                game_->world().sceneName().c_str(), static_cast<unsigned long long>(StateHash()));
    if (replaying_ && options_.verify)
        std::printf("replay verified: %zu checkpoints\n", replay_.hashes.size());
    return 0;
}

uint64_t SimRun::StateHash() {
    // The world's hash, then every stored value (floats to a thousandth), FNV-1a style.
    uint64_t h = game_->world().StateHash();
    // The result depends on the order of the entries, so equal stores must be listed in the same
    // order.
    for (const auto& [k, v] : game_->store().Snapshot()) {
        for (char c : k) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        // The cast drops the rest: 0.5004 and 0.5009 both count as 500.
        int64_t bits = v.type == engine::StoreValue::Type::Int ? v.i : static_cast<int64_t>(v.f * 1000.0f);
        h = (h ^ static_cast<uint64_t>(bits)) * 1099511628211ULL;
    }
    return h;
}

void SimRun::WriteSummary() const {
    const engine::World& world = game_->world();
    const engine::Store& store = game_->store();
    const nlohmann::ordered_json summary = {{"frames", frames_},
                                            {"seconds", world.time()},
                                            {"scene", world.sceneName()},
                                            {"score", store.GetInt(game::kKeyScore, 0)},
                                            {"battleScore", battleScore_},
                                            {"decoration", store.GetInt(game::kKeyDecoration, 0)},
                                            {"wave", bot_ ? bot_->waveReached() : 0},
                                            {"pressure", pressure_.ToJson()},
                                            {"poolPeaks", poolPeaks_},
                                            {"routinesMostAlive", game_->world().routines().mostLive()}};
    std::ofstream out(options_.summary);
    if (!out) throw std::runtime_error("cannot write the summary " + options_.summary);
    out << summary.dump() << "\n";
}

}  // namespace sortie
