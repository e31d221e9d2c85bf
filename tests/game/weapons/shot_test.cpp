// The ordinary shot: how it speeds up, which way it flies and weaves, what it hits, and how it is
// shot down for score.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "WeaponTestKit.h"
#include "engine/core/Transform.h"
#include "game/weapons/Shot.h"

namespace {

using weapontest::Arena;
using weapontest::DamageRecorder;

// A bullet that nothing will touch, for movement tests.
game::Shot* LoneBullet(Arena& a, engine::Vec3 euler = {}) {
    game::Shot* s = a.SpawnWith<game::Shot>("shots/bullet", {0, 0, 0}, euler);
    // EXPECT and not ASSERT, since ASSERT can only be used in functions that return void. The
    // caller still gets the null pointer.
    EXPECT_NE(s, nullptr);
    return s;
}

// The battle's update walk reads one cache line per shot: everything a non-weaving shot's Update
// reads (the component part and the motion fields) lies in the first 64 bytes of the object, and
// the slab starts each object on a line.
TEST(Shot, ItsPerFrameFieldsShareItsFirstCacheLine) {
    Arena a;
    game::Shot* s = LoneBullet(a);
    ASSERT_NE(s, nullptr);
    const auto* base = reinterpret_cast<const char*>(s);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(base) % 64, 0u);
    if (sizeof(void*) != 8) GTEST_SKIP() << "the layout is laid out for 64-bit targets";
    for (const float* f : {&s->speed, &s->speedMax, &s->acceleration, &s->sineRange})
        EXPECT_LE(reinterpret_cast<const char*>(f) + sizeof(float) - base, 64);
}

