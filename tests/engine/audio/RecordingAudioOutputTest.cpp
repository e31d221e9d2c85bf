/*
 * Plays two clips through the recording output and checks that each call leaves one entry with the
 * mute state and clamped volume of that moment, and that the listener hears of it, muted or not.
 */
#include <gtest/gtest.h>

#include "engine/audio/RecordingAudioOutput.h"

namespace engine {
namespace {

TEST(RecordingAudioOutput, RecordsEveryPlayInOrderWithMuteAndClampedVolume) {
    Clip shot, boom;
    shot.name = "shot";
    boom.name = "boom";
    RecordingAudioOutput out;
    std::vector<std::string> heard;
    out.SetListener([&](const RecordingAudioOutput::Played& p) { heard.push_back(p.clip); });
    out.Play(shot, 1);
    out.Play(shot, 1);  // overlapping plays of one clip are separate plays
    out.SetMuted(true);
    out.Play(boom, 3);
    out.SetMuted(false);
    out.Play(boom, -1);

    ASSERT_EQ(out.plays().size(), 4u);
    EXPECT_EQ(out.CountOf("shot"), 2u);
    EXPECT_EQ(out.CountOf("boom"), 2u);
    EXPECT_TRUE(out.plays()[2].muted);
    EXPECT_FALSE(out.plays()[3].muted);
    // The muted play still holds its clamped volume, 3 cut to 1, so muting is a flag beside the
    // volume.
    EXPECT_EQ(out.plays()[2].volume, 1.0f);
    EXPECT_EQ(out.plays()[3].volume, 0.0f);
    EXPECT_EQ(heard, (std::vector<std::string>{"shot", "shot", "boom", "boom"}));
    out.Clear();
    EXPECT_TRUE(out.plays().empty());
}

}  // namespace
}  // namespace engine
