// The one sum every adder of a saved count goes through: held at the 32-bit limits, never wrapped.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/store/Store.h"
#include "game/progress/SavedCount.h"

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(SaturatingAdd, HoldsAtTheLimitsAndIsExactBetweenThem) {
    struct Case {
        int32_t count, amount, sum;
    };
    for (const Case& c :
         {Case{35, 3, 38}, Case{0, 0, 0}, Case{-2, 5, 3}, Case{kMax - 20, 20, kMax},
          Case{2147483640, 20, kMax}, Case{kMax, 1, kMax}, Case{kMax, kMax, kMax}, Case{kMax, -1, kMax - 1},
          Case{kMin, -1, kMin}, Case{kMin, kMin, kMin}, Case{kMin + 5, -10, kMin}, Case{kMin, kMax, -1}})
        EXPECT_EQ(game::SaturatingAdd(c.count, c.amount), c.sum) << c.count << " + " << c.amount;
}

TEST(AddToSavedInt, ReadsWithDefaultZeroAddsAndWritesTheSumAsAnInt) {
    engine::Store store;
    EXPECT_EQ(game::AddToSavedInt(store, "decoration", 20), 20);  // absent: from 0
    EXPECT_EQ(store.GetInt("decoration", -1), 20);
    store.SetInt("decoration", 2147483640);
    EXPECT_EQ(game::AddToSavedInt(store, "decoration", 20), kMax);
    EXPECT_EQ(store.GetInt("decoration", -1), kMax);
    EXPECT_EQ(store.GetFloat("decoration", -1.0f), -1.0f);  // the key keeps its type
}

}  // namespace
