// A progress database made of arbitrary bytes: opening it never crashes, never reads damage as
// values, and leaves a store that works.
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "engine/core/Log.h"
#include "engine/store/Store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string folder = fuzz::ScratchFolder() + "/store";
    std::filesystem::remove_all(folder);
    const std::string path = fuzz::WriteInput("store/progress.db", data, size);
    {
        engine::Store store;
        std::string error;
        bool inUse = false;
        if (!store.OpenDurable(path, &error, &inUse) && inUse) std::abort();  // nothing else holds it
        store.Snapshot();
        store.SetInt("decoration", 30);
        store.CommitSoon();
        store.Close();
    }
    // What was saved reads back.
    engine::Store again;
    std::string error;
    if (again.OpenDurable(path, &error) && again.GetInt("decoration", 0) != 30) {
        std::fprintf(stderr, "a saved value did not read back\n");
        std::abort();
    }
    again.Close();
    return 0;
}
