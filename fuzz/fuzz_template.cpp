// A template file, instanced by a one-object scene, then played for a few frames.
#include "FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool scene = [] {
        const std::string text = "objects:\n  - template: fuzz\n";
        fuzz::WriteInput("scenes/fuzz_instance.yaml", reinterpret_cast<const uint8_t*>(text.data()),
                         text.size());
        return true;
    }();
    (void)scene;
    fuzz::WriteInput("templates/fuzz.yaml", data, size);
    fuzz::LoadAndPlay("fuzz_instance", "fuzz.yaml");
    return 0;
}
