// Slot storage for objects and components: stable addresses, slots handed out in address order,
// and the class pools behind `new` of a component.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SlabPool.h"
#include "engine/core/World.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SLAB_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(SLAB_TEST_ASAN)
#define SLAB_TEST_ASAN 1
#endif

namespace {

uintptr_t Addr(const void* p) {
    return reinterpret_cast<uintptr_t>(p);
}

TEST(SlabPool, SlotsAreAlignedDistinctAndFollowEachOtherAcrossChunks) {
    struct Case {
        size_t size, alignment;
    };
    for (Case c : {Case{24, 8}, Case{176, 16}, Case{320, 64}, Case{5000, 16}}) {
        SCOPED_TRACE(c.size);
        engine::SlabPool pool(c.size, c.alignment);
        ASSERT_GE(pool.slotSize(), c.size);
        pool.Reserve(1);
        const size_t perChunk = pool.capacity();
        const size_t n = 3 * perChunk + 5;  // into a fourth chunk
        std::vector<void*> slots;
        for (size_t i = 0; i < n; ++i) {
            void* p = pool.Allocate();
            ASSERT_EQ(Addr(p) % c.alignment, 0u);
            std::fill_n(static_cast<unsigned char*>(p), c.size, static_cast<unsigned char>(i));
            slots.push_back(p);
        }
        EXPECT_EQ(pool.live(), n);
        EXPECT_EQ(pool.capacity(), 4 * perChunk);
        // Each slot right after the one before, but where a new chunk begins.
        for (size_t i = 1; i < n; ++i)
            if (i % perChunk != 0) {
                ASSERT_EQ(Addr(slots[i]), Addr(slots[i - 1]) + pool.slotSize()) << i;
            }
        // No slot overlaps another: each still holds what was written into it.
        for (size_t i = 0; i < n; ++i)
            ASSERT_EQ(*static_cast<unsigned char*>(slots[i]), static_cast<unsigned char>(i)) << i;
        for (void* p : slots) pool.Release(p);
        EXPECT_EQ(pool.live(), 0u);
    }
}

TEST(SlabPool, FreedSlotsAreHandedOutAgainLowestFirst) {
    engine::SlabPool pool(48, 16);
    pool.Reserve(1);
    const size_t perChunk = pool.capacity();
    std::vector<void*> slots;
    for (size_t i = 0; i < 2 * perChunk + 10; ++i) slots.push_back(pool.Allocate());
    const size_t capacity = pool.capacity();
    // Free a few scattered over the three chunks, out of order.
    const std::vector<size_t> freed = {2 * perChunk + 3, 5, perChunk + 1, 0, 70};
    for (size_t i : freed) pool.Release(slots[i]);
    EXPECT_EQ(pool.live(), slots.size() - freed.size());
    std::vector<size_t> sorted = freed;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i : sorted) EXPECT_EQ(pool.Allocate(), slots[i]) << "slot " << i;
    // Then on past the last one taken, with no new chunk while the last one has room.
    EXPECT_EQ(Addr(pool.Allocate()), Addr(slots.back()) + pool.slotSize());
    EXPECT_EQ(pool.capacity(), capacity);
}

TEST(SlabPool, ReserveTakesTheChunksAheadOfNeed) {
    engine::SlabPool pool(100, 16);
    pool.Reserve(5000);
    const size_t capacity = pool.capacity();
    ASSERT_GE(capacity, 5000u);
    std::vector<void*> slots;
    for (int i = 0; i < 5000; ++i) slots.push_back(pool.Allocate());
    EXPECT_EQ(pool.capacity(), capacity);
    for (void* p : slots) pool.Release(p);
}

class Pooled : public engine::Component {
    ENGINE_COMPONENT(Pooled)
  public:
    int32_t value = 7;
};
const engine::ClassInfo& Pooled::Describe() {
    static const engine::ClassInfo info =
        engine::ClassBuilder<Pooled>("Pooled").Field<&Pooled::value>("value").Build();
    return info;
}
// Derived without a description of its own: bigger than its base's slots, so it takes the heap.
class PooledBigger : public Pooled {
  public:
    double extra[16] = {};
};

TEST(SlabPool, ComponentsLiveInTheirClassPoolsInOrderOfCreation) {
    engine::SlabPool& pool = Pooled::Describe().pool();
    const size_t before = pool.live();
    {
        engine::World world;
        std::vector<Pooled*> made;
        engine::GameObject* o = world.CreateObject("holder");
        for (int i = 0; i < 3; ++i) made.push_back(o->AddComponent<Pooled>());
        auto fromClass = Pooled::Describe().Create();
        EXPECT_EQ(pool.live(), before + 4);
        EXPECT_EQ(Addr(made[1]), Addr(made[0]) + pool.slotSize());
        EXPECT_EQ(Addr(made[2]), Addr(made[1]) + pool.slotSize());
        EXPECT_EQ(static_cast<Pooled*>(fromClass.get())->value, 7);

        auto bigger = std::make_unique<PooledBigger>();
        bigger->extra[15] = 1;
        EXPECT_EQ(pool.live(), before + 4) << "a bigger class must not take a slot";
        std::unique_ptr<engine::Component> viaBase = std::move(bigger);
        viaBase.reset();  // released to the heap through the base, by its own size
    }
    EXPECT_EQ(pool.live(), before) << "the world's end returns every component to its pool";
}

#ifdef SLAB_TEST_ASAN
TEST(SlabPoolDeathTest, AStalePointerToARemovedComponentIsStillCaught) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            engine::World world;
            engine::GameObject* o = world.CreateObject("holder");
            Pooled* stale = o->AddComponent<Pooled>();
            world.Destroy(o);
            world.RunFrame();
            world.RunFrame();
            volatile int32_t v = stale->value;
            (void)v;
        },
        "use-after-poison");
}

// A static may own a world until the process ends (a fuzz target's one game does). The statics'
// teardown at exit must leave the objects' slots alone: freed under them, what live objects hold
// (component lists, children) is cut off, and the leak check at exit reports it.
TEST(SlabPoolDeathTest, ObjectsAliveAtExitKeepTheirSlots) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static engine::World* kept = new engine::World;
            engine::GameObject* parent = kept->CreateObject("parent");
            parent->AddComponent<Pooled>();
            engine::GameObject* child = kept->CreateObject("child");
            child->transform().SetParent(&parent->transform());
            kept->RunFrame();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
