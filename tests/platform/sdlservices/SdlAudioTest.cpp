/*
 * Checks how SdlAudio hands clips to channels, and how it behaves with no device. SDL picks its
 * driver from SDL_AUDIODRIVER, so each test has the variable set before it constructs an SdlAudio.
 * The sounds are tones made in memory, and the channel counts hold only while those tones last,
 * since the dummy driver plays them in real time.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/ClipSettingsReader.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"
#include "platform/sdl/SdlAudio.h"

namespace platform {
using engine::Clip;
using engine::ClipSettingsReader;
using engine::ClipSynth;
using engine::Log;
using engine::LogLevel;
using engine::LogLevelName;
namespace {

// Builds the clip from YAML text through the settings reader and the synthesiser, so no sound file
// is needed. The name also serves as the file name given to the reader.
Clip Tone(const std::string& name, float seconds, float pitch = 440) {
    std::string yaml =
        "{wave: sine, pitch: " + std::to_string(pitch) + ", duration: " + std::to_string(seconds) + "}";
    return ClipSynth::Synthesise(ClipSettingsReader::Parse(yaml, name + ".yaml"), name);
}

// Collects log lines for the test's duration.
class LogCapture {
  public:
    // The sink holds a pointer to this object, so the capture must stay where it is until its
    // destructor puts the previous sink back.
    LogCapture() {
        previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
            lines.push_back(std::string(LogLevelName(level)) + ": " + std::string(text));
        });
    }
    ~LogCapture() { Log::SetSink(std::move(previous_)); }
    std::vector<std::string> lines;

  private:
    Log::Sink previous_;
};

// SDL's "dummy" driver: a real device as far as SDL_mixer knows, consuming samples in real time.
class SdlAudioDummy : public ::testing::Test {
  protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
};

TEST_F(SdlAudioDummy, OneShotsOverlapOnChannelsOfTheirOwn) {
    SdlAudio audio;
    ASSERT_TRUE(audio.available()) << audio.unavailableReason();
    EXPECT_EQ(audio.channelCount(), SdlAudio::kChannels);
    // Two seconds is far longer than the checks take, so the first play is still sounding when the
    // third is counted.
    Clip boom = Tone("boom", 2.0f);
    std::vector<int> channels;
    for (int i = 0; i < 3; ++i) {
        audio.Play(boom, 1);
        channels.push_back(audio.lastChannel());
    }
    EXPECT_EQ(channels, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(audio.playingCount(), 3);
    EXPECT_EQ(audio.stolenCount(), 0u);
    EXPECT_EQ(audio.cachedChunks(), 1u);  // converted once, played three times
    audio.Play(Tone("other", 2.0f, 660), 0.5f);
    EXPECT_EQ(audio.cachedChunks(), 2u);
}

TEST_F(SdlAudioDummy, WhenEveryChannelIsBusyTheOldestPlayMakesRoom) {
    SdlAudio audio;
    ASSERT_TRUE(audio.available()) << audio.unavailableReason();
    Clip longClip = Tone("long", 5.0f);
    for (int i = 0; i < SdlAudio::kChannels; ++i) audio.Play(longClip, 1);
    EXPECT_EQ(audio.playingCount(), SdlAudio::kChannels);
    EXPECT_EQ(audio.stolenCount(), 0u);
    // No channel is free, so the longest-running play is replaced. Channel 0 then holds the newest
    // play, which makes channel 1 the oldest, then channel 2.
    audio.Play(longClip, 1);
    EXPECT_EQ(audio.lastChannel(), 0);  // the first one started
    audio.Play(longClip, 1);
    EXPECT_EQ(audio.lastChannel(), 1);
    audio.Play(longClip, 1);
    EXPECT_EQ(audio.lastChannel(), 2);
    EXPECT_EQ(audio.stolenCount(), 3u);
    EXPECT_EQ(audio.playingCount(), SdlAudio::kChannels);
}

TEST_F(SdlAudioDummy, MutedPlaysAreDropped) {
    SdlAudio audio;
    ASSERT_TRUE(audio.available());
    Clip c = Tone("c", 1.0f);
    audio.SetMuted(true);
    audio.Play(c, 1);
    // -1 means that no channel was used: a muted play is dropped, not played silently, so unmuting
    // does not bring it back.
    EXPECT_EQ(audio.lastChannel(), -1);
    EXPECT_EQ(audio.playingCount(), 0);
    audio.SetMuted(false);
    audio.SetMasterVolume(0.3f);
    EXPECT_FLOAT_EQ(audio.masterVolume(), 0.3f);
    audio.Play(c, 1);
    EXPECT_EQ(audio.lastChannel(), 0);
}

TEST(SdlAudioNoDevice, RunsMutedAndSaysSoOnce) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    {
        // The audio object lives in a block of its own, so that anything logged by its destructor
        // is counted too.
        SdlAudio audio;
        EXPECT_FALSE(audio.available());
        EXPECT_EQ(audio.channelCount(), 0);
        Clip c = Tone("c", 0.1f);
        for (int i = 0; i < 5; ++i) audio.Play(c, 1);
        audio.SetMuted(false);
        audio.SetMasterVolume(1);
        EXPECT_EQ(audio.lastChannel(), -1);
        EXPECT_EQ(audio.playingCount(), 0);
    }
    unsetenv("SDL_AUDIODRIVER");
    // Five plays, an unmute and a volume change without a device add nothing to the single
    // warning.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].rfind("warning: no audio device: ", 0), 0u) << log.lines[0];
    EXPECT_NE(log.lines[0].find("; the game runs muted"), std::string::npos) << log.lines[0];
}

}  // namespace
}  // namespace platform
