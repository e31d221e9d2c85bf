// The wave director's wave cycle: timed and sequence waves at a fixed frame time, waves held open
// by enemies, the idle end of the list, and wave lists that name no playable wave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/battle/DirectorRig.h"

namespace {

using battle_test::DirectorRig;

std::vector<double> OffsetsFrom(const DirectorRig& rig, double start) {
    std::vector<double> out;
    for (const auto& e : rig.spawns.entries()) out.push_back(e.time - start);
    return out;
}

// A timed wave spreads its line over spawnTime; frame rounding delays each unit, and a unit still
// due when the timer is out with no enemy left is dropped.
struct TimedCase {
    float dt;
    float enemyLifetime;
    std::vector<double> offsets;  // seconds after the wave starts running
    // True when the timer runs out with no enemy alive, so the wave closes with one unit still
    // unspawned.
    bool endsWithoutLast;
};

// The same line of four units is run at two frame times to show what rounding to whole frames does
// to the schedule.
class TimedWave : public ::testing::TestWithParam<TimedCase> {};

TEST_P(TimedWave, SpreadsTheLineOverTheWaveTime) {
    const TimedCase& c = GetParam();
    DirectorRig rig(c.dt);
    rig.SetEnemyLifetime(c.enemyLifetime);
    // The line gives no rate of its own, so the director derives one from the wave: 20 s / 4 units
    // = 5 s.
    rig.Build([&](game::GameCantrollor& d) { d.waves = {DirectorRig::Timed(20, {rig.Line(4)})}; });

    ASSERT_TRUE(rig.StepUntil([&] { return !rig.runs.empty(); }, 20));
    const double start = rig.runs[0].time;
    // The pause begins in the director's first frame and ends in the first frame 0.5 s later.
    EXPECT_GE(start, c.dt + 0.5 - 1e-4);
    // At 0.125 s per frame the pause ends on a frame, at 0.625 s. At 0.3 s it begins at 0.3 and
    // would end at 0.8, so the wave runs from the frame at 0.9.
    EXPECT_LT(start, c.dt + 0.5 + c.dt);
    EXPECT_FLOAT_EQ(rig.director->waves[0].spawns[0].spawnRate, 5.0f);

    // Stops at the change of wave, or after 25 s when live enemies keep the wave open.
    rig.StepUntil([&] { return rig.director->currentWave != 0; }, static_cast<int>(25 / c.dt));
    const std::vector<double> got = OffsetsFrom(rig, start);
    ASSERT_EQ(got.size(), c.offsets.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.offsets[i], 1e-3) << "unit " << i;

    if (c.endsWithoutLast) {
        EXPECT_EQ(rig.director->currentWave, 1) << "the timer ran out with no enemy left";
        // countTemp holds the units still to come: three of four were spawned, so 1 is left.
        EXPECT_EQ(rig.director->waves[0].spawns[0].countTemp, 1) << "the fourth unit is dropped";
    } else {
        EXPECT_EQ(rig.director->currentWave, 0) << "live enemies hold the wave open";
    }
}

// At 0.125 s, 5 s is exactly 40 frames and nothing drifts. At 0.3 s it takes 17 frames, or 5.1 s,
// and the delay adds up to 10.2 and 15.3. The fourth unit would come at 20.4, but the 20 s timer
// is out at 20.1 and the third enemy, living 1 s, is long gone.
INSTANTIATE_TEST_SUITE_P(FrameTimes, TimedWave,
                         ::testing::Values(TimedCase{0.125f, 100, {5, 10, 15, 20}, false},
                                           TimedCase{0.3f, 1, {5.1, 10.2, 15.3}, true}));

TEST(SequenceWave, RunsLinesOneAfterAnotherAtTheirOwnRates) {
    DirectorRig rig;
    rig.SetEnemyLifetime(100);
    // A spawns inside (at the origin: no player, so no flying area), B on the field's edge.
    rig.Build([&](game::GameCantrollor& d) {
        // The first line takes 3 x 1 = 3 s and the second 2 x 2 = 4 s, which gives the 7 s timer.
        // The second line is delayed by the first one's 3 s, so its units come at 3 + 2 = 5 and 3
        // + 4 = 7.
        d.waves = {DirectorRig::Sequence({rig.Line(3, 1, true), rig.Line(2, 2, false)})};
    });
    ASSERT_TRUE(rig.StepUntil([&] { return !rig.runs.empty(); }, 20));
    const double start = rig.runs[0].time;
    const KORVATH::Wave& w = rig.director->waves[0];
    EXPECT_FLOAT_EQ(w.spawnTimeTemp, 7.0f) << "wave timer = sum of rate x count";
    EXPECT_FLOAT_EQ(w.spawns[1].spawnDelay, 3.0f);

    rig.Step(static_cast<int>(8 / 0.125));
    std::vector<double> a, b;
    for (const auto& e : rig.spawns.entries()) {
        // The position tells the lines apart: an outside unit lies beyond an edge of the field and
        // so cannot be at the origin.
        const bool inside = e.position.x == 0 && e.position.y == 0;
        (inside ? a : b).push_back(e.time - start);
    }
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_NEAR(a[0], 1, 1e-4);
    EXPECT_NEAR(a[1], 2, 1e-4);
    EXPECT_NEAR(a[2], 3, 1e-4);
    EXPECT_NEAR(b[0], 5, 1e-4);
    EXPECT_NEAR(b[1], 7, 1e-4);
}

TEST(WaveEnd, LiveEnemiesHoldTheWaveUntilTheLastIsGone) {
    DirectorRig rig;
    rig.SetEnemyLifetime(3);
    rig.Build([&](game::GameCantrollor& d) {
        // The second wave has no lines, so the one recorded spawn is sure to belong to the first.
        d.waves = {DirectorRig::Timed(1, {rig.Line(1)}), DirectorRig::Timed(1, {})};
    });
    ASSERT_TRUE(rig.StepUntil([&] { return rig.spawns.size() == 1; }, 40));
    const double spawned = rig.spawns.entries()[0].time;
    ASSERT_TRUE(rig.StepUntil([&] { return rig.director->currentWave == 1; }, 80));
    const double ended = rig.world().time();
    EXPECT_GE(ended - spawned, 3.0) << "the timer ran out long before, but the enemy lived on";
    // Removal and the director's notice of it may each cost a frame, hence the allowance of two.
    EXPECT_LE(ended - spawned, 3.0 + 2 * 0.125);
}

TEST(WaveEnd, AfterTheLastWaveTheDirectorStaysIdle) {
    DirectorRig rig;
    rig.SetEnemyLifetime(0.25f);
    rig.Build([&](game::GameCantrollor& d) {
        d.waves = {DirectorRig::Timed(0.5f, {rig.Line(1)}, "First"),
                   DirectorRig::Timed(0.5f, {rig.Line(1)}, "Second"),
                   DirectorRig::Timed(0.5f, {rig.Line(1)}, "Third")};
    });
    // Far longer than three half-second waves need, so a spawn or wave start after the end of the
    // list would show up.
    rig.Step(static_cast<int>(30 / 0.125));

    ASSERT_EQ(rig.runs.size(), 3u);
    EXPECT_EQ(rig.runs[0].message, "First");
    EXPECT_EQ(rig.runs[1].message, "Second");
    EXPECT_EQ(rig.runs[2].message, "Third");
    EXPECT_EQ(rig.spawns.size(), 3u) << "nothing spawns once the list is done";
    // One past the last index is the resting position; waveCleared stays true there because no
    // further wave starts.
    EXPECT_EQ(rig.director->currentWave, 3);
    EXPECT_TRUE(rig.director->waveCleared());
    EXPECT_FALSE(rig.message->gameObject().activeSelf())
        << "without endless mode the label's activation is left alone";
    // -7 is the fallback for a missing key, so reading it back shows that nothing was written.
    EXPECT_EQ(rig.store().GetInt("stageLevel", -7), -7) << "the stage is saved in endless mode only";
}

TEST(WaveEnd, ALineOfNoUnitsSpawnsNothingAndTheWaveEndsOnTime) {
    DirectorRig rig;
    rig.Build([&](game::GameCantrollor& d) {
        // With zero units there is nothing to divide the wave time by; the wave must still last
        // its full 1 s, eight frames.
        d.waves = {DirectorRig::Timed(1, {rig.Line(0)}), DirectorRig::Timed(5, {})};
    });
    ASSERT_TRUE(rig.StepUntil([&] { return rig.runs.size() == 1; }, 20));
    const double start = rig.runs[0].time;
    ASSERT_TRUE(rig.StepUntil([&] { return rig.director->currentWave == 1; }, 40));
    EXPECT_NEAR(rig.world().time() - start, 1.0, 1e-4);
    EXPECT_EQ(rig.spawns.size(), 0u);
}

// Even with endless mode on, no stage is stored when the director has no message label.
TEST(WaveEnd, WithoutAMessageLabelWavesStillRunAndNothingIsSaved) {
    DirectorRig rig;
    rig.SetEnemyLifetime(0.25f);
    rig.Build(
        [&](game::GameCantrollor& d) {
            d.endlessMode.repeatAfterEnd = true;
            d.endlessMode.repeatFromWave = 0;
            // spawnIncrease keeps its default, which the expected 1 + 3 units of the repeat show
            // to be 3.
            d.endlessMode.repeatLimit = 1;
            d.waves = {DirectorRig::Timed(0.5f, {rig.Line(1)})};
        },
        /*withMessage=*/false);
    rig.Step(static_cast<int>(10 / 0.125));
    EXPECT_EQ(rig.runs.size(), 2u) << "the first pass and one repeat";
    EXPECT_EQ(rig.spawns.size(), 1u + 4u) << "1, then 1 + 3";
    EXPECT_EQ(rig.store().GetInt("stageLevel", -7), -7);
}

// Wave lists that name no playable wave at a wave start: the director stays idle (it never reads
// past the list) and says so once in the debug log; the score still works.
struct BadListCase {
    const char* name;
    int wavesInList;
    bool endless;
    int32_t repeatFromWave;
    int32_t storedStage;
    // Also the expected number of spawns, as each listed wave has a single unit.
    size_t runsBeforeIdle;
};

class BadWaveList : public ::testing::TestWithParam<BadListCase> {};

TEST_P(BadWaveList, LeavesTheDirectorIdle) {
    const BadListCase& c = GetParam();
    std::vector<std::string> warnings;
    // The sink is in place before the director exists, so a warning given while it wakes is caught
    // too. It refers to the local list, so the previous sink has to be put back before the test
    // returns.
    auto previous = engine::Log::SetSink([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(text);
    });

    DirectorRig rig;
    rig.SetEnemyLifetime(0.25f);
    rig.store().SetInt("stageLevel", c.storedStage);
    rig.Build([&](game::GameCantrollor& d) {
        for (int i = 0; i < c.wavesInList; ++i) d.waves.push_back(DirectorRig::Timed(0.5f, {rig.Line(1)}));
        d.endlessMode.repeatAfterEnd = c.endless;
        d.endlessMode.repeatFromWave = c.repeatFromWave;
    });
    // 80 frames of mostly idle time show that the warning is not repeated from frame to frame.
    rig.Step(static_cast<int>(10 / 0.125));
    // Restored ahead of the checks, since a failing ASSERT would leave the function early.
    engine::Log::SetSink(previous);

    EXPECT_EQ(rig.runs.size(), c.runsBeforeIdle);
    EXPECT_EQ(rig.spawns.size(), c.runsBeforeIdle);
    EXPECT_TRUE(rig.director->waveCleared());
    EXPECT_EQ(rig.score->text, "0");
    ASSERT_EQ(warnings.size(), 1u);
    // Matches part of the logged sentence, so rewording that message means changing this text as
    // well.
    EXPECT_NE(warnings[0].find("outside the wave list"), std::string::npos) << warnings[0];
}

// An empty list has no wave even at index 0. The two repeat cases first play their 3 or 2 waves
// and fail when the repeat starts. A stored stage of -1 fails before any wave has run.
INSTANTIATE_TEST_SUITE_P(Cases, BadWaveList,
                         ::testing::Values(BadListCase{"EmptyList", 0, false, 2, 0, 0},
                                           BadListCase{"EmptyListEndless", 0, true, 2, 0, 0},
                                           BadListCase{"RepeatFromPastTheList", 3, true, 5, 0, 3},
                                           BadListCase{"RepeatFromNegative", 2, true, -1, 0, 2},
                                           BadListCase{"NegativeStoredStage", 3, false, 2, -1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
