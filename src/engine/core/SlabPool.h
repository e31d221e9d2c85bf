#pragma once
// Fixed-size slots for one class of object, in chunks that never move: an object keeps its address
// for its whole life, and objects made one after another sit one after another in memory, so the
// frame's walks (which go in creation order) read memory front to back.
//
// A freed slot is handed out again lowest first (the lowest free slot of the lowest chunk), so a
// pool that empties and fills again fills in address order. Chunks stay until the pool goes (the
// class pools never go, see ProcessSlab): a scene loaded again reuses them.
//
// In the address-sanitizer build a free slot is poisoned, so a pointer kept past its object's end
// is still caught.
//
// Not synchronised: scene objects are made and freed on the game's thread only (the store's and the
// progress copy's threads never touch them).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class SlabPool {
  public:
    SlabPool(size_t slotSize, size_t alignment);
    ~SlabPool();
    SlabPool(const SlabPool&) = delete;
    SlabPool& operator=(const SlabPool&) = delete;

    size_t slotSize() const { return slotSize_; }
    // Raw storage for one object of slotSize() bytes.
    void* Allocate();
    // `p` must come from Allocate of this pool and not be freed yet.
    void Release(void* p);

    size_t live() const { return live_; }
    size_t capacity() const { return chunks_.size() * slotsPerChunk_; }
    // Makes room for `n` objects in all, so the next allocations take no new chunk.
    void Reserve(size_t n);

  private:
    void AddChunk();

    size_t slotSize_;
    size_t alignment_;
    size_t chunkBytes_;   // a power of two; each chunk is aligned to it
    size_t firstOffset_;  // where slot 0 starts in a chunk (after the chunk's index)
    size_t slotsPerChunk_;
    size_t wordsPerChunk_;  // free-slot bits per chunk, in 64-bit words
    std::vector<std::byte*> chunks_;
    std::vector<uint64_t> free_;  // one bit per slot, set when free; chunk after chunk
    size_t firstFreeWord_ = 0;    // no free bit in the words before this
    size_t live_ = 0;
};

// A pool for the life of the process, never destroyed. The class-specific allocators take theirs
// from here: an object that a static owns (a fuzz target's one game, say) may still be alive, or be
// freed, while the statics are torn down at exit, and its slot must stay valid until then. The pools
// stay reachable, so a leak check at exit still follows what live objects hold.
SlabPool& ProcessSlab(size_t slotSize, size_t alignment);

// Class-specific allocation for a class whose objects live in a SlabPool: `pool` is the class's
// pool. Objects of another size (a class derived without its own pool) go to the ordinary heap.
void* SlabAllocate(SlabPool& pool, size_t size);
void SlabRelease(SlabPool& pool, void* p, size_t size);

}  // namespace engine
