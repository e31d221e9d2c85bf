// A scene file, read by the game's own loader with every component class of the game, then played
// for a few frames.
#include "FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput("scenes/fuzz.yaml", data, size);
    fuzz::LoadAndPlay("fuzz", "fuzz.yaml");
    return 0;
}
