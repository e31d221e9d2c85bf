// Enemy steering: the chase band, waypoints, the no-overshoot stop, tilt and facing.
#include <cmath>
#include <set>

#include "enemy_test_support.h"
#include "game/enemies/EnemyControllor.h"

namespace {

using enemytest::MakeGame;
using enemytest::Spawn;
using game::EnemyControllor;

constexpr float kDt = 0.125f;  // speed 2 → steps of 0.25

struct Arena {
    std::unique_ptr<platform::HeadlessGame> game = MakeGame("enemies", kDt);
    engine::GameObject* player = nullptr;
    Arena() {
        game->LoadScene("enemy_arena");
        player = game->world().FindWithTag("Player");
    }
    engine::World& world() { return game->world(); }
    // A grunt that never dies of contact in these tests; fields set before its first frame.
    EnemyControllor* Enemy(engine::Vec3 at) {
        engine::GameObject* o = Spawn(world(), "enemies/grunt", at);
        return o->GetComponent<EnemyControllor>();
    }
};

TEST(EnemySteering, ChaseBandHasHysteresis) {
    struct Case {
        float startDistance;
        bool chasesAtOnce;
    };
    // Band (3, 6): chasing starts strictly below 3 and stops strictly above 6.
    for (Case c : {Case{5.0f, false}, Case{2.9f, true}, Case{6.1f, false}, Case{3.0f, false}}) {
        SCOPED_TRACE(c.startDistance);
        Arena a;
        EnemyControllor* e = a.Enemy({c.startDistance, 0, 0});
        e->chaseRange = {3, 6};
        a.game->Step(1);
        EXPECT_EQ(e->isChasing, c.chasesAtOnce);
        const float x = e->transform().position().x;
        if (c.chasesAtOnce)
            EXPECT_NEAR(x, c.startDistance - 0.25f, 1e-5f);
        else
            EXPECT_FLOAT_EQ(x, c.startDistance);
    }
}

TEST(EnemySteering, KeepsChasingInsideTheBandAndStopsWhereItIsBeyondIt) {
    Arena a;
    EnemyControllor* e = a.Enemy({2.9f, 0, 0});
    e->chaseRange = {3, 6};
    e->speed = 0.8f;  // 0.1 per frame
    a.game->Step(1);
    ASSERT_TRUE(e->isChasing);

    // The player jumps away to 5: between the ranges, so the chase goes on.
    a.player->transform().SetPosition({-2.3f, 0, 0});
    const float before = e->transform().position().x;
    a.game->Step(1);
    EXPECT_TRUE(e->isChasing);
    EXPECT_NEAR(e->transform().position().x, before - 0.1f, 1e-5f);

    // Beyond 6: chasing ends and the enemy stays put, frame after frame.
    a.player->transform().SetPosition({-6.0f, 0, 0});
    const engine::Vec3 stopped = e->transform().position();
    a.game->Step(4);
    EXPECT_FALSE(e->isChasing);
    EXPECT_EQ(e->transform().position(), stopped);
}

TEST(EnemySteering, DefaultRangesChaseAtOnceAndNeverStepOntoTheDestination) {
    Arena a;
    EnemyControllor* e = a.Enemy({1.1f, 0, 0});
    a.game->Step(1);
    EXPECT_TRUE(e->isChasing);
    EXPECT_NEAR(e->transform().position().x, 0.85f, 1e-5f);
    a.game->Step(3);  // 0.6, 0.35, 0.1
    EXPECT_NEAR(e->transform().position().x, 0.1f, 1e-5f);
    // Within one step (0.25) of the player: it waits there instead of landing on it.
    a.game->Step(5);
    EXPECT_NEAR(e->transform().position().x, 0.1f, 1e-5f);
    EXPECT_TRUE(e->isChasing);
}

TEST(EnemySteering, WaypointsLieInsideTheAreaReadAsSizesAndChangeEveryWaypointTime) {
    Arena a;
    EnemyControllor* e = a.Enemy({0, 3, 0});
    e->randomWaypoint = true;
    e->chaseRange = {0, 0};  // never chases: steering must not move the enemy into the player
    a.game->Step(1);

    engine::Vec3 last = e->currentWaypoint;
    std::vector<uint64_t> changes;
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int f = 0; f < 25 * 120; ++f) {
        const engine::Vec3 w = e->currentWaypoint;
        ASSERT_GE(w.x, -8.0f);
        ASSERT_LE(w.x, 0.0f);
        ASSERT_GE(w.y, -4.0f);
        ASSERT_LE(w.y, 0.0f);
        ASSERT_EQ(w.z, 0.0f);
        minX = std::min(minX, w.x), maxX = std::max(maxX, w.x);
        minY = std::min(minY, w.y), maxY = std::max(maxY, w.y);
        if (!(w == last)) changes.push_back(a.world().frame());
        last = w;
        a.game->Step(1);
    }
    // The area is covered, not a corner of it.
    EXPECT_LT(minX, -7.0f);
    EXPECT_GT(maxX, -1.0f);
    EXPECT_LT(minY, -3.5f);
    EXPECT_GT(maxY, -0.5f);
    // "More than 3 s" at 0.125 s per frame: a new waypoint every 25 frames.
    ASSERT_GT(changes.size(), 100u);
    for (size_t i = 1; i < changes.size(); ++i) EXPECT_EQ(changes[i] - changes[i - 1], 25u);
}

