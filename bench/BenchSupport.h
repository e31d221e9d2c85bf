#pragma once
// What the benchmarks share: a count of the process's heap allocations (to show that a steady
// frame allocates nothing) and the project's folders.
//
// This header defines the global operator new and delete: include it in exactly one source file
// of a benchmark executable (each benchmark is one file).
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

namespace {
std::atomic<uint64_t> allocations{0};  // bench instrumentation only
}

// Out of line, so the compiler does not pair an inlined free() with new-expressions and warn.
__attribute__((noinline)) void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace bench {

inline std::filesystem::path SourceRoot() {
    return std::filesystem::path(__FILE__).parent_path().parent_path();
}
// tests/fixtures/<sub> (SORTIE_FIXTURES when set).
inline std::string FixtureRoot(const char* sub) {
    if (const char* f = std::getenv("SORTIE_FIXTURES")) return std::string(f) + "/" + sub;
    return (SourceRoot() / "tests" / "fixtures" / sub).string();
}
// data/ (SORTIE_DATA when set).
inline std::string DataRoot() {
    if (const char* d = std::getenv("SORTIE_DATA")) return d;
    return (SourceRoot() / "data").string();
}

}  // namespace bench
