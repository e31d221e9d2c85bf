#pragma once
// Sums for the whole-number counts the game adds to: decorations, the run's score, the count of
// moves to the results, levels. They are saved as signed 32-bit integers, so a sum is held at the
// type's limits instead of wrapping: a total near the top stays the largest value and never turns
// negative. The stored form is unchanged (still one int per key).
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

namespace engine {
class Store;
}

namespace game {

// `count + amount`, held within INT32_MIN..INT32_MAX.
constexpr int32_t SaturatingAdd(int32_t count, int32_t amount) {
    const int64_t sum = static_cast<int64_t>(count) + amount;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Reads the saved integer `key` (default 0), adds `amount` with SaturatingAdd, writes the sum back
// and returns it.
int32_t AddToSavedInt(engine::Store& store, std::string_view key, int32_t amount);

}  // namespace game
