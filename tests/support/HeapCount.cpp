#include "support/HeapCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> allocations{0};  // instrumentation only
std::atomic<bool> watching{false};
}  // namespace

namespace heapcount {

uint64_t Allocations() {
    return allocations.load(std::memory_order_relaxed);
}

void Watch(bool on) {
    watching.store(on, std::memory_order_relaxed);
}

}  // namespace heapcount

extern "C" __attribute__((noinline)) void FrameAllocation() {
    asm volatile("");
}

// Out of line, so the compiler does not pair an inlined free() with new-expressions and warn.
__attribute__((noinline)) void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (watching.load(std::memory_order_relaxed)) FrameAllocation();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
