#pragma once
// What the benchmarks share: the count of the process's heap allocations (support/HeapCount.h,
// linked into every benchmark but the store's, which counts per thread) and the project's folders.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "support/HeapCount.h"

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
