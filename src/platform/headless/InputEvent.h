#pragma once
// One recorded or scripted input event, as input scripts and replays hold them, and the limits
// both are read within: frame numbers (and a replay's frame count) up to kMaxFrames, at most
// kMaxEvents events, coordinates finite and within kMaxCoordinate. A file past them is refused
// with an error naming the file and the field.
#include <cstdint>
#include <string>

#include "engine/input/InputState.h"

namespace platform {

// 10,000,000 frames: 46 hours of play at 60 frames a second.
constexpr uint64_t kMaxFrames = 10'000'000;
constexpr size_t kMaxEvents = 10'000'000;
// Pixels or world units; far beyond any screen, well inside a float.
constexpr double kMaxCoordinate = 1e6;

struct InputEvent {
    enum class Type { Down, Move, Up, DownWorld, UpWorld, Key, Click };
    uint64_t frame = 0;
    Type type = Type::Down;
    float x = 0, y = 0;
    engine::Key key = engine::Key::D;
    bool held = false;
    std::string path;
};

}  // namespace platform
