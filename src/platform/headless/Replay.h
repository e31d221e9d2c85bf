#pragma once
// The recording of a run's input as a replay (`sortie sim --record FILE`, `--replay FILE --verify`):
// the run's start (seed, frame time, scene, screen, saved progress), its input events in the form of
// an input script's (InputScript.h), and the state hashes taken along the way.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/InputEvent.h"

namespace engine {
class Store;
}  // namespace engine

namespace platform {

// A recorded run: enough to play it again exactly.
struct Replay {
    static constexpr int kFormat = 1;
    int format = kFormat;
    uint64_t seed = 1;
    float dt = 1.0f / 60.0f;
    std::string scene;
    int screenWidth = 1280, screenHeight = 720;
    // The store as the run began (so that a replay starts from the same progress).
    std::vector<std::pair<std::string, std::pair<int, double>>> store;  // key → (0 int / 1 float, value)
    std::vector<InputEvent> events;
    std::vector<std::pair<uint64_t, uint64_t>> hashes;  // frame → state hash
    uint64_t frames = 0;

    // The store as it stands, into `store` above; and back into a store (cleared first).
    void CaptureStore(const engine::Store& from);
    void RestoreStore(engine::Store& to) const;

    void Save(const std::string& file) const;     // throws std::runtime_error
    static Replay Load(const std::string& file);  // throws std::runtime_error naming file and field
};

}  // namespace platform
