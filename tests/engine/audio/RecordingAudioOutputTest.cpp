/*
 * Sends plays through a RecordingAudioOutput and reads back the kept list, the per-clip counts and
 * the listener's calls. One test covers order, muting, volume clamping and Clear; the other plays
 * far more than kKept clips, so old plays must leave the list while the counts still include them.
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
    // Volume 3 is expected back as 1.0. Muting shows up only in the muted flag and does not zero
    // the recorded volume.
    out.Play(boom, 3);
    out.SetMuted(false);
    out.Play(boom, -1);

    ASSERT_EQ(out.plays().size(), 4u);
    EXPECT_EQ(out.CountOf("shot"), 2u);
    EXPECT_EQ(out.CountOf("boom"), 2u);
    EXPECT_TRUE(out.plays()[2].muted);
    EXPECT_FALSE(out.plays()[3].muted);
    EXPECT_EQ(out.plays()[2].volume, 1.0f);
    EXPECT_EQ(out.plays()[3].volume, 0.0f);
    EXPECT_EQ(heard, (std::vector<std::string>{"shot", "shot", "boom", "boom"}));
    out.Clear();
    EXPECT_TRUE(out.plays().empty());
    EXPECT_EQ(out.CountOf("shot"), 0u);
}

TEST(RecordingAudioOutput, ALongRunKeepsTheLatestPlaysAndCountsThemAll) {
    Clip shot, boom;
    shot.name = "shot";
    boom.name = "boom";
    RecordingAudioOutput out;
    const size_t total = 10 * RecordingAudioOutput::kKept + 3;
    // Volumes run from 0 to 6/7, so clamping never alters them and the exact comparison below
    // holds.
    for (size_t n = 0; n < total; ++n) out.Play(n % 2 ? boom : shot, static_cast<float>(n % 7) / 7);
    EXPECT_GE(out.plays().size(), RecordingAudioOutput::kKept);
    EXPECT_LT(out.plays().size(), 2 * RecordingAudioOutput::kKept);
    EXPECT_EQ(out.CountOf("shot") + out.CountOf("boom"), total);
    // The kept plays are the latest, in order: the last one is play total-1 (a shot, n even).
    EXPECT_EQ(out.plays().back().clip, "shot");
    EXPECT_EQ(out.plays().back().volume, static_cast<float>((total - 1) % 7) / 7);
    EXPECT_EQ(out.plays()[out.plays().size() - 2].clip, "boom");
}

}  // namespace
}  // namespace engine
