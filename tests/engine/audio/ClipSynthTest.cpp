/*
 * Checks synthesised clips by measuring their samples instead of comparing them with stored audio.
 * Make sends a YAML text through the settings reader and the synthesiser; the tests then count
 * zero crossings for pitch, take maxima for level and compare neighbouring samples for sharpness.
 * Sample positions are seconds multiplied by kSampleRate.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/ClipSettingsReader.h"
#include "engine/audio/ClipSynth.h"

namespace engine {
namespace {

Clip Make(const std::string& yaml, const std::string& name = "t") {
    return ClipSynth::Synthesise(ClipSettingsReader::Parse(yaml, name + ".yaml"), name);
}

// Sign changes per second: a rough pitch meter that needs no FFT.
double CrossingsPerSecond(const std::vector<float>& s, size_t from, size_t to) {
    // A sine changes sign twice a cycle, so the result is about double the frequency. The range
    // must not be empty and must end within the samples.
    int n = 0;
    for (size_t i = from + 1; i < to; ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
    return n * static_cast<double>(Clip::kSampleRate) / static_cast<double>(to - from);
}

const char* kNoisy = R"(
seed: 7
layers:
  - {wave: noise, pitch: [4000, 300], duration: 0.4, noise: 0.5, lowpass: [5000, 400],
     envelope: {attack: 0.001, decay: 0.2, sustain: 0.2, release: 0.1}}
  - {wave: square, pitch: [220, 110], duration: 0.3, delay: 0.05, volume: 0.5, vibrato: {rate: 6, depth: 0.5}}
)";

TEST(ClipSynth, SameSettingsGiveTheSameSamples) {
    Clip a = Make(kNoisy), b = Make(kNoisy);
    ASSERT_FALSE(a.samples.empty());
    EXPECT_EQ(a.samples, b.samples);
    EXPECT_EQ(a.contentHash, b.contentHash);
}

TEST(ClipSynth, AnotherSeedGivesOtherNoise) {
    std::string other = kNoisy;
    // The 7 is the length of "seed: 7", not the seed. If that text left kNoisy, find would return
    // npos and replace would throw.
    other.replace(other.find("seed: 7"), 7, "seed: 8");
    Clip a = Make(kNoisy), b = Make(other);
    // The loop below indexes both clips by the first one's length.
    ASSERT_EQ(a.samples.size(), b.samples.size());
    size_t differing = 0;
    for (size_t i = 0; i < a.samples.size(); ++i) differing += a.samples[i] != b.samples[i];
    EXPECT_GT(differing, a.samples.size() / 2);
    EXPECT_NE(a.contentHash, b.contentHash);
}

TEST(ClipSynth, TonesWithoutNoiseIgnoreTheSeed) {
    Clip a = Make("{wave: saw, pitch: 330, duration: 0.1, seed: 1}");
    Clip b = Make("{wave: saw, pitch: 330, duration: 0.1, seed: 99}");
    EXPECT_EQ(a.samples, b.samples);
}

TEST(ClipSynth, PeakIsTheLimitTimesVolumeAndNeverMore) {
    for (const char* yaml :
         {"{wave: square, pitch: 440, duration: 0.2}", "{wave: noise, duration: 0.2, volume: 0.4}", kNoisy,
          "{wave: sine, pitch: 50, duration: 0.05, volume: 1}"}) {
        Clip c = Make(yaml);
        // The expected peak depends on the clip's volume alone: noise at volume 0.4 must reach 0.4
        // of kPeakLimit, whatever level its raw samples had. The 0.5 on a layer in kNoisy only
        // sets the balance between layers.
        float expected = Clip::kPeakLimit * ClipSettingsReader::Parse(yaml, "x").volume;
        float peak = 0;
        for (float s : c.samples) peak = std::max(peak, std::abs(s));
        EXPECT_LE(peak, expected) << yaml;
        EXPECT_NEAR(peak, expected, 1e-6) << yaml;
        EXPECT_EQ(c.peak, peak) << yaml;
    }
}

TEST(ClipSynth, SilenceStaysSilent) {
    Clip c = Make("{wave: sine, pitch: 440, duration: 0.05, volume: 0}");
    EXPECT_EQ(c.peak, 0.0f);
    // An exact comparison also rejects NaN.
    EXPECT_TRUE(std::all_of(c.samples.begin(), c.samples.end(), [](float s) { return s == 0.0f; }));
}

TEST(ClipSynth, LengthCoversTheLatestLayerAndEndsWithoutAClick) {
    Clip c = Make(kNoisy);
    EXPECT_EQ(c.samples.size(), static_cast<size_t>(0.4 * Clip::kSampleRate));  // max(0.4, 0.05 + 0.3)
    // The first layer ends at 0.1 s and the second runs from 0.25 to 0.35 s, which gives both the
    // total length and a gap that includes 0.2 s.
    Clip late = Make(
        "layers: [{wave: sine, pitch: 440, duration: 0.1}, {wave: sine, pitch: 440, duration: 0.1, delay: "
        "0.25}]");
    EXPECT_EQ(late.samples.size(), static_cast<size_t>(0.35 * Clip::kSampleRate));
    // The gap between the layers is silent; the tail ends at zero.
    EXPECT_EQ(late.samples[static_cast<size_t>(0.2 * Clip::kSampleRate)], 0.0f);
    EXPECT_EQ(c.samples.back(), 0.0f);
    EXPECT_EQ(late.samples.back(), 0.0f);
}

TEST(ClipSynth, PitchSlidesAndArpeggiosMoveTheFrequency) {
    const size_t r = Clip::kSampleRate;
    Clip fixed = Make("{wave: sine, pitch: 1000, duration: 0.5}");
    EXPECT_NEAR(CrossingsPerSecond(fixed.samples, 0, r / 2), 2000, 20);

    Clip down = Make("{wave: sine, pitch: [2000, 500], duration: 1}");
    // The pitch falls fourfold from end to end, but each window averages over a tenth of the
    // slide, so only a factor of three is required.
    EXPECT_GT(CrossingsPerSecond(down.samples, 0, r / 10),
              3.0 * CrossingsPerSecond(down.samples, r * 9 / 10, r));

    // Each step lasts 0.2 s, so the two windows below hold exactly one note each.
    Clip arp = Make("{wave: sine, pitch: 400, duration: 0.4, arpeggio: {steps: [0, 12], step: 0.2}}");
    double low = CrossingsPerSecond(arp.samples, 0, r / 5),
           high = CrossingsPerSecond(arp.samples, r / 5, 2 * r / 5);
    EXPECT_NEAR(high / low, 2.0, 0.05);  // 12 semitones: an octave up
}

TEST(ClipSynth, EnvelopeShapesTheLevel) {
    const size_t r = Clip::kSampleRate;
    Clip c = Make(
        "{wave: square, pitch: 100, duration: 1, envelope: {attack: 0.1, decay: 0.2, sustain: 0.25, release: "
        "0.3}}");
    // Gives the loudest sample in a time window as a fraction of the clip's peak. The 100 Hz
    // square has a 0.01 s cycle, so even the shortest window spans a whole one.
    auto level = [&](double from, double to) {
        float m = 0;
        for (size_t i = static_cast<size_t>(from * r); i < static_cast<size_t>(to * r); ++i)
            m = std::max(m, std::abs(c.samples[i]));
        return m / c.peak;
    };
    EXPECT_LT(level(0, 0.01), 0.15);            // rising
    EXPECT_NEAR(level(0.09, 0.11), 1.0, 0.05);  // top of the attack
    // Decay ends at 0.3 s and release starts at 0.7 s, so this window lies well inside the
    // sustain.
    EXPECT_NEAR(level(0.4, 0.6), 0.25, 0.03);   // held at sustain
    // A straight-line release from 0.25 would still be near 0.04 at 0.95 s, so this bound needs a
    // curve that drops faster.
    EXPECT_LT(level(0.95, 1.0), 0.02);          // released
}

TEST(ClipSynth, LowPassTakesTheEdgeOffASquare) {
    Clip raw = Make("{wave: square, pitch: 200, duration: 0.2}");
    Clip soft = Make("{wave: square, pitch: 200, duration: 0.2, lowpass: 400}");
    // Energy of the sample-to-sample steps relative to the signal's: high for sharp edges.
    auto roughness = [](const Clip& c) {
        double steps = 0, energy = 0;
        for (size_t i = 1; i < c.samples.size(); ++i) {
            double d = c.samples[i] - c.samples[i - 1];
            steps += d * d;
            energy += static_cast<double>(c.samples[i]) * c.samples[i];
        }
        // Dividing by the energy cancels loudness, as a gain scales both sums by its square.
        return steps / energy;
    };
    EXPECT_LT(roughness(soft), 0.5 * roughness(raw));
}

TEST(ClipSynth, Int16RoundsAndClamps) {
    std::vector<int16_t> v =
        ClipSynth::ToInt16({0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f, -2.0f, 1.0f / 65534.0f});
    // The scale is 32767: 0.5 gives 16383.5 and rounds away from zero to 16384, and 1/65534 gives
    // 0.5 and rounds to 1. Only values beyond -1 can reach -32768.
    EXPECT_EQ(v, (std::vector<int16_t>{0, 16384, -16384, 32767, -32767, 32767, -32768, 1}));
}

}  // namespace
}  // namespace engine
