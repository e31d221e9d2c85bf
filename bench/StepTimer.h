#pragma once
// Frame step 4 under a stopwatch: forwards every hook of a world system (the engine's contact
// system, or a peer in its place) and adds up the time its contact step takes, so that the step's
// share of a frame is read in the very frames being measured.
#include <chrono>
#include <cstdint>

#include "engine/core/World.h"

namespace bench {

class StepTimer : public engine::WorldSystem {
  public:
    explicit StepTimer(engine::WorldSystem& inner) : inner_(inner) {}
    void Input(engine::World& w) override { inner_.Input(w); }
    void Contacts(engine::World& w) override {
        const auto t0 = std::chrono::steady_clock::now();
        inner_.Contacts(w);
        nanoseconds += static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    void EndOfFrame(engine::World& w) override { inner_.EndOfFrame(w); }
    void SceneUnloading(engine::World& w) override { inner_.SceneUnloading(w); }
    void SceneLoaded(engine::World& w) override { inner_.SceneLoaded(w); }

    uint64_t nanoseconds = 0;

  private:
    engine::WorldSystem& inner_;
};

}  // namespace bench