TEST(EnemySteering, FacingPointsTheNoseAtAnActiveTarget) {
    Arena a;
    EnemyControllor* e = a.Enemy({3, 4, 0});
    e->chaseRange = {0, 0};
    a.game->Step(1);
    const engine::Vec2 up = e->transform().up();
    EXPECT_NEAR(up.x, -0.6f, 1e-5f);
    EXPECT_NEAR(up.y, -0.8f, 1e-5f);
}

TEST(EnemySteering, InactiveTargetStillSteersButShowsTheTiltInsteadOfFacing) {
    struct Case {
        bool lookAtTarget;
    };
    for (Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.lookAtTarget);
        Arena a;
        EnemyControllor* e = a.Enemy({2, 2, 0});
        e->lookAtTarget = c.lookAtTarget;
        a.game->Step(1);
        a.player->SetActive(false);  // as when the player's aircraft has been destroyed
        const engine::Vec3 from = e->transform().position();
        a.game->Step(1);
        const engine::Vec3 to = e->transform().position();
        // Still heading for the (inactive) player at the origin.
        EXPECT_NEAR((from - to).Length(), 0.25f, 1e-5f);
        EXPECT_LT(to.Length(), from.Length());
        const float heading = std::atan2(-from.y, -from.x) * engine::kRadToDeg;
        EXPECT_NEAR(e->rotationTarget, heading, 1e-3f);
        const float tilt = (to.x - 0) * 3 + (c.lookAtTarget ? heading : 0.0f);
        EXPECT_NEAR(e->transform().eulerAngles().z, tilt, 1e-3f);
    }
}

TEST(EnemySteering, WithoutATargetAtStartItNeverMovesButFacesOneThatTurnsUpLater) {
    Arena a;
    a.player->SetActive(false);
    EnemyControllor* e = a.Enemy({3, 4, 0});
    a.game->Step(3);
    EXPECT_FALSE(e->enemyTarget);
    EXPECT_EQ(e->transform().position(), (engine::Vec3{3, 4, 0}));
    a.player->SetActive(true);
    a.game->Step(2);
    EXPECT_EQ(e->transform().position(), (engine::Vec3{3, 4, 0}));
    EXPECT_NEAR(e->transform().up().x, -0.6f, 1e-5f);
}

TEST(EnemySteering, WithoutChasingItFliesAlongItsStartHeading) {
    struct Case {
        bool lookAtTarget;
        engine::Vec2 direction;
    };
    // Both flags clear: +x. With lookAtTarget: toward where the target was at start.
    for (Case c : {Case{false, {1, 0}}, Case{true, {-0.6f, -0.8f}}}) {
        SCOPED_TRACE(c.lookAtTarget);
        Arena a;
        EnemyControllor* e = a.Enemy({3, 4, 0});
        e->chaseTarget = false;
        e->lookAtTarget = c.lookAtTarget;
        a.game->Step(1);
        a.player->transform().SetPosition({0, 20, 0});  // later target moves change nothing
        a.game->Step(3);
        const engine::Vec3 p = e->transform().position();
        EXPECT_NEAR(p.x, 3 + c.direction.x * 1.0f, 1e-4f);
        EXPECT_NEAR(p.y, 4 + c.direction.y * 1.0f, 1e-4f);
    }
}

TEST(EnemySteering, WeaponIsMountedAsAChildThatTurnsWithTheEnemy) {
    Arena a;
    EnemyControllor* e = a.Enemy({3, 0, 0});
    a.game->Step(1);
    ASSERT_EQ(e->transform().childCount(), 1);
    engine::Transform* gun = e->transform().GetChild(0);
    EXPECT_EQ(gun->gameObject().name(), "Gun");
    EXPECT_NEAR(gun->rotationZ(), e->transform().rotationZ(), 1e-4f);
    EXPECT_NEAR((gun->position() - e->transform().position()).Length(), 0.0f, 1e-5f);
}

}  // namespace
