// An input script for `sortie sim --input`.
#include <stdexcept>

#include "FuzzSupport.h"
#include "platform/headless/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = fuzz::WriteInput("script.json", data, size);
    try {
        // Only std::runtime_error is caught, so an exception of another type leaves the target and
        // ends the run as a finding.
        platform::InputScript::Load(file);
    } catch (const std::runtime_error& e) {
        fuzz::RequireNamesFile(e.what(), file);
    }
    return 0;
}
