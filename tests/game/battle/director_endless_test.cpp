// Endless mode: wave numbering across passes, the fold of a stored stage past the list, count
// growth from pass to pass, and spawn timers that carry over between passes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/DirectorRig.h"

namespace {

using battle_test::DirectorRig;

std::vector<KORVATH::Wave> TenQuietWaves() {
    std::vector<KORVATH::Wave> waves;
    for (int i = 0; i < 10; ++i) waves.push_back(DirectorRig::Timed(0.25f, {}, "W" + std::to_string(i)));
    return waves;
}

TEST(EndlessNumbering, TheRepeatPassCountsOnFromTheListLength) {
    DirectorRig rig;
    rig.store().SetInt("stageLevel", 9);
    rig.Build([&](game::GameCantrollor& d) {
        d.waves = TenQuietWaves();
        d.endlessMode.repeatAfterEnd = true;
        d.endlessMode.repeatFromWave = 2;
    });
    ASSERT_TRUE(rig.StepUntil([&] { return !rig.runs.empty(); }, 20));
    EXPECT_EQ(rig.runs[0].wave, 9);
    EXPECT_EQ(rig.runs[0].message, "WAVE10");
    EXPECT_EQ(rig.store().GetInt("stageLevel", -7), 9);
    EXPECT_TRUE(rig.message->gameObject().activeSelf());
    EXPECT_TRUE(rig.effect->activeSelf());

    ASSERT_TRUE(rig.StepUntil([&] { return rig.runs.size() == 2; }, 40));
    EXPECT_EQ(rig.runs[1].wave, 2);
    EXPECT_EQ(rig.runs[1].repeatCount, 1);
    EXPECT_EQ(rig.runs[1].message, "WAVE13");
    EXPECT_EQ(rig.store().GetInt("stageLevel", -7), 2);

    ASSERT_TRUE(rig.StepUntil([&] { return rig.runs.size() == 3; }, 40));
    EXPECT_EQ(rig.runs[2].message, "WAVE14");
}

TEST(EndlessNumbering, TheMessageGoesOutThreeSecondsAfterTheWaveStart) {
    DirectorRig rig;
    rig.Build([&](game::GameCantrollor& d) {
        d.waves = {DirectorRig::Timed(20, {})};
        d.endlessMode.repeatAfterEnd = true;
        d.endlessMode.repeatFromWave = 0;
        d.endlessMode.waveMessagePrefix = "STAGE ";
    });
    rig.Step();  // the wave starts in the director's first frame
    const double shown = rig.world().time();
    EXPECT_EQ(rig.message->text, "STAGE 1");
    rig.StepUntil([&] { return !rig.message->gameObject().activeSelf(); }, 100);
    EXPECT_NEAR(rig.world().time() - shown, 3.0, 1e-4);
    EXPECT_FALSE(rig.effect->activeSelf());
    EXPECT_FALSE(rig.director->waveCleared()) << "independent of the wave's progress";
}

// A stored stage past the list resumes the repeat pass it belongs to.
struct FoldCase {
    int32_t stored;
    bool endless;
    int32_t repeatCount;
    int32_t wave;
    const char* message;
};

class StoredStageFold : public ::testing::TestWithParam<FoldCase> {};

TEST_P(StoredStageFold, StartsInTheRightPass) {
    const FoldCase& c = GetParam();
    DirectorRig rig;
    rig.store().SetInt("stageLevel", c.stored);
    rig.Build([&](game::GameCantrollor& d) {
        d.waves = TenQuietWaves();
        d.endlessMode.repeatAfterEnd = c.endless;
        d.endlessMode.repeatFromWave = 2;
    });
    ASSERT_TRUE(rig.StepUntil([&] { return !rig.runs.empty(); }, 20));
    EXPECT_EQ(rig.runs[0].repeatCount, c.repeatCount);
    EXPECT_EQ(rig.runs[0].wave, c.wave);
    EXPECT_EQ(rig.runs[0].message, c.message);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredStageFold,
                         ::testing::Values(FoldCase{17, true, 1, 9, "WAVE20"},
                                           FoldCase{10, true, 1, 2, "WAVE13"},
                                           FoldCase{25, true, 2, 7, "WAVE28"},
                                           // 2 + 9 lies past the list: the next pass begins at once.
                                           FoldCase{19, true, 2, 2, "WAVE23"},
                                           FoldCase{17, false, 1, 9, "W9"},
                                           FoldCase{3, true, 0, 3, "WAVE4"}));

TEST(EndlessGrowth, CountsBuildUpFromPassToPass) {
    DirectorRig rig;
    rig.SetEnemyLifetime(1);
    rig.Build([&](game::GameCantrollor& d) {
        d.waves = {DirectorRig::Timed(0.25f, {}), DirectorRig::Timed(0.25f, {}),
                   DirectorRig::Sequence({rig.Line(5, 0.25f)})};
        d.endlessMode.repeatAfterEnd = true;
        d.endlessMode.repeatFromWave = 2;
        d.endlessMode.spawnIncrease = 3;
        d.endlessMode.repeatLimit = 3;
    });
    std::vector<float> timers;  // the sequence wave's timer as each pass begins running
    int lastRuns = 0;
    for (int i = 0; i < static_cast<int>(60 / 0.125); ++i) {
        rig.Step();
        if (static_cast<int>(rig.runs.size()) != lastRuns) {
            lastRuns = static_cast<int>(rig.runs.size());
            if (rig.director->currentWave == 2) timers.push_back(rig.director->waves[2].spawnTimeTemp);
        }
    }

    std::vector<double> passStarts;
    for (const auto& r : rig.runs)
        if (r.wave == 2) passStarts.push_back(r.time);
    ASSERT_EQ(passStarts.size(), 4u) << "the first pass and repeatLimit repeats";
    std::vector<int> perPass(4, 0);
    std::vector<double> firstOffset(4, -1);
    for (const auto& e : rig.spawns.entries()) {
        int pass = 0;
        while (pass + 1 < 4 && e.time > passStarts[static_cast<size_t>(pass) + 1]) ++pass;
        if (perPass[static_cast<size_t>(pass)]++ == 0)
            firstOffset[static_cast<size_t>(pass)] = e.time - passStarts[static_cast<size_t>(pass)];
    }
    EXPECT_EQ(perPass, (std::vector<int>{5, 8, 14, 23}));
    EXPECT_EQ(rig.director->waves[2].spawns[0].count, 23);
    // Timers come from the counts before each pass's increase.
    EXPECT_EQ(timers, (std::vector<float>{1.25f, 1.25f, 2.0f, 3.5f}));
    // The line's own timer is never reset between passes: after the first pass its first unit
    // comes in the first running frame instead of one interval later.
    EXPECT_NEAR(firstOffset[0], 0.25, 1e-4);
    for (size_t p = 1; p < 4; ++p) EXPECT_NEAR(firstOffset[p], 0.125, 1e-4) << "pass " << p;
    EXPECT_TRUE(rig.director->waveCleared()) << "idle after the last allowed pass";
    EXPECT_EQ(rig.director->endlessMode.repeatCount, 3);
}

}  // namespace
