#pragma once
// What the frame thread hands to the store's writer thread: the changes of one or more periods,
// committed together as one transaction.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/store/StoreValue.h"

namespace engine {

struct StoreChange {
    uint32_t id;  // key id, the index of the key's name in the writer's name list
    StoreValue value;
};

struct StoreBatch {
    bool clearFirst = false;           // erase every stored key before applying `changes`
    std::vector<StoreChange> changes;  // applied in order; a later change of the same id wins
    // Names of the ids the writer has not seen yet, in id order, continuing its name list.
    std::vector<std::string> newNames;
    // Refresh the last-good copy once everything up to this batch is committed (scene loads, exit).
    bool keepCopy = false;

    // Room for every key the game uses, so that no ordinary hand-off grows a buffer.
    static constexpr size_t kInitialCapacity = 128;
    void Reserve() { changes.reserve(kInitialCapacity); }

    bool Empty() const { return !clearFirst && changes.empty() && newNames.empty() && !keepCopy; }
    // Keeps the buffers' capacity so that the next period fills them without allocating.
    void Reset() {
        clearFirst = false;
        keepCopy = false;
        changes.clear();
        newNames.clear();
    }
};

}  // namespace engine
