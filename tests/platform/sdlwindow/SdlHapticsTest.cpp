/*
 * Feeds pulses to SdlHaptics and checks what comes out at the vibration object handed to it. A
 * recorder takes the place of the phone's vibration and writes each pulse into a vector that the
 * test owns, so the numbers can be compared after each call. The last test builds SdlHaptics with
 * no such object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "platform/sdl/SdlHaptics.h"

namespace platform {
using engine::Haptics;
namespace {

// A phone's vibration as the platform would hand it in: records what reaches it.
struct RecordedVibration : Haptics {
    std::vector<std::pair<float, float>>* pulses;
    explicit RecordedVibration(std::vector<std::pair<float, float>>* out) : pulses(out) {}
    void Pulse(float strength, float seconds) override { pulses->emplace_back(strength, seconds); }
};

TEST(SdlHaptics, PulsesReachTheDeviceVibrationClampedAndBadOnesDropped) {
    // Declared before haptics, so it is destroyed after the recorder that points at it.
    std::vector<std::pair<float, float>> got;
    SdlHaptics haptics(std::make_unique<RecordedVibration>(&got));  // no pads on a test machine
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Strength is brought into 0 to 1 and length cut to 1 second, infinities included, while a NaN
    // or a length of zero or less drops the pulse. So (3.0, 0.1) arrives as (1.0, 0.1), and (-1.0,
    // 0.1) still arrives, with strength 0.
    struct Case {
        float strength, seconds;
        bool reaches;
        float strengthOut, secondsOut;
    } cases[] = {
        {0.6f, 0.12f, true, 0.6f, 0.12f},                                   // as asked
        {3.0f, 0.1f, true, 1.0f, 0.1f},                                     // too strong: full strength
        {-1.0f, 0.1f, true, 0.0f, 0.1f},                                    // below nothing: none
        {inf, 0.1f, true, 1.0f, 0.1f},    {0.5f, 30.0f, true, 0.5f, 1.0f},  // at most a second
        {0.5f, inf, true, 0.5f, 1.0f},    {0.5f, 0.0f, false, 0, 0},        // no length
        {0.5f, -0.2f, false, 0, 0},       {0.5f, nan, false, 0, 0},        {nan, 0.1f, false, 0, 0},
    };
    for (const Case& c : cases) {
        got.clear();
        haptics.Pulse(c.strength, c.seconds);
        SCOPED_TRACE(testing::Message() << "Pulse(" << c.strength << ", " << c.seconds << ")");
        ASSERT_EQ(got.size(), c.reaches ? 1u : 0u);
        if (!c.reaches) continue;
        EXPECT_FLOAT_EQ(got[0].first, c.strengthOut);
        EXPECT_FLOAT_EQ(got[0].second, c.secondsOut);
    }
}

TEST(SdlHaptics, WithoutAVibrationOrPadsAPulseDoesNothing) {
    SdlHaptics haptics;
    haptics.Pulse(1.0f, 0.2f);
    EXPECT_EQ(haptics.padCount(), 0u);
}

}  // namespace
}  // namespace platform
