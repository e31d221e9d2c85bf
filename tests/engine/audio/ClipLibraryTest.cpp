/*
 * Tests finding and caching sound clips, the exact errors for broken settings, and the game's own
 * sounds. The library tests write small YAML files into temporary roots and read them back through
 * ClipLibrary. The reader tests pass text straight to ClipSettingsReader and need no files. The
 * last test needs SORTIE_DATA to name the real data folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/ClipSettingsReader.h"
#include "engine/core/LoadContext.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Gives each test its own base folder, in which every root is a subfolder holding a "sounds"
// folder.
class ClipLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep tests that run in parallel out of each other's files.
        base_ = fs::temp_directory_path() /
                ("sortie_clips_" + std::to_string(getpid()) + "_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an earlier run that ended before TearDown may have left under the same name.
        fs::remove_all(base_);
    }
    void TearDown() override { fs::remove_all(base_); }
    std::string Root(const std::string& r) { return (base_ / r).string(); }
    void Write(const std::string& root, const std::string& name, const std::string& text) {
        fs::path p = base_ / root / "sounds" / (name + ".yaml");
        // A name may contain a slash: "ui/click" needs the folder sounds/ui before the file can be
        // opened.
        fs::create_directories(p.parent_path());
        // The temporary stream closes at the end of this statement, so the text is written out
        // before a library reads it.
        std::ofstream(p) << text;
    }
    fs::path base_;
};

TEST_F(ClipLibraryTest, FirstRootWithTheFileWinsAndClipsAreCached) {
    Write("overlay", "shot", "{wave: square, pitch: 900, duration: 0.05}");
    Write("data", "shot", "{wave: sine, pitch: 300, duration: 0.2}");
    Write("data", "boom", "{wave: noise, duration: 0.3}");
    Write("data", "ui/click", "{wave: triangle, pitch: 1200, duration: 0.02}");
    // The order of the roots is their priority: overlay is asked before data.
    ClipLibrary lib({Root("overlay"), Root("data")});

    ClipId shot = lib.Find("shot");
    ASSERT_TRUE(shot);
    // The length shows which file was read: the overlay's 0.05 seconds, where the data root's file
    // would give four times as many samples.
    EXPECT_EQ(lib.Get(shot)->samples.size(), static_cast<size_t>(0.05 * Clip::kSampleRate));
    EXPECT_EQ(lib.Get(shot)->name, "shot");
    EXPECT_EQ(lib.PathOf("shot"), Root("overlay") + "/sounds/shot.yaml");
    ClipId boom = lib.Find("boom");
    EXPECT_TRUE(boom);
    EXPECT_NE(boom, shot);
    EXPECT_TRUE(lib.Find("ui/click"));

    // The same id and the same address after a second Find show that the clip was reused and not
    // loaded again.
    const Clip* before = lib.Get(shot);
    EXPECT_EQ(lib.Find("shot"), shot);
    EXPECT_EQ(lib.Get(shot), before);
    // The three are shot, boom and ui/click; the repeated Find and the hidden data copy of shot
    // add nothing.
    EXPECT_EQ(lib.loadedCount(), 3u);
    // Names come sorted, with their subfolder, and shot appears once although both roots have it.
    EXPECT_EQ(lib.AvailableNames(), (std::vector<std::string>{"boom", "shot", "ui/click"}));
}

TEST_F(ClipLibraryTest, MissingOrUnsafeNamesGiveNoClip) {
    Write("data", "shot", "{wave: square, pitch: 900, duration: 0.05}");
    // The first root is never created, so this also checks that a root without a folder is passed
    // over without an error.
    ClipLibrary lib({Root("missing-root"), Root("data")});
    // A real "shot" exists, so "/shot" would reach it if the name were merely joined to the folder
    // path. Names of this kind must give an empty id, not an exception.
    for (const char* name :
         {"nothing", "", "../data/sounds/shot", "/shot", "shot/", ".hidden", "a//b", "sh ot"})
        EXPECT_FALSE(lib.Find(name)) << name;
    EXPECT_EQ(lib.Get(ClipId{}), nullptr);
    // No clip has been loaded here, so 5 is an id the library never gave out.
    EXPECT_EQ(lib.Get(ClipId{5}), nullptr);
}

TEST_F(ClipLibraryTest, ABrokenFileThrowsEveryTimeWithItsPath) {
    Write("data", "bad", "wave: square\npitch: 440\nduration: soon\n");
    ClipLibrary lib({Root("data")});
    // The bad value is on the third line, after the ten characters of "duration: ", hence 3:11.
    std::string expected = Root("data") + "/sounds/bad.yaml:3:11: duration: expected a number, got \"soon\"";
    // The second attempt shows that a failure is not remembered as a missing clip: the same error
    // has to come again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            lib.Find("bad");
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            EXPECT_EQ(e.what(), expected);
        }
    }
    // A clip that failed to load must not be counted as loaded.
    EXPECT_EQ(lib.loadedCount(), 0u);
}

// Every message names the file, the 1-based line and column, and the field path.
TEST(ClipSettingsReader, BrokenFilesGiveExactMessages) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The position depends on the kind of mistake. A wrong value is reported where the value
    // starts, an unknown field at its key, and a missing field at the start of the map that lacks
    // it. In "pitch: [440, 0]" the 0 stands in column 14 and is named pitch[1], as list indexes
    // count from 0. With layers present, voice fields such as wave are no longer known at the top
    // level.
    const Case cases[] = {
        {"wave: [square", "s.yaml:1:1: bad YAML: end of sequence flow not found"},
        {"- 1\n- 2\n", "s.yaml:1:1: expected a map of sound settings"},
        {"", "s.yaml:1:1: expected a map of sound settings"},
        {"wave: sawtooth\npitch: 1\nduration: 1",
         "s.yaml:1:7: wave: unknown waveform \"sawtooth\" (sine, square, saw, triangle, noise)"},
        {"wave: sine\nduration: 1",
         "s.yaml:1:1: pitch: missing (every tone needs one; only noise may leave it out)"},
        {"wave: noise", "s.yaml:1:1: duration: missing"},
        {"wave: sine\npitch: 440\nduration: 1\npich: 3",
         "s.yaml:4:1: pich: unknown field (known: seed, volume, wave, pitch, duty, duration, envelope, "
         "noise, lowpass, vibrato, arpeggio, layers)"},
        {"wave: sine\npitch: 440\nduration: 0", "s.yaml:3:11: duration: 0 is outside 0.001..10"},
        {"wave: sine\npitch: [440]\nduration: 1", "s.yaml:2:8: pitch: expected a number or [start, end]"},
        {"wave: sine\npitch: [440, 0]\nduration: 1", "s.yaml:2:14: pitch[1]: 0 is outside 1..48000"},
        {"wave: sine\npitch: {a: 1}\nduration: 1", "s.yaml:2:8: pitch: expected a number or [start, end]"},
        {"wave: sine\npitch: .nan\nduration: 1", "s.yaml:2:8: pitch: expected a finite number, got \".nan\""},
        {"wave: sine\npitch: 440\nduration: 1\nenvelope: {atack: 0.1}",
         "s.yaml:4:12: envelope.atack: unknown field (known: attack, decay, sustain, release)"},
        {"wave: sine\npitch: 440\nduration: 1\nenvelope: {sustain: 1.5}",
         "s.yaml:4:21: envelope.sustain: 1.5 is outside 0..1"},
        {"wave: sine\npitch: 440\nduration: 0.2\nenvelope: {release: 0.3}",
         "s.yaml:4:21: envelope.release: 0.3 is longer than the duration 0.2"},
        {"wave: sine\npitch: 440\nduration: 1\nenvelope: 3",
         "s.yaml:4:11: envelope: expected a map of envelope stages (attack, decay, sustain, release)"},
        {"wave: sine\npitch: 440\nduration: 1\narpeggio: {steps: [], step: 0.1}",
         "s.yaml:4:19: arpeggio.steps: expected a non-empty list of semitones"},
        {"wave: sine\npitch: 440\nduration: 1\narpeggio: {steps: [0, x], step: 0.1}",
         "s.yaml:4:23: arpeggio.steps[1]: expected a number, got \"x\""},
        {"wave: sine\npitch: 440\nduration: 1\narpeggio: {steps: [0, 4]}",
         "s.yaml:4:11: arpeggio.step: missing"},
        {"wave: sine\npitch: 440\nduration: 1\nseed: 1.5",
         "s.yaml:4:7: seed: expected a whole number, got \"1.5\""},
        {"wave: sine\npitch: 440\nduration: 1\nseed: -1", "s.yaml:4:7: seed: -1 is outside 0..4.29497e+09"},
        {"layers: []", "s.yaml:1:9: layers: expected a non-empty list of voices"},
        {"layers:\n  - 3", "s.yaml:2:5: layers[0]: expected a map of voice settings"},
        {"wave: sine\nlayers:\n  - {wave: sine, pitch: 1, duration: 1}",
         "s.yaml:1:1: wave: unknown field (known: seed, volume, layers)"},
        {"layers:\n  - {wave: sine, pitch: 1, duration: 1}\n  - {wave: noise, duration: 1, delay: -2}",
         "s.yaml:3:39: layers[1].delay: -2 is outside 0..10"},
        {"layers:\n  - {wave: sine, pitch: 1, duration: 1, vibrato: {rate: 5, deep: 1}}",
         "s.yaml:2:60: layers[0].vibrato.deep: unknown field (known: rate, depth)"},
    };
    // Failures here do not stop the loop, so one run reports every row that is wrong, each with
    // its input text.
    for (const Case& c : cases) {
        try {
            ClipSettingsReader::Parse(c.text, "s.yaml");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.text;
        }
    }
}

// Reads one voice with all its fields set and one with almost none, to check both the values and
// what is left unset. The file's volume 0.7 and the voice's 0.6 differ, so mixing up the two
// levels would show.
TEST(ClipSettingsReader, ReadsEveryField) {
    ClipSettings s = ClipSettingsReader::Parse(R"(
seed: 12
volume: 0.7
layers:
  - wave: square
    pitch: [880, 220]
    duty: 0.25
    duration: 0.5
    envelope: {attack: 0.01, decay: 0.1, sustain: 0.4, release: 0.2}
    noise: 0.3
    lowpass: [8000, 500]
    vibrato: {rate: 6, depth: 0.5}
    arpeggio: {steps: [0, 4, 7], step: 0.05}
    volume: 0.6
    delay: 0.02
  - {wave: noise, duration: 0.1}
)",
                                               "x.yaml");
    EXPECT_EQ(s.seed, 12u);
    EXPECT_FLOAT_EQ(s.volume, 0.7f);
    // An assertion that ends the test, since the lines below index both voices.
    ASSERT_EQ(s.voices.size(), 2u);
    const VoiceSettings& v = s.voices[0];
    EXPECT_EQ(v.wave, Waveform::Square);
    // A pair such as [880, 220] is read as start and end, in that order; here the pitch falls.
    EXPECT_FLOAT_EQ(v.pitch.start, 880);
    EXPECT_FLOAT_EQ(v.pitch.end, 220);
    EXPECT_FLOAT_EQ(v.duty, 0.25f);
    EXPECT_FLOAT_EQ(v.duration, 0.5f);
    EXPECT_FLOAT_EQ(v.attack, 0.01f);
    EXPECT_FLOAT_EQ(v.decay, 0.1f);
    EXPECT_FLOAT_EQ(v.sustain, 0.4f);
    EXPECT_FLOAT_EQ(v.release, 0.2f);
    EXPECT_FLOAT_EQ(v.noise, 0.3f);
    // The flag tells whether a lowpass was given at all, apart from its cutoff values; the second
    // voice has none and must leave it false.
    EXPECT_TRUE(v.lowpass);
    EXPECT_FLOAT_EQ(v.cutoff.start, 8000);
    EXPECT_FLOAT_EQ(v.cutoff.end, 500);
    EXPECT_FLOAT_EQ(v.vibratoRate, 6);
    EXPECT_FLOAT_EQ(v.vibratoDepth, 0.5f);
    EXPECT_EQ(v.arpeggio, (std::vector<float>{0, 4, 7}));
    EXPECT_FLOAT_EQ(v.arpeggioStep, 0.05f);
    EXPECT_FLOAT_EQ(v.volume, 0.6f);
    EXPECT_FLOAT_EQ(v.delay, 0.02f);
    EXPECT_EQ(s.voices[1].wave, Waveform::Noise);
    EXPECT_FLOAT_EQ(s.voices[1].pitch.start, Clip::kSampleRate);  // noise without pitch: white
    EXPECT_FALSE(s.voices[1].lowpass);
}

// The game's own sounds: all present, all valid, none louder than the headroom allows.
TEST(GameSounds, EveryClipLoadsAndStaysUnderThePeakLimit) {
    const char* data = std::getenv("SORTIE_DATA");
    // Ends the test here, because a null pointer must not be turned into the root path below.
    ASSERT_NE(data, nullptr) << "SORTIE_DATA is set by CTest";
    ClipLibrary lib({data});
    for (const char* name : {"explosion_small", "explosion_big", "explosion_1", "explosion_2", "explosion_3",
                             "item_pickup", "player_explosion", "shot", "level_up", "click"}) {
        ClipId id = lib.Find(name);
        // The id has to be valid before the result of Get is dereferenced.
        ASSERT_TRUE(id) << name;
        const Clip& c = *lib.Get(id);
        // The lower bound catches a clip that loads but is silent or nearly so.
        EXPECT_GT(c.peak, 0.05f) << name;
        EXPECT_LE(c.peak, Clip::kPeakLimit) << name;
        EXPECT_LT(c.seconds(), 3.0) << name;
    }
    // Also covers sounds in the folder that the list above does not name; a broken file throws and
    // so fails the test.
    for (const std::string& name : lib.AvailableNames()) EXPECT_TRUE(lib.Find(name)) << name;
}

}  // namespace
}  // namespace engine
