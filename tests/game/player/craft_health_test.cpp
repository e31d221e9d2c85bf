// The craft's shield, health changes and destruction, on the frame contract: a hit is checked
// 0.5 s later against the health mirror that the craft refreshes once per frame.
#include <gtest/gtest.h>

#include "engine/audio/RecordingAudioOutput.h"
#include "game/player/craft_rig.h"

namespace {

using battle_test::CraftRig;

struct ShieldCase {
    float shield;
    float hit;  // sent by name as a float, as shots and blasts do
    float shieldAfter;
    float healthAfter;
};

class ShieldHit : public ::testing::TestWithParam<ShieldCase> {};

TEST_P(ShieldHit, APositiveShieldTakesTheWholeHit) {
    const ShieldCase& c = GetParam();
    CraftRig rig;
    rig.Step();
    rig.craft->shield = c.shield;
    rig.Send("DamageShield", engine::Arg(c.hit));
    rig.Step(5);
    EXPECT_FLOAT_EQ(rig.craft->shield, c.shieldAfter);
    EXPECT_FLOAT_EQ(rig.status->statusCal.hp, c.healthAfter);
    EXPECT_TRUE(rig.object->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Cases, ShieldHit,
                         ::testing::Values(ShieldCase{3, 10, -7, 100},  // nothing carries over to health
                                           ShieldCase{-7, 4, -7, 96},   // a spent shield passes hits on
                                           ShieldCase{0, 10, 0, 90},    // exactly 0 counts as spent
                                           ShieldCase{10, 2.5f, 7,
                                                      100},  // whole numbers: halves away from zero
                                           ShieldCase{10, 2.4f, 8, 100}, ShieldCase{0, 2.5f, 0, 97}));

TEST(CraftHealth, ChangeHealthByNameIsRoundedAndPassesTheShield) {
    CraftRig rig;
    rig.Step();
    rig.Send("ChangeHealth", engine::Arg(-2.5f));
    EXPECT_FLOAT_EQ(rig.status->statusCal.hp, 97) << "applied at once, rams ignore the shield";
    EXPECT_FLOAT_EQ(rig.craft->shield, 10);
}

TEST(CraftHealth, AtExactlyZeroTheCraftSurvivesAndTheNextHitDestroysItHalfASecondLater) {
    CraftRig rig;
    rig.Step();
    rig.craft->shield = 0;
    rig.Send("DamageShield", engine::Arg(100.0f));
    rig.Step(8);
    EXPECT_FLOAT_EQ(rig.status->statusCal.hp, 0);
    EXPECT_TRUE(rig.object->activeSelf()) << "0 is not below 0";

    rig.Send("DamageShield", engine::Arg(1.0f));
    rig.Step(3);
    EXPECT_TRUE(rig.object->activeSelf()) << "0.375 s after the hit";
    EXPECT_EQ(rig.game().audio().CountOf("player_explosion"), 0u);
    rig.Step();
    EXPECT_FALSE(rig.object->activeSelf()) << "0.5 s after the hit";
}

TEST(CraftHealth, DestructionExplodesDeactivatesPlaysTheCueAndEndsTheBattle) {
    CraftRig rig;
    rig.Step();
    engine::ObjectRef weapon = rig.craft->currentWeapon;
    ASSERT_TRUE(weapon);
    rig.craft->shield = 0;
    // Three hits pending at once: the first check that finds health below 0 destroys the craft.
    for (int i = 0; i < 3; ++i) {
        rig.Send("DamageShield", engine::Arg(60.0f));
        rig.Step();
    }
    rig.Step(4);
    EXPECT_FALSE(rig.object->activeSelf());
    EXPECT_FALSE(weapon->activeInHierarchy()) << "the mounted weapon goes with the craft";
    EXPECT_FLOAT_EQ(rig.craft->healthMax, 0);
    EXPECT_EQ(battle_test::CountNamed(rig.world(), "Explosion"), 1) << "destroyed once";
    EXPECT_EQ(rig.game().audio().CountOf("player_explosion"), 1u);
    for (const engine::GameObject* o : rig.world().objects())
        if (o->name() == "Explosion") {
            EXPECT_FLOAT_EQ(o->transform().position().x, 1);
            EXPECT_FLOAT_EQ(o->transform().position().y, 2);
            EXPECT_FLOAT_EQ(o->transform().rotationZ(), 45);
        }

    // The scene flow takes over: results 2 seconds after the destruction (frame 5).
    rig.Step(12);
    EXPECT_EQ(rig.world().sceneName(), "craft");
    rig.Step();
    EXPECT_EQ(rig.world().sceneName(), "GameOver");
    EXPECT_EQ(rig.store().GetInt("Interstitial", 0), 1);
}

TEST(CraftHealth, HealingAfterALethalHitDestroysAtOnceAgainstTheMirror) {
    CraftRig rig;
    rig.Step();
    rig.craft->shield = 0;
    rig.Send("DamageShield", engine::Arg(150.0f));
    rig.Step();  // the mirror now holds -50, the hit's own check is still 0.375 s away
    ASSERT_TRUE(rig.object->activeSelf());
    rig.Send("ChangeHealth", engine::Arg(80.0f));
    EXPECT_FLOAT_EQ(rig.status->statusCal.hp, 30);
    EXPECT_FALSE(rig.object->activeSelf()) << "the heal checks at once, against last frame's mirror";
    EXPECT_EQ(rig.game().audio().CountOf("player_explosion"), 1u);
}

TEST(CraftHealth, HealingBeforeTheCheckSavesTheCraftWhenTheMirrorHasCaughtUp) {
    CraftRig rig;
    rig.Step();
    rig.craft->shield = 0;
    rig.Send("DamageShield", engine::Arg(150.0f));
    rig.Step();
    rig.status->statusCal.hp += 80;  // a heal that goes round the craft (no check of its own)
    rig.Step(4);
    EXPECT_TRUE(rig.object->activeSelf()) << "the hit's check reads the refreshed mirror";
    EXPECT_FLOAT_EQ(rig.craft->healthMirror(), 30);
}

TEST(CraftHealth, HealingFlashesLikeDamageAndIsCappedAtTheMaximum) {
    CraftRig rig;
    rig.Step();
    for (float change : {-10.0f, 25.0f}) {
        SCOPED_TRACE(change);
        rig.Send("ChangeHealth", engine::Arg(change));
        EXPECT_EQ(rig.sprite->color, (engine::Color{1, 0, 0, 1}));
        rig.Step();  // 0.125 s: past the 0.1 s flash
        EXPECT_EQ(rig.sprite->color, (engine::Color{1, 1, 1, 1}));
    }
    EXPECT_FLOAT_EQ(rig.status->statusCal.hp, 100) << "the status cuts the heal back to its maximum";
    rig.Step(4);
    EXPECT_TRUE(rig.object->activeSelf());
}

}  // namespace
