// The store's memory semantics: what a read sees after writes and clear-all, with no disk involved.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/store/Store.h"

namespace {

using engine::Store;
using engine::StoreValue;

TEST(StoreMemory, AbsentKeyReadsTheDefaultAndIsNotCreated) {
    Store store;
    EXPECT_EQ(store.GetInt("decoration", 0), 0);
    EXPECT_EQ(store.GetInt("decoration", -5), -5);
    EXPECT_FLOAT_EQ(store.GetFloat("scrollbar", 1.0f), 1.0f);
    EXPECT_TRUE(store.Snapshot().empty());
    // Still absent: a later read with another default sees that default, not the first one.
    EXPECT_EQ(store.GetInt("decoration", 12), 12);
}

TEST(StoreMemory, KeysAreCaseSensitive) {
    Store store;
    store.SetInt("F86Sulfur", 1);
    EXPECT_EQ(store.GetInt("f86Sulfur", 0), 0);
    EXPECT_EQ(store.GetInt("F86SULFUR", 0), 0);
    store.SetInt("f86Sulfur", 7);
    EXPECT_EQ(store.GetInt("F86Sulfur", 0), 1);
    EXPECT_EQ(store.GetInt("f86Sulfur", 0), 7);
    // Near-identical keys of the roster stay apart too.
    store.SetInt("su30Sulfur", 1);
    EXPECT_EQ(store.GetInt("su35Sulfur", 0), 0);
}

TEST(StoreMemory, LastWriteWinsAndIsSeenAtOnce) {
    Store store;
    store.SetInt("score", 10);
    store.SetInt("score", 25);
    EXPECT_EQ(store.GetInt("score", 0), 25);
    store.SetFloat("f86hp", 100.0f);
    store.SetFloat("f86hp", 112.5f);
    EXPECT_FLOAT_EQ(store.GetFloat("f86hp", 0.0f), 112.5f);
}

TEST(StoreMemory, ReadingTheOtherTypeYieldsTheDefault) {
    Store store;
    store.SetInt("k", 3);
    EXPECT_FLOAT_EQ(store.GetFloat("k", 9.5f), 9.5f);
    EXPECT_EQ(store.GetInt("k", 0), 3);
    // A write of the other type replaces the value and its type.
    store.SetFloat("k", 0.25f);
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_FLOAT_EQ(store.GetFloat("k", 0.0f), 0.25f);
}

TEST(StoreMemory, ClearAllErasesEverythingWithinTheSameFrame) {
    Store store;
    store.SetInt("decoration", 1500);
    store.SetInt("PlayerSelect", 9);
    store.SetFloat("scrollbar", 0.3f);
    store.DeleteAll();
    EXPECT_EQ(store.GetInt("decoration", 0), 0);
    EXPECT_EQ(store.GetInt("PlayerSelect", 0), 0);
    EXPECT_FLOAT_EQ(store.GetFloat("scrollbar", 1.0f), 1.0f);
    EXPECT_TRUE(store.Snapshot().empty());

    // Keys written after the clear are back, the others stay absent.
    store.SetInt("decoration", 4);
    EXPECT_EQ(store.GetInt("decoration", 0), 4);
    EXPECT_EQ(store.GetInt("PlayerSelect", -1), -1);
    ASSERT_EQ(store.Snapshot().size(), 1u);

    // Clearing an already empty store, or clearing every frame, keeps it empty.
    store.DeleteAll();
    store.DeleteAll();
    EXPECT_TRUE(store.Snapshot().empty());
}

TEST(StoreMemory, SnapshotIsSortedByKeyAndHoldsTypes) {
    Store store;
    store.SetInt("stageLevel", 2);
    store.SetFloat("f86spd", 0.07f);
    store.SetInt("Interstitial", 1);
    store.SetInt("bestScore", 900);
    const auto snap = store.Snapshot();
    std::vector<std::string> keys;
    for (const auto& [key, value] : snap) keys.push_back(key);
    // Byte order: capital letters sort before small ones.
    EXPECT_EQ(keys, (std::vector<std::string>{"Interstitial", "bestScore", "f86spd", "stageLevel"}));
    EXPECT_EQ(snap[2].second.type, StoreValue::Type::Float);
    EXPECT_FLOAT_EQ(snap[2].second.f, 0.07f);
    EXPECT_EQ(snap[0].second.type, StoreValue::Type::Int);
    EXPECT_EQ(snap[0].second.i, 1);
}

TEST(StoreMemory, ObserverSeesWritesAndClears) {
    Store store;
    store.SetInt("before", 1);  // no observer yet: nothing to see, nothing breaks
    std::vector<std::string> seen;
    store.SetObserver([&](std::string_view key, const StoreValue* v) {
        if (!v)
            seen.push_back("clear[" + std::string(key) + "]");
        else if (v->type == StoreValue::Type::Int)
            seen.push_back(std::string(key) + "=" + std::to_string(v->i));
        else
            seen.push_back(std::string(key) + "=f" + std::to_string(v->f));
    });
    store.SetInt("score", 5);
    store.SetFloat("scrollbar", 0.5f);
    store.DeleteAll();
    store.SetInt("score", 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"score=5", "scrollbar=f0.500000", "clear[]", "score=0"}));
    // Reads are not observed.
    store.GetInt("score", 0);
    EXPECT_EQ(seen.size(), 4u);
    store.SetObserver(nullptr);
    store.SetInt("score", 3);
    EXPECT_EQ(seen.size(), 4u);
}

TEST(StoreMemory, HoldsTheWholeValueRange) {
    Store store;
    store.SetInt("min", std::numeric_limits<int32_t>::min());
    store.SetInt("max", std::numeric_limits<int32_t>::max());
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.SetFloat("", -0.0f);  // the empty text is a key like any other
    EXPECT_EQ(store.GetInt("min", 0), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store.GetInt("max", 0), std::numeric_limits<int32_t>::max());
    EXPECT_TRUE(std::isnan(store.GetFloat("nan", 0.0f)));
    EXPECT_TRUE(std::signbit(store.GetFloat("", 1.0f)));
}

TEST(StoreMemory, WithoutDurableBackendTickCommitAndCloseDoNothing) {
    Store store;
    EXPECT_FALSE(store.IsDurable());
    store.SetInt("score", 1);
    store.Tick(0.0);
    store.Tick(5.0);
    store.CommitSoon();
    store.Close();
    EXPECT_EQ(store.GetInt("score", 0), 1);
    EXPECT_EQ(store.Stats().handOffs, 0u);
}

}  // namespace
