#pragma once
// Records every battle played in the window as a replay in the user's folder, keeping the last
// twenty and, whatever their age, those of the runs in the local top ten. A battle begins when the
// battle scene starts loading — its random numbers are seeded then, it gets the next run number
// (saved "replayRuns", and "lastRun" for the results screen to enter with the run), and the store
// is taken as it stands — and ends when another scene loads or the game closes. Files are named
// run-<local time>-n<run number>.json. `sortie --replay FILE` plays one back, as does a tap on a
// top-ten row (ReplayTheater).
#include <cstdint>
#include <string>

#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "platform/headless/Replay.h"

namespace engine {
class Store;
}

namespace sortie {

class RunRecorder : public engine::WorldSystem {
  public:
    static constexpr size_t kKeep = 20;
    static constexpr const char* kKeyRunCounter = "replayRuns";  // int, the last run number given
    RunRecorder(engine::World& world, engine::Store& store, std::string folder,
                std::string battleScene = "game");
    ~RunRecorder() override;  // saves a battle still in progress

    void SceneLoading(engine::World& world, const std::string& name) override;
    // The input of the next logic frame, before it runs.
    void Frame(const engine::InputState& in);
    // The file the last finished battle went to ("" if none yet).
    const std::string& lastFile() const { return lastFile_; }
    // While paused (a replay plays back) battles are neither numbered nor recorded.
    void SetPaused(bool paused) { paused_ = paused; }
    // The kept replay of run number `run` in `folder`, or "" when there is none.
    static std::string FileFor(const std::string& folder, int32_t run);

  private:
    void Finish();
    void Prune() const;

    engine::World& world_;
    engine::Store& store_;
    std::string folder_, battleScene_, lastFile_;
    bool recording_ = false;
    bool paused_ = false;
    int32_t run_ = 0;  // the number of the battle being recorded
    platform::Replay replay_;
    engine::InputState previous_;
    uint64_t frame_ = 0;
    uint32_t runs_ = 0;
};

}  // namespace sortie
