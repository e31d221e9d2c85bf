// The item carrier: straight flight along its local −x axis and exactly one drop.
#include "enemy_test_support.h"
#include "game/enemies/ItemFlightCtrl.h"

namespace {

using enemytest::CountNamed;
using enemytest::MakeGame;
using game::ItemFlightCtrl;

// One arena stepped at 0.125 s, holding a single carrier placed at (1, 2) and turned by `rotation`
// degrees about z. `game` owns the world, so `ctrl` and whatever TheDrop() returns are borrowed
// pointers, usable only while `game` lives.
struct Carrier {
    std::unique_ptr<platform::HeadlessGame> game = MakeGame("enemies", 0.125f);
    ItemFlightCtrl* ctrl = nullptr;
    explicit Carrier(float rotation) {
        game->LoadScene("enemy_arena");
        engine::SceneLoader loader(game->world());
        engine::GameObject* o =
            game->world().Instantiate(loader.LoadTemplate("carriers/carrier"), {1, 2, 0}, {0, 0, rotation});
        ctrl = o->GetComponent<ItemFlightCtrl>();
    }
    int Drops() { return CountNamed(game->world(), "DropA") + CountNamed(game->world(), "DropB"); }
    engine::GameObject* TheDrop() {
        for (engine::GameObject* o : game->world().objects())
            if (!o->removed() && (o->name() == "DropA" || o->name() == "DropB")) return o;
        return nullptr;
    }
};

TEST(ItemCarrier, DropsOnceTwoUnitsAlongItsHeadingAfterFourSeconds) {
    struct Case {
        float rotation;
        engine::Vec2 heading;  // world direction of the local −x axis
    };
    for (Case c : {Case{0, {-1, 0}}, Case{90, {0, -1}}, Case{180, {1, 0}}}) {
        SCOPED_TRACE(c.rotation);
        Carrier k(c.rotation);
        // 31 steps make 3.875 s, the last frame before the drop is due, so an early drop fails
        // here.
        k.game->Step(31);
        EXPECT_EQ(k.Drops(), 0);
        EXPECT_FALSE(k.ctrl->itemDropOn);
        k.game->Step(1);  // 32 × 0.125 s = 4 s
        ASSERT_EQ(k.Drops(), 1);
        EXPECT_TRUE(k.ctrl->itemDropOn);
        const engine::Vec3 at = k.TheDrop()->transform().position();
        // The carrier covers 0.0625 units per frame, so 32 frames give 2 units. At 90° the heading
        // is (0, −1) and the drop lies at (1, 0).
        EXPECT_NEAR(at.x, 1 + 2 * c.heading.x, 1e-4f);
        EXPECT_NEAR(at.y, 2 + 2 * c.heading.y, 1e-4f);
        // The pickup stays upright and does not inherit the carrier's rotation.
        EXPECT_FLOAT_EQ(k.TheDrop()->transform().rotationZ(), 0);
        k.game->Step(200);  // never a second drop, however long it flies
        EXPECT_EQ(k.Drops(), 1);
    }
}

TEST(ItemCarrier, DropTimeZeroDropsInTheFirstFrame) {
    Carrier k(0);
    k.ctrl->dropTimeCount = 0;
    k.game->Step(1);
    EXPECT_EQ(k.Drops(), 1);
}

TEST(ItemCarrier, EmptyListPassesTheDropMomentWithoutAPickup) {
    Carrier k(0);
    k.ctrl->itemDrops.clear();
    k.game->Step(40);
    EXPECT_TRUE(k.ctrl->itemDropOn);
    EXPECT_EQ(k.Drops(), 0);
    // 40 frames of 0.0625 are 2.5 units, which puts x at −1.5.
    EXPECT_NEAR(k.ctrl->transform().position().x, 1 - 0.0625f * 40, 1e-4f);  // flies on regardless
}

TEST(ItemCarrier, EachEntryCanBeTheOne) {
    int a = 0, b = 0;
    // Each seed gets its own game because the seed is fixed when the game is made.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        auto g = MakeGame("enemies", 0.125f, seed);
        g->LoadScene("enemy_arena");
        engine::SceneLoader loader(g->world());
        auto* o = g->world().Instantiate(loader.LoadTemplate("carriers/carrier"), {0, 0, 0}, {});
        o->GetComponent<ItemFlightCtrl>()->dropTimeCount = 0;
        g->Step(1);
        a += CountNamed(g->world(), "DropA");
        b += CountNamed(g->world(), "DropB");
    }
    // One drop per run on average, and the two bounds below need at least six of each kind.
    EXPECT_EQ(a + b, 40);
    EXPECT_GT(a, 5);
    EXPECT_GT(b, 5);
}

}  // namespace
