/*
 * Reuses freed slots, last freed first, before growing the table, and retires an id by moving its
 * slot's generation on.
 */
#include "engine/core/Handle.h"

namespace engine {

SlotTable::SlotTable() {
    // Fills index 0, so the first Acquire returns index 1.
    slots_.resize(1);
}

SlotId SlotTable::Acquire(void* ptr) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[index].ptr = ptr;
    return {index, slots_[index].generation};
}

void SlotTable::Release(SlotId id) {
    if (id.index == 0 || id.index >= slots_.size()) return;
    Slot& s = slots_[id.index];
    if (s.generation != id.generation) return;
    s.ptr = nullptr;
    s.order = 0;
    ++s.generation;
    // On wrap-around 0 is skipped, as a default SlotId carries it.
    if (s.generation == 0) s.generation = 1;
    free_.push_back(id.index);
}

}  // namespace engine
