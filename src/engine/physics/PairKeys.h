#pragma once
// A contact pair as one 64-bit key: the lower rank in the high half, the higher in the low half, so
// ascending keys are pairs sorted by (first, second). Ranks are positions in a step's collider list.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

inline uint64_t MakePairKey(uint32_t lo, uint32_t hi) {
    return (uint64_t{lo} << 32) | hi;
}
inline uint32_t PairKeyFirst(uint64_t key) {
    return static_cast<uint32_t>(key >> 32);
}
inline uint32_t PairKeySecond(uint64_t key) {
    return static_cast<uint32_t>(key);
}

// Sorts pair keys whose ranks are below `rankCount`: two stable counting passes (second rank, then
// first), linear in keys + ranks. `scratch` and `counts` are caller-owned buffers reused across calls
// so a steady caller allocates nothing.
inline void SortPairKeys(std::vector<uint64_t>& keys, std::vector<uint64_t>& scratch,
                         std::vector<uint32_t>& counts, uint32_t rankCount) {
    const size_t n = keys.size();
    if (n < 2) return;
    // Few keys against many ranks: a comparison sort is cheaper than two passes over the counts.
    if (n * 8 < rankCount || n < 64) {
        std::sort(keys.begin(), keys.end());
        return;
    }
    if (scratch.capacity() < n) scratch.reserve(n + n / 2);
    scratch.resize(n);
    if (counts.capacity() < size_t{rankCount} + 1) counts.reserve(size_t{rankCount} + 1 + rankCount / 2);
    counts.assign(size_t{rankCount} + 1, 0);
    for (uint64_t k : keys) ++counts[PairKeySecond(k) + 1];
    for (uint32_t r = 0; r < rankCount; ++r) counts[r + 1] += counts[r];
    for (uint64_t k : keys) scratch[counts[PairKeySecond(k)]++] = k;

    counts.assign(size_t{rankCount} + 1, 0);
    for (uint64_t k : scratch) ++counts[PairKeyFirst(k) + 1];
    for (uint32_t r = 0; r < rankCount; ++r) counts[r + 1] += counts[r];
    for (uint64_t k : scratch) keys[counts[PairKeyFirst(k)]++] = k;
}

}  // namespace engine
