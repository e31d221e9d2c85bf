#pragma once
// Scripted input for headless runs (`sortie sim --input FILE`), and the recording of a run's input
// as a replay (`--record FILE`, `--replay FILE --verify`).
//
// Input script (JSON): {"events": [
//   {"frame": 10, "type": "down", "x": 640, "y": 360},        pixels, origin bottom-left
//   {"frame": 12, "type": "move", "x": 700, "y": 360},
//   {"frame": 14, "type": "up",   "x": 700, "y": 360},
//   {"frame": 20, "type": "downWorld", "x": 3, "y": 1},       world units through the main camera
//   {"frame": 21, "type": "upWorld", "x": 3, "y": 1},
//   {"frame": 30, "type": "key", "key": "D", "held": true},
//   {"frame": 40, "type": "click", "path": "Canvas/StartButton"}]}
// An event applies before the frame of its number runs (frames count from 1).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/InputState.h"

namespace engine {

class InputSink;
class Store;

struct InputEvent {
    enum class Type { Down, Move, Up, DownWorld, UpWorld, Key, Click };
    uint64_t frame = 0;
    Type type = Type::Down;
    float x = 0, y = 0;
    Key key = Key::D;
    bool held = false;
    std::string path;
};

class InputScript {
public:
    // Throws std::runtime_error "FILE: events[3].type: unknown event type \"tap\"" and the like.
    static InputScript Load(const std::string& file);
    static bool ParseKey(const std::string& name, Key* out);
    static const char* KeyName(Key k);

    // Applies every event of `frame` to the sink (the game, before that frame runs).
    void Apply(uint64_t frame, InputSink& sink) const;
    std::vector<InputEvent> events;  // sorted by frame, stable
};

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
    void CaptureStore(const Store& from);
    void RestoreStore(Store& to) const;

    void Save(const std::string& file) const;           // throws std::runtime_error
    static Replay Load(const std::string& file);        // throws std::runtime_error naming file and field
};

}  // namespace engine
