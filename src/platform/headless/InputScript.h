#pragma once
// Scripted input for headless runs (`sortie sim --input FILE`).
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
//
// Limits, refused with an error naming the file and the field: see InputEvent.h.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/InputState.h"
#include "platform/headless/InputEvent.h"

namespace platform {

class InputSink;

class InputScript {
  public:
    // Throws std::runtime_error "FILE: events[3].type: unknown event type \"tap\"" and the like; a
    // file that is not JSON gives "FILE:LINE:COLUMN: not valid JSON: ...".
    static InputScript Load(const std::string& file);
    static bool ParseKey(const std::string& name, engine::Key* out);
    static const char* KeyName(engine::Key k);

    // Applies every event of `frame` to the sink (the game, before that frame runs).
    void Apply(uint64_t frame, InputSink& sink) const;
    std::vector<InputEvent> events;  // sorted by frame, stable
};

}  // namespace platform
