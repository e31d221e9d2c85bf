// Experience into levels, health and speed growth, the top level, and the labels and bars that
// show them a frame behind.
#include <gtest/gtest.h>

#include "engine/audio/RecordingAudioOutput.h"
#include "game/progress/status_rig.h"

namespace {

using battle_test::StatusRig;

// The rig activates the craft in its constructor, so the checks before the first Step see creation
// alone. The bars and most labels are checked only after a frame has redrawn them.
TEST(StatusStart, LabelsAndBarsShowTheSceneValues) {
    StatusRig rig;
    EXPECT_FLOAT_EQ(rig.status->expMax, 15) << "1.5 x (10 x 1)";
    EXPECT_FLOAT_EQ(rig.status->hpMax, 100);
    EXPECT_FLOAT_EQ(rig.status->statusCal.hp, 100) << "a scene health of 0 starts full";
    EXPECT_EQ(rig.hp->text, "0") << "on creation the label shows the scene's value, before combining";
    EXPECT_EQ(rig.spd->text, "7");
    rig.Step();
    EXPECT_EQ(rig.hp->text, "100");
    EXPECT_EQ(rig.lv->text, "1");
    EXPECT_EQ(rig.exp->text, "0 / 15");
    EXPECT_FLOAT_EQ(rig.hpBar->maxValue, 100);
    EXPECT_FLOAT_EQ(rig.hpBar->value(), 100);
    EXPECT_FLOAT_EQ(rig.expBar->maxValue, 15);
}

// Within a frame the labels are drawn first and the level-up comes after. With 14 + 5 = 19 against
// a threshold of 15 the level rises, experience goes to 0 and the surplus 4 is dropped. The next
// threshold is 1.5 x (10 x 2) = 30.
TEST(StatusLevelUp, ExperienceBeyondTheThresholdIsLost) {
    StatusRig rig;
    rig.status->status.exp = 14;
    // 14 is one short of 15, so this frame must change nothing.
    rig.Step();
    EXPECT_EQ(rig.status->status.lv, 1);
    rig.status->status.exp += 5;  // a kill
    rig.Step();
    EXPECT_EQ(rig.status->status.lv, 2);
    EXPECT_FLOAT_EQ(rig.status->status.exp, 0);
    EXPECT_FLOAT_EQ(rig.status->expMax, 30);
    EXPECT_EQ(rig.exp->text, "19 / 15") << "labels show the frame before the level-up";
    EXPECT_EQ(rig.lv->text, "1");
    rig.Step();
    EXPECT_EQ(rig.exp->text, "0 / 30");
    EXPECT_EQ(rig.lv->text, "2");
}

// Health grows by its setting times the new level: 100 + 10 x 2 = 120, then 120 + 10 x 3 = 150.
// Speed gains the same 0.01 at each level, which the label shows as 7, 8, 9.
TEST(StatusLevelUp, HealthAndSpeedGrowAndADamagedCraftIsHealedToTheNewMaximum) {
    StatusRig rig({}, [](game::PlayerStatus& s) {
        s.growthSetting.hp = 10;
        s.growthSetting.spd = 0.01f;
    });
    rig.Step();
    EXPECT_FLOAT_EQ(rig.status->hpMax, 100) << "the start uses the scene's growth (0)";
    EXPECT_FLOAT_EQ(rig.status->status.spd, 0.07f);

    struct Level {
        int32_t lv;
        float hpMax;
        const char* spdLabel;
    };
    for (const Level& want : {Level{2, 120, "8"}, Level{3, 150, "9"}}) {
        SCOPED_TRACE(want.lv);
        // Health is lowered first, so that full health afterwards can only come from the level-up.
        rig.status->statusCal.hp = 40;  // damaged
        // Reaching the threshold exactly is enough; it need not be passed.
        rig.status->status.exp = rig.status->expMax;
        rig.Step();
        EXPECT_EQ(rig.status->status.lv, want.lv);
        EXPECT_FLOAT_EQ(rig.status->hpMax, want.hpMax);
        EXPECT_FLOAT_EQ(rig.status->statusCal.hp, want.hpMax) << "full health at the new maximum";
        EXPECT_FLOAT_EQ(rig.status->status.hp, want.hpMax) << "the grown maximum is what is saved";
        // A second frame is needed because the labels and bars of the level-up frame were drawn
        // before the growth.
        rig.Step();
        EXPECT_EQ(rig.hp->text, rig.status->hpMax == 120 ? "120" : "150");
        EXPECT_EQ(rig.spd->text, want.spdLabel);
        EXPECT_FLOAT_EQ(rig.hpBar->maxValue, want.hpMax);
    }
}

// At level 9 the threshold is 1.5 x (10 x 9) = 135, so 200 is enough to reach level 10, the top.
// The level-up still sets 150, and the following frame replaces it with 0.
TEST(StatusLevelUp, AtTheTopLevelExperienceVanishes) {
    StatusRig rig({}, [](game::PlayerStatus& s) { s.status.lv = 9; });
    rig.status->status.exp = 200;
    rig.Step();
    EXPECT_EQ(rig.status->status.lv, 10);
    rig.Step();
    EXPECT_EQ(rig.exp->text, "0 / 150") << "the threshold set by the level-up ...";
    EXPECT_FLOAT_EQ(rig.status->expMax, 0);
    rig.Step();
    EXPECT_EQ(rig.exp->text, "0 / 0") << "... then none at the top";
    // Experience gained at the top shows for one frame as "5 / 0" and is then cleared without
    // raising the level.
    rig.status->status.exp += 5;
    rig.Step();
    EXPECT_FLOAT_EQ(rig.status->status.exp, 0);
    EXPECT_EQ(rig.status->status.lv, 10);
    EXPECT_EQ(rig.exp->text, "5 / 0");
}

// A zero in either factor makes the threshold zero, whatever the level.
struct ZeroThresholdCase {
    int32_t startExp;
    float multipleExp;
};

class ZeroThreshold : public ::testing::TestWithParam<ZeroThresholdCase> {};

TEST_P(ZeroThreshold, RisesOneLevelPerFrameUpToTheTop) {
    StatusRig rig({}, [&](game::PlayerStatus& s) {
        s.startExp = GetParam().startExp;
        s.multipleExp = GetParam().multipleExp;
    });
    // Experience of 0 already meets a threshold of 0, so every frame adds one level: frame 1 gives
    // 2 and frame 9 gives 10. The last three frames check that it stops there.
    for (int frame = 1; frame <= 12; ++frame) {
        rig.Step();
        EXPECT_EQ(rig.status->status.lv, std::min(1 + frame, 10)) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ZeroThreshold,
                         ::testing::Values(ZeroThresholdCase{0, 1.5f}, ZeroThresholdCase{10, 0}));

// Setting the current health directly is not capped at once. The next frame draws 130 and then
// cuts the value to 100.
TEST(StatusHealth, AHealAboveTheMaximumIsCutBackInTheNextFrame) {
    StatusRig rig;
    rig.Step();
    rig.status->statusCal.hp = 130;
    rig.Step();
    EXPECT_FLOAT_EQ(rig.status->statusCal.hp, 100);
    EXPECT_EQ(rig.hp->text, "130") << "the label showed it before the cap";
}

// The bonus raises both the maximum and the current health, except that a scene health of 0 means
// a full start.
struct StartHealthCase {
    float sceneHealth;
    float bonus;  // statusAdd.hp
    float onCreation;
    float afterFirstFrame;
};

class StartHealth : public ::testing::TestWithParam<StartHealthCase> {};

TEST_P(StartHealth, DependsOnTheScenesCurrentHealth) {
    const StartHealthCase& c = GetParam();
    StatusRig rig({}, [&](game::PlayerStatus& s) {
        s.statusCal.hp = c.sceneHealth;
        s.statusAdd.hp = c.bonus;
    });
    // No cap applies on creation: 200 + 5 = 205 stands until the first frame cuts it to 105. 40 +
    // 5 = 45 is below the maximum and stays.
    EXPECT_FLOAT_EQ(rig.status->hpMax, 100 + c.bonus);
    EXPECT_FLOAT_EQ(rig.status->statusCal.hp, c.onCreation);
    rig.Step();
    EXPECT_FLOAT_EQ(rig.status->statusCal.hp, c.afterFirstFrame);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartHealth,
                         ::testing::Values(StartHealthCase{0, 0, 100, 100}, StartHealthCase{0, 5, 105, 105},
                                           StartHealthCase{40, 5, 45, 45},
                                           StartHealthCase{200, 5, 205, 105}));

TEST(LevelUpMarker, ShowsAtTheCraftPlaysTheCueAndGoesAfterThreeSeconds) {
    StatusRig rig;
    rig.Step();  // the sound cues take their audio source before the first frame
    rig.status->status.exp = 15;
    rig.Step();
    const double first = rig.world().time();
    EXPECT_TRUE(rig.marker->activeSelf());
    EXPECT_FLOAT_EQ(rig.marker->transform().position().x, 3);
    EXPECT_FLOAT_EQ(rig.marker->transform().position().y, -1);
    EXPECT_EQ(rig.game().audio().CountOf("level_up"), 1u);

    rig.Step(8);  // a second level-up one second later
    // The threshold has grown to 30 by now, so it is read from the status instead of repeating 15.
    rig.status->status.exp = rig.status->expMax;
    rig.Step();
    EXPECT_EQ(rig.game().audio().CountOf("level_up"), 2u);
    while (rig.marker->activeSelf() && rig.world().time() < first + 10) rig.Step();
    // The second level-up plays its cue but does not extend the time: the marker goes three
    // seconds after the first. The ten-second bound in the loop keeps a marker that never hides
    // from hanging the test.
    EXPECT_NEAR(rig.world().time() - first, 3.0, 1e-4) << "the first timer hides it";
}

// The cue goes with the marker, so without one the level rises in silence.
TEST(LevelUpMarker, WithoutAMarkerTheLevelUpStillCounts) {
    StatusRig rig({}, {}, /*withMarker=*/false);
    rig.Step();
    rig.status->status.exp = 15;
    rig.Step();
    EXPECT_EQ(rig.status->status.lv, 2);
    EXPECT_EQ(rig.game().audio().CountOf("level_up"), 0u);
}

}  // namespace
