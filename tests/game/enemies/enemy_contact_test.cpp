// Contact damage: an ordinary enemy hurts the player once per contact; a ramming enemy deals twice
// its melee damage and dies through the normal death sequence.
#include "enemy_test_support.h"
#include "game/enemies/EnemyControllor.h"
#include "game/player/PlayerCtrol.h"

namespace {

using enemytest::CountNamed;
using enemytest::DirectorProbe;
using enemytest::HealthProbe;
using enemytest::MakeGame;
using enemytest::Spawn;
using game::EnemyControllor;

TEST(EnemyContact, MeleeDamagePerContactAndRammingDealsItTwice) {
    struct Case {
        bool oneHitMelee;
        float meleeDamage;
        // The health changes the player must receive, in order. A ramming enemy sends its damage
        // as two separate messages, so 2.5 gives {-2.5, -2.5} and not a single -5.
        std::vector<float> sent;
        bool dies;
    };
    const Case cases[] = {
        {false, 1, {-1}, false},
        {true, 1, {-1, -1}, true},
        {true, 2.5f, {-2.5f, -2.5f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "oneHitMelee " << c.oneHitMelee << " meleeDamage " << c.meleeDamage);
        // These are static and outlive a game, so values left by another test would carry over
        // into this one.
        game::PlayerCtrol::itemFool = 0;
        game::PlayerCtrol::itemWeaponFool = false;
        auto g = MakeGame("enemies", 0.125f);
        g->LoadScene("enemy_arena");
        engine::World& w = g->world();
        auto* probe = w.FindWithTag("Player")->GetComponent<HealthProbe>();
        auto* director = w.FindWithTag("GameController")->GetComponent<DirectorProbe>();
        auto* e = Spawn(w, "enemies/grunt", {0.3f, 0, 0})->GetComponent<EnemyControllor>();
        // Without speed the grunt stays where it was spawned, so the contact neither ends nor
        // begins anew during the test.
        e->speed = 0;
        e->oneHitMelee = c.oneHitMelee;
        e->meleeDamage = c.meleeDamage;

        g->Step(1);  // contact begins
        // Compares the whole list, so a missing, extra or differently sized change fails.
        EXPECT_EQ(probe->changes, c.sent);
        EXPECT_EQ(e->isDead, c.dies);
        g->Step(5);  // a lasting contact does not hurt again
        EXPECT_EQ(probe->changes, c.sent);
        if (c.dies) {
            // The rammer counts as a kill like any other: one score report, the body gone and one
            // pickup left behind.
            EXPECT_EQ(director->scores.size(), 1u);
            EXPECT_EQ(CountNamed(w, "Grunt"), 0);
            EXPECT_EQ(CountNamed(w, "DropA") + CountNamed(w, "DropB") + CountNamed(w, "DropC"), 1);
        } else {
            // An ordinary enemy survives its own contact, so nothing is scored and it stays in the
            // world.
            EXPECT_TRUE(director->scores.empty());
            EXPECT_EQ(CountNamed(w, "Grunt"), 1);
        }
    }
}

TEST(EnemyContact, OnlyTheTargetTagIsHurt) {
    auto g = MakeGame("enemies", 0.125f);
    g->LoadScene("enemy_arena");
    engine::World& w = g->world();
    auto* probe = w.FindWithTag("Player")->GetComponent<HealthProbe>();
    auto* e = Spawn(w, "enemies/grunt", {0.3f, 0, 0})->GetComponent<EnemyControllor>();
    e->speed = 0;
    // The player's tag no longer matches, though the two still overlap. With ramming switched on,
    // a contact wrongly accepted would show twice: as damage in the probe and as the enemy's
    // death.
    e->targetTag = "Someone";
    e->oneHitMelee = true;
    g->Step(3);
    EXPECT_TRUE(probe->changes.empty());
    EXPECT_FALSE(e->isDead);
}

}  // namespace
