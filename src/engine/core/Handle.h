#pragma once
// Generation-checked handles. Every GameObject and Component owns one slot in the process's slot
// table; a handle stores the slot index and the generation it was taken at. When the object or
// component goes away (removed, or recycled into a pool) the slot's generation moves on, so every
// handle taken earlier resolves to null from then on. No handle ever dangles, across scene loads too.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct SlotId {
    uint32_t index = 0;  // 0 is "none"
    uint32_t generation = 0;
    constexpr bool operator==(const SlotId&) const = default;
    constexpr explicit operator bool() const { return index != 0; }
};

// The table behind all handles: one for the whole process (World::slots()), shared by every world
// and outliving them all.
class SlotTable {
  public:
    SlotTable();
    SlotId Acquire(void* ptr);
    void Release(SlotId id);                       // bumps the generation; the index is reused later
    size_t size() const { return slots_.size(); }  // slot indexes handed out so far, plus one
    void* Resolve(SlotId id) const {
        if (id.index == 0 || id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.ptr : nullptr;
    }
    // The creation order of what holds the slot, for holders that keep it here rather than in
    // themselves (components: see Component).
    void SetOrder(SlotId id, uint64_t order) { slots_[id.index].order = order; }
    uint64_t OrderOf(SlotId id) const { return id.index < slots_.size() ? slots_[id.index].order : 0; }
    // A prefetch hint for a Resolve to come.
    void AskFor(SlotId id) const {
        if (id.index < slots_.size()) __builtin_prefetch(&slots_[id.index]);
    }

  private:
    struct Slot {
        void* ptr = nullptr;
        uint32_t generation = 1;
        uint64_t order = 0;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

}  // namespace engine
