// A replay for `sortie sim --replay`; one that loads is saved and must load again the same.
#include <stdexcept>

#include "FuzzSupport.h"
#include "engine/store/Store.h"
#include "platform/headless/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = fuzz::WriteInput("replay.json", data, size);
    platform::Replay replay;
    try {
        replay = platform::Replay::Load(file);
    } catch (const std::runtime_error& e) {
        fuzz::RequireNamesFile(e.what(), file);
        return 0;
    }
    engine::Store store;
    // The store was never opened on a file, so the replay's progress is restored in memory only.
    replay.RestoreStore(store);
    const std::string copy = fuzz::ScratchFolder() + "/replay-again.json";
    replay.Save(copy);
    // This Load stands outside the try: a copy that Save wrote but Load rejects throws out of the
    // target and ends the run. Events and store entries are then compared by count, frames and
    // hashes by value.
    const platform::Replay again = platform::Replay::Load(copy);
    if (again.events.size() != replay.events.size() || again.frames != replay.frames ||
        again.store.size() != replay.store.size() || again.hashes != replay.hashes) {
        std::fprintf(stderr, "a replay does not load back as saved\n");
        std::abort();
    }
    return 0;
}
