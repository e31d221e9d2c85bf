// The fixed logic step against display rates: the same game speed on any display, no snowballing
// after a stall; and the frame-time statistics the overlay and timed runs print.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "platform/sdl/FrameClock.h"
#include "platform/sdl/FrameTimes.h"

namespace platform {
namespace {

TEST(FrameClock, EveryDisplayRatePlaysSixtyLogicFramesPerSecond) {
    struct Case {
        double hz;
        int maxPerDisplayFrame;  // logic frames in any one display frame
    } cases[] = {{60, 1}, {120, 1}, {144, 1}, {240, 1}, {75, 1}, {50, 2}, {30, 2}};
    for (const Case& c : cases) {
        FrameClock clock(1.0 / 60.0);
        int total = 0, most = 0;
        // Ten seconds of display frames, each measured a little off its nominal period, as real
        // clocks measure them.
        const int displayFrames = static_cast<int>(c.hz * 10);
        for (int i = 0; i < displayFrames; ++i) {
            const double jitter = (i % 2 ? 1 : -1) * 0.0002;
            int n = clock.Advance(1.0 / c.hz + jitter);
            total += n;
            most = std::max(most, n);
        }
        EXPECT_NEAR(total, 600, 1) << c.hz << " Hz";
        EXPECT_LE(most, c.maxPerDisplayFrame) << c.hz << " Hz";
        EXPECT_EQ(clock.droppedSteps(), 0u) << c.hz << " Hz";
    }
}

TEST(FrameClock, AStallRunsAtMostAFewFramesAndDropsTheBacklog) {
    FrameClock clock(1.0 / 60.0, 4);
    EXPECT_EQ(clock.Advance(1.0), 4);  // a one-second stall
    EXPECT_EQ(clock.droppedSteps(), 56u);
    EXPECT_EQ(clock.accumulated(), 0.0);
    // The next display frame is an ordinary one: no catching up.
    EXPECT_EQ(clock.Advance(1.0 / 60.0), 1);
}

TEST(FrameClock, KeepsTheRemainderAndIgnoresNonsense) {
    FrameClock clock(0.01);
    EXPECT_EQ(clock.Advance(0.004), 0);
    EXPECT_EQ(clock.Advance(0.004), 0);
    EXPECT_EQ(clock.Advance(0.004), 1);  // 12 ms: one step, 2 ms left
    EXPECT_NEAR(clock.accumulated(), 0.002, 1e-9);
    EXPECT_EQ(clock.Advance(-5), 0);
    EXPECT_EQ(clock.Advance(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_NEAR(clock.accumulated(), 0.002, 1e-9);
    EXPECT_EQ(clock.Advance(0.0075), 1);  // 9.5 ms: a step a hair early, owed back by the next
    EXPECT_NEAR(clock.accumulated(), -0.0005, 1e-9);
    EXPECT_EQ(clock.Advance(0.0094), 0);
    clock.Reset();
    EXPECT_EQ(clock.Advance(0.0089), 0);  // a pause forgot what was left
}

TEST(FrameTimes, PerLogicFrameFiguresLeaveOutDisplayFramesWithoutLogic) {
    FrameTimes t;
    // A 120 Hz display: every other display frame runs one logic frame of 1 ms.
    for (int i = 0; i < 100; ++i) {
        FrameTimes::Sample s;
        s.periodMs = 8.3f;
        s.logicFrames = i % 2;
        s.logicMs = s.logicFrames ? 1.0f : 0.0f;
        s.drawMs = 2;
        t.Add(s);
    }
    EXPECT_FLOAT_EQ(t.Median(FrameTimes::Field::LogicPerFrame), 1.0f);
    EXPECT_FLOAT_EQ(t.Median(FrameTimes::Field::Draw), 2.0f);
    EXPECT_NEAR(t.Mean(10).periodMs, 8.3f, 1e-4);
    EXPECT_EQ(t.total(), 100u);
    // The window keeps the latest frames only.
    for (size_t i = 0; i < FrameTimes::kWindow; ++i) t.Add({});
    EXPECT_EQ(t.count(), FrameTimes::kWindow);
    EXPECT_FLOAT_EQ(t.Median(FrameTimes::Field::Draw), 0.0f);
}

}  // namespace
}  // namespace platform
