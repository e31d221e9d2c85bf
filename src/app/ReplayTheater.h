#pragma once
// Plays a kept run back in the window, on request from the game (engine::ReplayPlayback, a world
// service): a tap on a top-ten row. The replay's battle loads on the replay's own saved progress
// (a store in memory that stands in for the player's while it plays), seeded as it was recorded,
// with the recorded input in place of the player's; the run recorder rests meanwhile. It ends
// when the replay is used up, when the battle leaves its scene (the results are not shown: they
// would be the replay's), or on Stop (the host's way back), by loading the scene it was started
// from; the player's store is back in place before that scene's objects are made.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/ReplayPlayback.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/store/Store.h"
#include "platform/headless/Replay.h"

namespace sortie {

class RunRecorder;

class ReplayTheater : public engine::WorldSystem, public engine::ReplayPlayback {
  public:
    // `playerStore` is the world's store; `recorder` may be null. Installs itself in `world`.
    ReplayTheater(engine::World& world, engine::Store& playerStore, std::string folder,
                  RunRecorder* recorder);
    ~ReplayTheater() override;
    ReplayTheater(const ReplayTheater&) = delete;
    ReplayTheater& operator=(const ReplayTheater&) = delete;

    bool CanPlay(int32_t run) const override;
    bool Play(int32_t run, std::string_view returnScene) override;
    bool playing() const override { return pending_ || active_; }
    // The way back: the scene it was started from loads at the end of the frame.
    void Stop();

    void SceneLoading(engine::World& world, const std::string& name) override;
    // Before each logic frame: while a replay plays, its input replaces the player's `input`.
    void FrameInput(engine::InputState& input);

  private:
    void GiveBackStore();

    engine::World& world_;
    engine::Store& player_;
    engine::Store sandbox_;
    std::string folder_;
    RunRecorder* recorder_;
    platform::Replay replay_;
    std::string returnScene_;
    bool pending_ = false;  // asked for; the battle loads at the end of this frame
    bool active_ = false;   // the battle plays on the sandbox
    bool leaving_ = false;  // the return scene has been asked for
    uint64_t frame_ = 0;
    size_t nextEvent_ = 0;
    engine::InputState input_;
};

}  // namespace sortie
