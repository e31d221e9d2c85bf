#include "engine/core/SlabPool.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_SLAB_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(ENGINE_SLAB_ASAN)
#define ENGINE_SLAB_ASAN 1
#endif

#ifdef ENGINE_SLAB_ASAN
#include <sanitizer/asan_interface.h>
#define ENGINE_SLAB_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define ENGINE_SLAB_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define ENGINE_SLAB_POISON(p, n) ((void)(p), (void)(n))
#define ENGINE_SLAB_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {
namespace {
constexpr size_t kMinChunkBytes = 64 * 1024;
constexpr size_t kSlotsAtLeast = 16;
constexpr size_t kCacheLine = 64;

size_t RoundUp(size_t n, size_t to) {
    return (n + to - 1) / to * to;
}
}  // namespace

SlabPool::SlabPool(size_t slotSize, size_t alignment)
    : alignment_(std::max<size_t>(alignment, alignof(std::max_align_t))) {
    slotSize_ = RoundUp(std::max<size_t>(slotSize, 1), alignment_);
    // Whole cache lines when that wastes at most a quarter: each object then starts on a line, and
    // its first fields (what the frame reads) take as few lines as they can.
    if (slotSize_ > kCacheLine && RoundUp(slotSize_, kCacheLine) - slotSize_ <= slotSize_ / 4)
        slotSize_ = RoundUp(slotSize_, kCacheLine);
    // Slots start on a cache line, so a slot whose size is a multiple of the line starts each object
    // on one.
    firstOffset_ = RoundUp(kCacheLine, alignment_);
    chunkBytes_ = std::max(kMinChunkBytes, std::bit_ceil(firstOffset_ + slotSize_ * kSlotsAtLeast));
    slotsPerChunk_ = (chunkBytes_ - firstOffset_) / slotSize_;
    wordsPerChunk_ = (slotsPerChunk_ + 63) / 64;
}

SlabPool::~SlabPool() {
    for (std::byte* c : chunks_) {
        ENGINE_SLAB_UNPOISON(c, chunkBytes_);
        ::operator delete(c, std::align_val_t(chunkBytes_));
    }
}

void SlabPool::AddChunk() {
    auto* c = static_cast<std::byte*>(::operator new(chunkBytes_, std::align_val_t(chunkBytes_)));
    const uint64_t index = chunks_.size();
    std::memcpy(c, &index, sizeof index);
    ENGINE_SLAB_POISON(c + firstOffset_, chunkBytes_ - firstOffset_);
    chunks_.push_back(c);
    const size_t base = free_.size();
    free_.resize(base + wordsPerChunk_, ~uint64_t{0});
    // The bits past the chunk's last slot are never free.
    const size_t tail = slotsPerChunk_ % 64;
    if (tail) free_.back() = (uint64_t{1} << tail) - 1;
    firstFreeWord_ = std::min(firstFreeWord_, base);
}

void SlabPool::Reserve(size_t n) {
    while (capacity() < n) AddChunk();
}

void* SlabPool::Allocate() {
    size_t w = firstFreeWord_;
    while (w < free_.size() && free_[w] == 0) ++w;
    if (w == free_.size()) {
        AddChunk();
        w = free_.size() - wordsPerChunk_;
    }
    firstFreeWord_ = w;
    const unsigned bit = static_cast<unsigned>(std::countr_zero(free_[w]));
    free_[w] &= free_[w] - 1;
    const size_t chunk = w / wordsPerChunk_;
    const size_t slot = (w % wordsPerChunk_) * 64 + bit;
    std::byte* p = chunks_[chunk] + firstOffset_ + slot * slotSize_;
    ENGINE_SLAB_UNPOISON(p, slotSize_);
    ++live_;
    return p;
}

void SlabPool::Release(void* ptr) {
    auto* p = static_cast<std::byte*>(ptr);
    std::byte* c = reinterpret_cast<std::byte*>(reinterpret_cast<uintptr_t>(p) & ~(chunkBytes_ - 1));
    uint64_t chunk;
    std::memcpy(&chunk, c, sizeof chunk);
    assert(chunk < chunks_.size() && chunks_[chunk] == c);
    const size_t slot = static_cast<size_t>(p - c - static_cast<std::ptrdiff_t>(firstOffset_)) / slotSize_;
    const size_t w = chunk * wordsPerChunk_ + slot / 64;
    free_[w] |= uint64_t{1} << (slot % 64);
    firstFreeWord_ = std::min(firstFreeWord_, w);
    --live_;
    ENGINE_SLAB_POISON(p, slotSize_);
}

SlabPool& ProcessSlab(size_t slotSize, size_t alignment) {
    static auto* pools = new std::vector<SlabPool*>();  // never destroyed, as the pools
    pools->push_back(new SlabPool(slotSize, alignment));
    return *pools->back();
}

void* SlabAllocate(SlabPool& pool, size_t size) {
    if (size > pool.slotSize()) return ::operator new(size);
    return pool.Allocate();
}

void SlabRelease(SlabPool& pool, void* p, size_t size) {
    if (size > pool.slotSize()) {
        ::operator delete(p);  // unsized: clang has no global sized delete unless asked
        return;
    }
    pool.Release(p);
}

}  // namespace engine
