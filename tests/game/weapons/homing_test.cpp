// The homing shot steps a fixed distance per frame toward the enemy it picked at its start.
#include <gtest/gtest.h>

#include <cmath>

#include "WeaponTestKit.h"
#include "engine/core/Transform.h"
#include "game/weapons/ShotSkil.h"

namespace {

using weapontest::Arena;
using weapontest::DamageRecorder;

TEST(HomingShot, StepsItsSpeedPerFrameWhateverTheFrameTime) {
    for (float dt : {0.125f, 0.5f, 1.0f / 60}) {
        SCOPED_TRACE(dt);
        Arena a("arena", dt);
        a.Spawn("targets/enemy", {3, 4, 0});  // 5 away
        auto* h = a.SpawnWith<game::ShotSkil>("shots/homing");
        ASSERT_NE(h, nullptr);
        a.Step(10);
        const engine::Vec3 p = h->transform().position();
        // Ten steps of 0.1 cover one unit whatever dt is, and the enemy lies along (3, 4) / 5, so
        // the shot ends at (0.6, 0.8). A step scaled by dt would give a different place in each
        // pass.
        EXPECT_NEAR(p.x, 0.6f, 1e-4f);
        EXPECT_NEAR(p.y, 0.8f, 1e-4f);
        EXPECT_NEAR(h->transform().rotationZ(), std::atan2(4.0f, 3.0f) * 57.29578f, 1e-3f);
    }
}

TEST(HomingShot, FollowsAMovingEnemyAndFacesIt) {
    Arena a;
    engine::GameObject* enemy = a.Spawn("targets/enemy", {0, 3, 0});
    auto* h = a.SpawnWith<game::ShotSkil>("shots/homing");
    a.Step();
    EXPECT_NEAR(h->transform().position().y, 0.1f, 1e-5f);
    EXPECT_NEAR(h->transform().rotationZ(), 90, 1e-3f);
    // The enemy moves level with the shot, now at (0, 0.1), so the next step must go purely along
    // -x and leave y at 0.1.
    enemy->transform().SetPosition({-3, 0.1f, 0});
    a.Step();
    EXPECT_NEAR(h->transform().position().x, -0.1f, 1e-5f);
    EXPECT_NEAR(h->transform().position().y, 0.1f, 1e-5f);
    // 180 and -180 degrees are the same heading, so the sign is dropped.
    EXPECT_NEAR(std::fabs(h->transform().rotationZ()), 180, 1e-3f);
}

TEST(HomingShot, LandsOnItsTargetWhenNearerThanAStep) {
    Arena a;
    a.Spawn("targets/enemy", {0.05f, 0, 0});
    auto* h = a.SpawnWith<game::ShotSkil>("shots/homing");
    h->targetTag.clear();  // would otherwise hit and end
    a.Step();
    // A full step of 0.1 would overshoot to x = 0.1; the move is cut to the 0.05 that remains.
    EXPECT_NEAR(h->transform().position().x, 0.05f, 1e-6f);
    EXPECT_NEAR(h->transform().position().y, 0, 1e-6f);
}

TEST(HomingShot, FliesStraightOnOnceItsTargetIsGone) {
    Arena a;
    engine::GameObject* enemy = a.Spawn("targets/enemy", {0, 5, 0});
    auto* h = a.SpawnWith<game::ShotSkil>("shots/homing");
    a.Step(2);
    a.world().Destroy(enemy);
    a.Step();                             // still homing in this frame; the enemy goes at its end
    a.Spawn("targets/enemy", {5, 0, 0});  // never picked: the target is chosen once
    a.Step(2);
    // Five steps of 0.1 straight up give y = 0.5. Had the shot turned to the second enemy, x would
    // have left 0 and the rotation 90.
    EXPECT_NEAR(h->transform().position().x, 0, 1e-5f);
    EXPECT_NEAR(h->transform().position().y, 0.5f, 1e-5f);
    EXPECT_NEAR(h->transform().rotationZ(), 90, 1e-3f);
}

TEST(HomingShot, WithNoEnemyAtItsStartFliesAlongItsNoseWhateverItsScale) {
    Arena a;
    engine::GameObject* o = a.Spawn("shots/homing", {1, 1, 0}, {0, 0, 180});
    o->transform().SetLocalScale({3, 3, 1});
    auto* h = o->GetComponent<game::ShotSkil>();
    a.Step(4);
    // Four steps of 0.1 along heading 180 lead from x = 1 to 0.6. If the scale of 3 stretched the
    // steps, x would be -0.2.
    EXPECT_NEAR(h->transform().position().x, 0.6f, 1e-5f);
    EXPECT_NEAR(h->transform().position().y, 1, 1e-5f);
}

TEST(HomingShot, HitsItsTargetTagOnceAndIsRemoved) {
    Arena a;
    auto* enemy = a.SpawnWith<DamageRecorder>("targets/enemy", {0.5f, 0, 0});
    auto* neutral = a.SpawnWith<DamageRecorder>("targets/neutral", {0.2f, 0, 0});
    a.SpawnWith<game::ShotSkil>("shots/homing");
    // Eight steps reach up to 0.8, past the neutral at 0.2 and far enough to meet the enemy at
    // 0.5.
    a.Step(8);
    EXPECT_TRUE(neutral->hits.empty());
    // The braces make a list holding the single value 7, so a second hit would fail here too.
    EXPECT_EQ(enemy->hits, std::vector<float>{7});
    EXPECT_TRUE(a.All<game::ShotSkil>().empty());
}

TEST(HomingShot, LivesItsLifetime) {
    Arena a;
    auto* h = a.SpawnWith<game::ShotSkil>("shots/homing");
    h->removeAfter = 2;
    // 16 frames of 0.125 s make exactly the 2 s, and the shot is still there; the next frame
    // removes it.
    a.Step(16);  // counted from its first frame
    EXPECT_EQ(a.All<game::ShotSkil>().size(), 1u);
    a.Step();
    EXPECT_TRUE(a.All<game::ShotSkil>().empty());
}

}  // namespace
