// The player's settings.yaml: never throws, and every problem names the file.
#include <string>

#include "FuzzSupport.h"
#include "platform/sdl/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const platform::Settings settings = platform::Settings::Parse(text, "settings.yaml");
    for (const auto& problem : settings.problems()) fuzz::RequireNamesFile(problem, "settings.yaml");
    // What was read is what the game then uses and saves: it must read back the same.
    const platform::Settings again = platform::Settings::Parse(settings.ToText(), "settings.yaml");
    if (!again.problems().empty() || !(again.values() == settings.values())) {
        std::fprintf(stderr, "settings do not read back as written:\n%s\n", settings.ToText().c_str());
        std::abort();
    }
    return 0;
}