TEST(Shot, SpeedsUpTowardItsLimitAndSnapsToItFromAbove) {
    struct Case {
        const char* name;
        float speed, speedMax, acceleration;
        int frames;
        float speedAfter;  // after `frames` frames
        float xAfter;      // distance flown along +x by then
    };
    const Case cases[] = {
        // The first frame already moves at 10 + 1 x 0.125.
        {"accelerating, first frame", 10, 20, 1, 1, 10.125f, 10.125f * 0.125f},
        {"accelerating, eight frames", 10, 20, 1, 8, 11,
         0.125f * (10.125f + 10.25f + 10.375f + 10.5f + 10.625f + 10.75f + 10.875f + 11.0f)},
        {"faster than the limit: set to it before moving", 30, 20, 1, 1, 20, 20 * 0.125f},
        // May pass the limit for one frame, then is set back to it.
        {"passes the limit once", 19.9f, 20, 8, 1, 20.9f, 20.9f * 0.125f},
        {"passes the limit once, next frame", 19.9f, 20, 8, 2, 20, (20.9f + 20) * 0.125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arena a;
        game::Shot* s = LoneBullet(a);
        s->speed = c.speed;
        s->speedMax = c.speedMax;
        s->acceleration = c.acceleration;
        a.Step(c.frames);
        EXPECT_NEAR(s->speed, c.speedAfter, 1e-4f);
        EXPECT_NEAR(s->transform().position().x, c.xAfter, 1e-4f);
        EXPECT_NEAR(s->transform().position().y, 0, 1e-4f);
    }
}

TEST(Shot, FliesAlongItsSpawnHeadingAndKeepsItsDepth) {
    struct Case {
        float heading;
        float dx, dy;  // unit direction
    };
    const Case cases[] = {{0, 1, 0}, {90, 0, 1}, {180, -1, 0}, {-90, 0, -1}, {45, 0.70710678f, 0.70710678f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        Arena a;
        game::Shot* s = a.SpawnWith<game::Shot>("shots/bullet", {1, 1, 3}, {0, 0, c.heading});
        ASSERT_NE(s, nullptr);
        // Keeps the speed at 10, so the distance is exactly 4 x 0.125 x 10 = 5.
        s->acceleration = 0;
        a.Step(4);  // 0.5 s at 10 units per second
        const engine::Vec3 p = s->transform().position();
        EXPECT_NEAR(p.x, 1 + 5 * c.dx, 1e-4f);
        EXPECT_NEAR(p.y, 1 + 5 * c.dy, 1e-4f);
        // Compared exactly: flight must leave the depth untouched, not merely close to it.
        EXPECT_EQ(p.z, 3);
        EXPECT_NEAR(s->transform().rotationZ(), c.heading, 1e-4f);
    }
}

TEST(Shot, WeavesAroundItsSpawnHeadingWithThePeriodOfItsSine) {
    // A short frame samples the sine finely enough for the extremes seen to come within 0.05
    // degrees of the true ones.
    Arena a("arena", 1.0f / 64);
    game::Shot* s = LoneBullet(a, {0, 0, 90});
    s->sineRange = 30;
    s->sineSpeed = 2;
    s->sinePhase = 0;
    float lo = 1000, hi = -1000;
    // sin(2t) repeats every pi seconds, which is about 201 frames at 64 per second.
    const int framesPerPeriod = static_cast<int>(std::lround(3.14159265 * 64));
    for (int i = 0; i < framesPerPeriod; ++i) {
        a.Step();
        const float z = s->transform().rotationZ();
        // The heading is set from the game time of the frame: 90 + sin(2t) x 30.
        EXPECT_NEAR(z, 90 + std::sin(2 * a.time()) * 30, 1e-3) << "at " << a.time();
        lo = std::min(lo, z);
        hi = std::max(hi, z);
    }
    // One full period must reach both ends of the swing, 90 - 30 and 90 + 30.
    EXPECT_NEAR(lo, 60, 0.05f);
    EXPECT_NEAR(hi, 120, 0.05f);

    // The move of a frame uses the heading the previous frame left.
    const engine::Vec3 before = s->transform().position();
    // Read before the step, because that step will turn the shot to a new heading after moving it.
    const float heading = s->transform().rotationZ() * 3.1415927f / 180;
    a.Step();
    const engine::Vec3 after = s->transform().position();
    // Read after the step, since a frame updates the speed before it moves.
    const float step = s->speed / 64;
    EXPECT_NEAR(after.x - before.x, std::cos(heading) * step, 1e-4f);
    EXPECT_NEAR(after.y - before.y, std::sin(heading) * step, 1e-4f);
}

// The phase is added inside the sine. After three frames the time is 0.375 s, so the shifted shot
// stands at 30 + sin(0.875) x 10, about 37.7 degrees.
TEST(Shot, WithoutWeaveItsHeadingStaysAndThePhaseShiftsTheWeave) {
    Arena a;
    game::Shot* straight = LoneBullet(a, {0, 0, 30});
    game::Shot* shifted = LoneBullet(a, {0, 0, 30});
    shifted->sineRange = 10;
    shifted->sineSpeed = 1;
    shifted->sinePhase = 0.5f;
    a.Step(3);
    EXPECT_FLOAT_EQ(straight->transform().rotationZ(), 30);
    EXPECT_NEAR(shifted->transform().rotationZ(), 30 + std::sin(0.375 + 0.5) * 10, 1e-4);
}

TEST(Shot, HitsWhatCarriesItsTargetTagOnceAndIsRemoved) {
    Arena a;
    auto* enemy = a.SpawnWith<DamageRecorder>("targets/enemy", {1, 0, 0});
    ASSERT_NE(a.Spawn("shots/bullet", {0, 0, 0}), nullptr);
    a.Step(8);  // reaches the enemy within a second
    // The count is checked before the element is read; a miss would leave the vector empty.
    ASSERT_EQ(enemy->hits.size(), 1u);
    EXPECT_FLOAT_EQ(enemy->hits[0], 10);
    EXPECT_TRUE(a.All<game::Shot>().empty());
}

TEST(Shot, FliesThroughWhatItDoesNotAimAt) {
    Arena a;
    auto* neutral = a.SpawnWith<DamageRecorder>("targets/neutral", {1, 0, 0});
    auto* untagged = a.SpawnWith<DamageRecorder>("targets/untagged", {2, 0, 0});
    game::Shot* s = LoneBullet(a);
    a.Step(8);
    EXPECT_TRUE(neutral->hits.empty());
    EXPECT_TRUE(untagged->hits.empty());
    ASSERT_EQ(a.All<game::Shot>().size(), 1u);
    // Beyond both targets, at 1 and 2, so the shot really crossed them instead of stopping short.
    EXPECT_GT(s->transform().position().x, 3);
}

TEST(Shot, WithEmptyTagsDamagesNothingNotEvenUntaggedObjects) {
    Arena a;
    auto* untagged = a.SpawnWith<DamageRecorder>("targets/untagged", {0, 0, 0});
    game::Shot* s = LoneBullet(a);
    s->targetTag = {};
    s->ShotTag = {};
    s->speed = s->speedMax = s->acceleration = 0;  // sits on the target
    a.Step(8);
    EXPECT_TRUE(untagged->hits.empty());
    EXPECT_EQ(a.All<game::Shot>().size(), 1u);
}

TEST(Shot, LivesItsLifetime) {
    Arena a;
    game::Shot* s = LoneBullet(a);
    s->removeAfter = 1;
    // With a first frame at 0.125 s and a lifetime of 1, the end is due at 1.125 s, the ninth
    // frame.
    a.Step(8);  // the lifetime counts from its first frame, 0.125 s
    EXPECT_EQ(a.All<game::Shot>().size(), 1u);
    a.Step();
    EXPECT_TRUE(a.All<game::Shot>().empty());
}

TEST(Shot, IsShotDownWhenItsHitPointsRunOutAndPaysItsScore) {
    struct Case {
        const char* name;
        int32_t healthShot, score;
        std::vector<float> hits;  // sent one per frame
        int32_t survivesWith;     // health after the last hit, if still alive
        bool removed;
        std::vector<int32_t> paid;
    };
    const Case cases[] = {
        {"5 hit for 3 survives with 2", 5, 50, {3}, 2, false, {}},
        {"5 hit twice for 3 goes down and pays 50", 5, 50, {3, 3}, 0, true, {50}},
        {"no hit points: any hit removes it", 0, 50, {1}, 0, true, {50}},
        {"score 0 pays nothing", 0, 0, {1}, 0, true, {}},
        // Amounts arrive as floats and are rounded to whole hit points.
        {"2.5 rounds to 3", 5, 50, {2.5f}, 2, false, {}},
        {"2.4 rounds to 2", 5, 50, {2.4f, 2.4f}, 1, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arena a;
        auto* s = a.SpawnWith<game::Shot>("shots/enemy_bullet", {0, 0, 0});
        ASSERT_NE(s, nullptr);
        s->healthShot = c.healthShot;
        s->score = c.score;
        for (float h : c.hits) {
            a.world().SendMessage(&s->gameObject(), "DamageShield", engine::Arg(h));
            a.Step();
        }
        EXPECT_EQ(a.All<game::Shot>().empty(), c.removed);
        if (!c.removed) {
            EXPECT_EQ(s->healthShot, c.survivesWith);
        }
        EXPECT_EQ(a.director()->scores, c.paid);
    }
}

TEST(Shot, ShotDownTwiceInOneFramePaysOnce) {
    Arena a;
    auto* s = a.SpawnWith<game::Shot>("shots/enemy_bullet", {0, 0, 0});
    ASSERT_NE(s, nullptr);
    a.world().SendMessage(&s->gameObject(), "DamageShield", engine::Arg(5.0f));
    // No frame runs between the two messages, so the second reaches a shot that is already down
    // but not yet removed.
    a.world().SendMessage(&s->gameObject(), "DamageShield", engine::Arg(5.0f));
    a.Step();
    EXPECT_TRUE(a.All<game::Shot>().empty());
    EXPECT_EQ(a.director()->scores, std::vector<int32_t>{50});
}

TEST(Shot, ShotDownWithoutADirectorIsStillRemoved) {
    // This scene has no director to receive the score; removal must not depend on the payment.
    Arena a("empty");
    auto* s = a.SpawnWith<game::Shot>("shots/enemy_bullet", {0, 0, 0});
    ASSERT_NE(s, nullptr);
    a.world().SendMessage(&s->gameObject(), "DamageShield", engine::Arg(9.0f));
    a.Step();
    EXPECT_TRUE(a.All<game::Shot>().empty());
}

TEST(Shot, APlayerBulletMeetingAnEnemyShotShootsItDownAndIsSpent) {
    Arena a;
    auto* enemyShot = a.SpawnWith<game::Shot>("shots/enemy_bullet", {1, 0, 0});
    ASSERT_NE(enemyShot, nullptr);
    // 10 - 10 leaves 0, which already counts as shot down.
    enemyShot->healthShot = 10;  // exactly one bullet's damage
    game::Shot* bullet = LoneBullet(a);
    bullet->speed = bullet->speedMax = 1;  // 0.125 per frame: cannot pass through
    a.Step(10);
    EXPECT_TRUE(a.All<game::Shot>().empty()) << "both shots end in the meeting";
    EXPECT_EQ(a.director()->scores, std::vector<int32_t>{50});
}

TEST(Shot, AnEnemyShotHitsThePlayer) {
    Arena a;
    auto* player = a.SpawnWith<DamageRecorder>("targets/player", {-1, 0, 0});
    // Turned 180 to fly toward the player at -1. At speed 4 it covers 0.5 per frame, so four
    // frames take it 2 units, well past the player if it failed to hit.
    auto* s = a.SpawnWith<game::Shot>("shots/enemy_bullet", {0, 0, 0}, {0, 0, 180});
    ASSERT_NE(s, nullptr);
    s->speed = s->speedMax = 4;
    a.Step(4);
    EXPECT_EQ(player->hits, std::vector<float>{4});
    EXPECT_TRUE(a.All<game::Shot>().empty());
}

TEST(Shot, TwoTargetsTouchedInOneFrameTakeOneHitBetweenThem) {
    Arena a;
    auto* first = a.SpawnWith<DamageRecorder>("targets/enemy", {0, 0, 0});
    auto* second = a.SpawnWith<DamageRecorder>("targets/enemy", {0.1f, 0, 0});
    game::Shot* s = LoneBullet(a);
    // At rest, the shot touches both targets in the same single frame.
    s->speed = s->speedMax = s->acceleration = 0;
    a.Step();
    // Only the sum is checked: which of the two takes the hit is left open.
    EXPECT_EQ(first->hits.size() + second->hits.size(), 1u);
    EXPECT_TRUE(a.All<game::Shot>().empty());
}

}  // namespace
