#pragma once
// Records every battle played in the window as a replay in the user's folder, keeping the last
// twenty. A battle begins when the battle scene starts loading — its random numbers are seeded
// then, and the store is taken as it stands — and ends when another scene loads or the game
// closes. `sortie --replay FILE` plays one back.
#include <cstdint>
#include <string>

#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "platform/headless/InputScript.h"

namespace engine {
class Store;
}

namespace sortie {

class RunRecorder : public engine::WorldSystem {
public:
    static constexpr size_t kKeep = 20;
    RunRecorder(engine::World& world, engine::Store& store, std::string folder, std::string battleScene = "game");
    ~RunRecorder() override;  // saves a battle still in progress

    void SceneLoading(engine::World& world, const std::string& name) override;
    // The input of the next logic frame, before it runs.
    void Frame(const engine::InputState& in);
    // The file the last finished battle went to ("" if none yet).
    const std::string& lastFile() const { return lastFile_; }

private:
    void Finish();
    void Prune() const;

    engine::World& world_;
    engine::Store& store_;
    std::string folder_, battleScene_, lastFile_;
    bool recording_ = false;
    engine::Replay replay_;
    engine::InputState previous_;
    uint64_t frame_ = 0;
    uint32_t runs_ = 0;
};

}  // namespace sortie
