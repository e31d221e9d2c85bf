/*
 * Checks reading, changing and saving the player's settings. Load and Parse turn YAML text into
 * values plus a list of problems, with a bad value replaced by its default; the setters change
 * values and mark the settings as changed, and Save writes only then. The fixture works on a real
 * file in a temporary directory, while the remaining tests parse text directly and use "s.yaml"
 * merely as the name in messages.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "engine/ui/Strings.h"
#include "platform/sdl/Settings.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Reads the raw bytes, so that the comparison with the broken file would notice even a changed
// line ending.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class SettingsFile : public ::testing::Test {
  protected:
    // The process id and the test's name give each test a directory of its own, and leftovers are
    // cleared first. The config directory is deliberately not created here, so Save has to create
    // it when it first writes.
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("sortie_settings_" + std::to_string(getpid()) + "_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        path_ = (dir_ / "config/settings.yaml").string();
    }
    void TearDown() override { fs::remove_all(dir_); }
    void Write(const std::string& text) {
        fs::create_directories(fs::path(path_).parent_path());
        std::ofstream(path_, std::ios::binary) << text;
    }
    fs::path dir_;
    std::string path_;
};

TEST_F(SettingsFile, MissingFileGivesDefaultsAndIsNotCreatedWithoutAChange) {
    Settings s = Settings::Load(path_);
    EXPECT_EQ(s.values(), Settings::Values{});
    EXPECT_TRUE(s.problems().empty());
    // Saving with nothing changed counts as success but writes nothing.
    EXPECT_TRUE(s.Save());
    EXPECT_FALSE(fs::exists(path_));
}

// The values are ones that are easily damaged on the way through YAML: a path with quotes and a
// colon, "#", which can start a comment, a negative window position, and 1/120, which has no exact
// decimal form.
TEST_F(SettingsFile, ChangedSettingsRoundTripExactly) {
    Settings s = Settings::Load(path_);
    s.SetVolume(0.35f);
    s.SetMuted(true);
    s.SetFullscreen(true);
    s.SetFontPath("/fonts/My \"odd\" font: 1.ttf");
    s.SetVsync(false);
    s.SetDt(1.0f / 120.0f);
    s.SetScreenShake(false);
    s.SetWindow(-40, 300, 1688, 780);
    s.SetKeys("Keypad 4", "Keypad 6", "#");
    s.SetLanguage("ko");
    EXPECT_TRUE(s.changed());
    std::string error;
    ASSERT_TRUE(s.Save(&error)) << error;
    EXPECT_FALSE(s.changed());
    // No file with the added .tmp ending may stay behind after a successful save.
    EXPECT_FALSE(fs::exists(path_ + ".tmp"));

    Settings back = Settings::Load(path_);
    // The streamed text is evaluated only when the check fails, that is when there is at least one
    // problem, so front() is not called on an empty list.
    EXPECT_TRUE(back.problems().empty()) << back.problems().front();
    EXPECT_EQ(back.values(), s.values());
    // Compared exactly, not nearly: the written text must have enough digits to give back the same
    // float.
    EXPECT_EQ(back.values().dt, 1.0f / 120.0f);
}

TEST_F(SettingsFile, ABrokenFileIsKeptUntilThePlayerChangesASetting) {
    const std::string broken = "volume: loud\nmuted: true\n";
    Write(broken);
    Settings s = Settings::Load(path_);
    ASSERT_EQ(s.problems().size(), 1u);
    EXPECT_EQ(s.problems()[0], path_ + ":1:9: volume: expected a number, got \"loud\"");
    EXPECT_EQ(s.values().volume, 1.0f);  // the default
    EXPECT_TRUE(s.values().muted);       // the good value is kept

    // A problem found while loading is not a change, so this Save succeeds and leaves the player's
    // text alone.
    EXPECT_TRUE(s.Save());
    s.SetVolume(1.0f);  // the value it already has: no change
    s.SetMuted(true);
    EXPECT_TRUE(s.Save());
    EXPECT_EQ(ReadAll(path_), broken);

    // A real change writes the file anew: the bad volume is replaced, and muted, which was read
    // correctly, is carried over.
    s.SetVolume(0.5f);
    ASSERT_TRUE(s.Save());
    Settings back = Settings::Load(path_);
    EXPECT_TRUE(back.problems().empty());
    EXPECT_EQ(back.values().volume, 0.5f);
    EXPECT_TRUE(back.values().muted);
}

TEST(Settings, ProblemsNameFileLineColumnAndField) {
    struct Case {
        const char* text;
        std::vector<std::string> problems;
    };
    // Line and column count from 1 and point at the value, as in 1:9 for "volume: 2", but at the
    // key when the setting is unknown. Key names are compared after being brought to SDL's
    // spelling, so e and E clash; that concerns several settings at once, so its message has no
    // line. The bytes ff and fe never occur in UTF-8, and ed a0 80 would encode a surrogate, which
    // UTF-8 forbids.
    const Case cases[] = {
        {"", {}},
        {"# only a comment\n", {}},
        {"volume: [1", {"s.yaml:1:1: bad YAML: end of sequence flow not found; using the default settings"}},
        {"- volume\n", {"s.yaml:1:1: expected a map of settings; using the default settings"}},
        {"volume: 2", {"s.yaml:1:9: volume: 2 is outside 0..1"}},
        {"volume: .nan", {"s.yaml:1:9: volume: expected a number, got \".nan\""}},
        {"muted: yes please", {"s.yaml:1:8: muted: expected true or false, got \"yes please\""}},
        {"fullscreen: {a: 1}", {"s.yaml:1:13: fullscreen: expected true or false"}},
        {"fontPath: [a, b]", {"s.yaml:1:11: fontPath: expected a text"}},
        // Saving writes the path back: text that would not read back again is refused.
        {"fontPath: \"a\\x01b\"", {"s.yaml:1:11: fontPath: expected printable UTF-8 text"}},
        {"fontPath: \"\xff\xfe.ttf\"", {"s.yaml:1:11: fontPath: expected printable UTF-8 text"}},
        {"fontPath: \"\xed\xa0\x80\"", {"s.yaml:1:11: fontPath: expected printable UTF-8 text"}},
        {"fontPath: /usr/share/fonts/나눔고딕.ttf", {}},
        {"dt: 0", {"s.yaml:1:5: dt: 0 is outside 0.001..0.1"}},
        {"windowWidth: 1.5", {"s.yaml:1:14: windowWidth: expected a whole number, got \"1.5\""}},
        {"windowX: -99999", {"s.yaml:1:10: windowX: -99999 is outside -32768..32768"}},
        {"language: fr",
         {"s.yaml:1:11: language: expected ko, en or \"\" (the system's language), got \"fr\""}},
        {"keyFly: Nope", {"s.yaml:1:9: keyFly: expected a key name such as Q or Keypad 4, got \"Nope\""}},
        {"keyTurnLeft: D", {"s.yaml:1:14: keyTurnLeft: D has a fixed meaning in the game and cannot steer"}},
        {"keyTurnLeft: e\nkeyTurnRight: E",
         {"s.yaml: keyTurnLeft, keyTurnRight and keyFly must be three different keys (E, E, W); using Q, E "
          "and W"}},
        {"volum: 0.5\nvsync: 3",
         {"s.yaml:1:1: volum: unknown setting (known: volume, muted, fullscreen, fontPath, vsync, dt, "
          "screenShake, "
          "language, keyTurnLeft, keyTurnRight, keyFly, windowX, windowY, windowWidth, windowHeight)",
          "s.yaml:2:8: vsync: expected true or false, got \"3\""}},
    };
    for (const Case& c : cases) {
        Settings s = Settings::Parse(c.text, "s.yaml");
        EXPECT_EQ(s.problems(), c.problems) << c.text;
        EXPECT_FALSE(s.changed()) << c.text;
        // The player's notice names where each is: FILE:LINE (or the FILE), as the message does.
        ASSERT_EQ(s.problemPlaces().size(), s.problems().size()) << c.text;
        for (size_t n = 0; n < s.problems().size(); ++n) {
            const std::string& place = s.problemPlaces()[n];
            // Cuts off the 7 characters of "s.yaml:", so "s.yaml:2" leaves "2", which must be all
            // digits. A place that is just the file leaves "" and is accepted by the first half of
            // the check below.
            const std::string line = place.starts_with("s.yaml:") ? place.substr(7) : "";
            EXPECT_TRUE(place == "s.yaml" ||
                        (!line.empty() && std::all_of(line.begin(), line.end(), ::isdigit)))
                << place;
            EXPECT_TRUE(s.problems()[n].starts_with(place + ":")) << s.problems()[n] << " at " << place;
        }
    }
    EXPECT_TRUE(Settings::Parse("volume: 0.5", "s.yaml").ProblemsNotice().empty());
    const engine::NoticeText one = Settings::Parse("muted: true\nvolume: 2", "s.yaml").ProblemsNotice();
    EXPECT_EQ(one.key, "notice.settingsProblem");
    EXPECT_EQ(one.values, (engine::Strings::Values{{"where", "s.yaml:2"}}));
    // With several problems the notice names the place of the first and counts the others: three
    // problems give "more" as 2.
    const engine::NoticeText three = Settings::Parse("dt: 0\nvolume: 2\nvsync: 3", "s.yaml").ProblemsNotice();
    EXPECT_EQ(three.key, "notice.settingsProblems");
    EXPECT_EQ(three.values, (engine::Strings::Values{{"where", "s.yaml:1"}, {"more", "2"}}));
    // One bad value does not spoil its neighbours: fullscreen falls back to false while the
    // settings before and after it are read. A key with nothing after it gives an empty font path.
    Settings partial =
        Settings::Parse("volume: 0.25\nfullscreen: maybe\nfontPath:\nvsync: false\ndt: 0.008", "s.yaml");
    EXPECT_EQ(partial.values().volume, 0.25f);
    EXPECT_FALSE(partial.values().fullscreen);
    EXPECT_EQ(partial.values().fontPath, "");
    EXPECT_FALSE(partial.values().vsync);
    EXPECT_EQ(partial.values().dt, 0.008f);
    // Key names are accepted in any case and stored in SDL's spelling; the key not mentioned keeps
    // its default, E.
    Settings keys = Settings::Parse("keyTurnLeft: a\nkeyFly: keypad 8", "s.yaml");
    EXPECT_TRUE(keys.problems().empty());
    EXPECT_EQ(keys.values().keyTurnLeft, "A");  // as SDL spells it
    EXPECT_EQ(keys.values().keyTurnRight, "E");
    EXPECT_EQ(keys.values().keyFly, "Keypad 8");
}

// Setters and files treat bad ranges differently: SetVolume(3) is clamped to 1, whereas "volume:
// 2" in a file is reported as a problem and the default is used.
TEST(Settings, SettersClampIntoRange) {
    Settings s = Settings::Parse("", "s.yaml");
    s.SetVolume(3);
    EXPECT_EQ(s.values().volume, 1.0f);
    EXPECT_FALSE(s.changed());  // clamped to what it was
    s.SetVolume(-1);
    EXPECT_EQ(s.values().volume, 0.0f);
    // 5 is above the range and 0 below it, so the two calls end on its two limits.
    s.SetDt(5);
    EXPECT_EQ(s.values().dt, Settings::kMaxDt);
    s.SetDt(0);
    EXPECT_EQ(s.values().dt, Settings::kMinDt);
    EXPECT_TRUE(s.changed());
}

}  // namespace
}  // namespace platform
