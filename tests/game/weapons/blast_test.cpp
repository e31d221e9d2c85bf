// Blasts are not used up: they damage every enemy and enemy shot inside them in every frame.
#include <gtest/gtest.h>

#include "WeaponTestKit.h"
#include "game/weapons/ExplosionCrl.h"
#include "game/weapons/Shot.h"

namespace {

using weapontest::Arena;
using weapontest::DamageRecorder;

TEST(Blast, DamagesEveryEnemyAndEnemyShotInsideItEveryFrame) {
    Arena a;
    auto* inside = a.SpawnWith<DamageRecorder>("targets/enemy", {1, 0, 0});
    auto* outside = a.SpawnWith<DamageRecorder>("targets/enemy", {5, 0, 0});
    auto* neutral = a.SpawnWith<DamageRecorder>("targets/neutral", {0, 1, 0});
    auto* enemyShot = a.SpawnWith<game::Shot>("shots/enemy_bullet", {-1, 0, 0});
    ASSERT_NE(enemyShot, nullptr);
    enemyShot->healthShot = 1000;
    ASSERT_NE(a.Spawn("effects/blast"), nullptr);
    a.Step(30);
    EXPECT_EQ(inside->hits, std::vector<float>(30, 1.0f));
    EXPECT_TRUE(outside->hits.empty());
    EXPECT_TRUE(neutral->hits.empty());
    EXPECT_EQ(enemyShot->healthShot, 1000 - 30);
}

TEST(Blast, SoundsOnCreationAndEndsAfterItsTime) {
    Arena a;
    a.Step();  // the sound manager takes its audio source before its first frame
    auto* blast = a.SpawnWith<game::ExplosionCrl>("effects/blast");
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(a.Cues("cue_blast"), 1u);
    EXPECT_EQ(a.AllCues(), 1u);
    blast->explosionTime = 99;  // too late: the removal was scheduled on creation
    a.Step(79);                 // 10 s after its creation at 0.125 s
    EXPECT_EQ(a.All<game::ExplosionCrl>().size(), 1u);
    a.Step();
    EXPECT_TRUE(a.All<game::ExplosionCrl>().empty());
    EXPECT_EQ(a.Cues("cue_blast"), 1u);
}

TEST(Blast, AnEnemyThatLeavesStopsTakingDamage) {
    Arena a;
    auto* enemy = a.SpawnWith<DamageRecorder>("targets/enemy", {1, 0, 0});
    a.Spawn("effects/blast");
    a.Step(5);
    enemy->transform().SetPosition({10, 0, 0});
    a.Step(5);
    EXPECT_EQ(enemy->hits.size(), 5u);
}

}  // namespace
