#pragma once
// The names of the keys that turn and fly beside the arrows, for texts that tell the player (the
// help panel). The window offers one as a world service and keeps it current; `changes` counts
// its changes, so a text is rebuilt only after one.
#include <cstdint>
#include <string>

namespace engine {

struct SteeringKeys {
    std::string turnLeft = "Q", turnRight = "E", fly = "W";
    uint32_t changes = 0;
};

}  // namespace engine
