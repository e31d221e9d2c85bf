// A sound's synthesiser settings (data/sounds), read and then synthesised as the game does at load.
#include <stdexcept>
#include <string>

#include "FuzzSupport.h"
#include "engine/audio/ClipSettingsReader.h"
#include "engine/audio/ClipSynth.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::ClipSettings settings;
    try {
        settings = engine::ClipSettingsReader::Parse(text, "sounds/fuzz.yaml");
    } catch (const std::exception& e) {
        fuzz::RequireNamesFile(e.what(), "sounds/fuzz.yaml");
        return 0;
    }
    engine::ClipSynth::Synthesise(settings, "fuzz");
    return 0;
}
