// Clean-up: lifetimes that run down, and the zones that remove clouds and nothing else.
#include <gtest/gtest.h>

#include "engine/physics/Collider2D.h"
#include "game/battle/BattleTestKit.h"
#include "game/battle/DestroyPanel.h"
#include "game/battle/RemoveAfter.h"

namespace {

using battle_test::LayerIndex;
using battle_test::MakeGame;

// framesToRemoval counts from 1 and is the frame in which the object goes: it is still there after
// framesToRemoval - 1 frames and gone after one more.
struct LifetimeCase {
    float removeAfter;
    int framesToRemoval;  // at 0.125 s per frame
};

class Lifetime : public ::testing::TestWithParam<LifetimeCase> {};

TEST_P(Lifetime, RemovesTheObjectWhenItRunsOut) {
    const LifetimeCase& c = GetParam();
    auto g = MakeGame();
    g->LoadScene("empty");
    engine::GameObject* o = g->world().CreateObject("Leftover");
    o->AddComponent<game::RemoveAfter>()->removeAfter = c.removeAfter;
    // The object is gone by the last check, so both checks ask this handle, which then reads
    // false, and not the raw pointer o.
    engine::ObjectRef ref = o;
    // A case of 1 asks for zero frames here, so the first check then sees the object as it was
    // created.
    g->Step(c.framesToRemoval - 1);
    EXPECT_TRUE(ref) << "still there one frame before";
    g->Step();
    EXPECT_FALSE(ref);
}

// 0 and -1 still last until the first frame. 0.3 has something left after two frames (0.25 s) and
// is used up in the third (0.375 s); 0.5 goes in the fourth, when exactly nothing is left.
INSTANTIATE_TEST_SUITE_P(Cases, Lifetime,
                         ::testing::Values(LifetimeCase{0, 1}, LifetimeCase{-1, 1}, LifetimeCase{0.125f, 1},
                                           LifetimeCase{0.3f, 3}, LifetimeCase{0.5f, 4}));

// removeAfter is itself the countdown: 1 - 2 × 0.125 = 0.75. Writing 0.25 into it leaves two more
// frames, with 0.125 left after the first and 0 after the second.
TEST(Lifetime, ChangingTheFieldChangesWhatIsLeft) {
    auto g = MakeGame();
    g->LoadScene("empty");
    engine::GameObject* o = g->world().CreateObject("Leftover");
    auto* r = o->AddComponent<game::RemoveAfter>();
    r->removeAfter = 1;
    engine::ObjectRef ref = o;
    g->Step(2);
    EXPECT_FLOAT_EQ(r->removeAfter, 0.75f);
    r->removeAfter = 0.25f;
    g->Step();
    EXPECT_TRUE(ref);
    g->Step();
    EXPECT_FALSE(ref);
}

TEST(DestroyPanel, RemovesCloudsOnlyWhenTheyTouch) {
    auto g = MakeGame();
    g->LoadScene("empty");
    engine::World& w = g->world();
    const int zoneLayer = LayerIndex(w, "zone");
    const int cloudLayer = LayerIndex(w, "cloud");
    ASSERT_GE(zoneLayer, 0);
    ASSERT_GE(cloudLayer, 0);

    engine::GameObject* zone = w.CreateObject("Zone");
    zone->SetLayer(zoneLayer);
    zone->AddComponent<engine::BoxCollider2D>()->SetSize({4, 4});
    zone->AddComponent<game::DestroyPanel>();

    // Everything goes on the cloud layer, the enemy too, so it is the tag and not the layer that
    // tells notACloud from touching at the same spot.
    auto put = [&](const char* name, const char* tag, float x) {
        engine::GameObject* o = w.CreateObject(name);
        o->SetTag(tag);
        o->SetLayer(cloudLayer);
        o->transform().SetPosition({x, 0, 0});
        o->AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);
        return engine::ObjectRef(o);
    };
    engine::ObjectRef touching = put("Cloud", "Cloud", 1);
    engine::ObjectRef apart = put("FarCloud", "Cloud", 10);
    engine::ObjectRef notACloud = put("Other", "Enemy", 1);

    g->Step();
    EXPECT_FALSE(touching) << "a cloud in the zone goes at the end of the contact's frame";
    EXPECT_TRUE(apart);
    EXPECT_TRUE(notACloud) << "anything but a cloud passes through";

    apart->transform().SetPosition({0, 0, 0});
    g->Step(2);
    EXPECT_FALSE(apart) << "a cloud drifting in later goes too";
    EXPECT_TRUE(notACloud);
}

}  // namespace
