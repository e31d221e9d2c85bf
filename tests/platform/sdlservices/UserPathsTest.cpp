/*
 * Checks how the user's data and config folders are picked from XDG_DATA_HOME, XDG_CONFIG_HOME and
 * HOME. Two table tests pass the values in as plain arguments, so no variable has to be set for
 * them. The fixture tests then set the real variables, call UserPaths::Resolve and look at the
 * folders on disk. Environment variables belong to the whole process, so the fixture saves them
 * before a test and puts them back after it, with the test's folders under one scratch path.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <unistd.h>

#include "platform/sdl/Settings.h"
#include "platform/sdl/UserPaths.h"

namespace platform {
namespace {

TEST(UserPaths, DataFolderGuardsAnEmptyOrRelativeXdgDataHome) {
    struct Case {
        const char* xdg;
        const char* home;
        // No value means that neither variable gives an absolute path to build on. When useSdl is
        // true the folder stays empty, as SDL is to supply the path.
        std::optional<UserPaths::DataChoice> expected;
    };
    using C = UserPaths::DataChoice;
    const Case cases[] = {
        {nullptr, "/home/ann", C{true, ""}},     // unset: SDL uses HOME itself
        {"/srv/xdg", "/home/ann", C{true, ""}},  // absolute: SDL's path is sound
        {"/srv/xdg", nullptr, C{true, ""}},
        {"", "/home/ann", C{false, "/home/ann/.local/share/Sortie/sortie"}},         // SDL would use "/"
        {"rel/dir", "/home/ann", C{false, "/home/ann/.local/share/Sortie/sortie"}},  // SDL: working folder
        {"./x", "/home/ann/", C{false, "/home/ann/.local/share/Sortie/sortie"}},
        {"", nullptr, std::nullopt},
        {"", "", std::nullopt},
        {"", "relhome", std::nullopt},
        {nullptr, nullptr, std::nullopt},
        {nullptr, "relhome", std::nullopt},
    };
    for (const Case& c : cases) {
        auto got = UserPaths::ChooseData(c.xdg, c.home);
        std::string label =
            std::string("xdg=") + (c.xdg ? c.xdg : "(unset)") + " home=" + (c.home ? c.home : "(unset)");
        // Stops the test on a mismatch, so past the next line both optionals hold a value and may
        // be dereferenced.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << label;
        if (!got) continue;
        EXPECT_EQ(got->useSdl, c.expected->useSdl) << label;
        EXPECT_EQ(got->folder, c.expected->folder) << label;
    }
}

TEST(UserPaths, ConfigFolderGuardsLikewise) {
    struct Case {
        const char* xdg;
        const char* home;
        // The config choice has no SDL branch: the result is the finished path. An absolute xdg
        // wins even with HOME unset, and a trailing slash is not doubled.
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"/cfg", "/home/ann", "/cfg/sortie"},
        {"/cfg/", "/home/ann", "/cfg/sortie"},
        {nullptr, "/home/ann", "/home/ann/.config/sortie"},
        {"", "/home/ann", "/home/ann/.config/sortie"},
        {"cfg", "/home/ann", "/home/ann/.config/sortie"},
        {"/cfg", nullptr, "/cfg/sortie"},
        {"", nullptr, std::nullopt},
        {"cfg", "home", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UserPaths::ChooseConfig(c.xdg, c.home), c.expected)
            << (c.xdg ? c.xdg : "(unset)") << " / " << (c.home ? c.home : "(unset)");
}

// Resolve against the real SDL: the folders it gives exist and sit where the guard says.
class UserPathsResolve : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep runs side by side out of each other's folders.
        base_ = std::filesystem::temp_directory_path() /
                ("sortie_userpaths_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(base_);
        std::filesystem::create_directories(base_ / "home");
        // Saving comes before the setenv below; the other way round TearDown would restore the
        // scratch HOME.
        Save("HOME");
        Save("XDG_DATA_HOME");
        Save("XDG_CONFIG_HOME");
        setenv("HOME", (base_ / "home").c_str(), 1);
    }
    void TearDown() override {
        for (auto& [name, value] : saved_) {
            // A variable that was unset must be removed, not set to an empty string: ChooseData
            // treats the two differently.
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        std::filesystem::remove_all(base_);
    }
    void Save(const std::string& name) {
        const char* v = std::getenv(name.c_str());
        // Copies the text, because a later setenv may invalidate what getenv returned.
        saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    std::filesystem::path base_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(UserPathsResolve, EmptyXdgDataHomeFallsBackToHome) {
    setenv("XDG_DATA_HOME", "", 1);
    setenv("XDG_CONFIG_HOME", "relative", 1);
    UserPaths p = UserPaths::Resolve();
    EXPECT_EQ(p.data, (base_ / "home/.local/share/Sortie/sortie").string());
    EXPECT_EQ(p.config, (base_ / "home/.config/sortie").string());
    EXPECT_TRUE(std::filesystem::is_directory(p.data));
    EXPECT_TRUE(std::filesystem::is_directory(p.config));
}

TEST_F(UserPathsResolve, AbsoluteXdgFoldersAreUsedThroughSdl) {
    setenv("XDG_DATA_HOME", (base_ / "xdgdata").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (base_ / "xdgconfig").c_str(), 1);
    UserPaths p = UserPaths::Resolve();
    EXPECT_EQ(p.data, (base_ / "xdgdata/Sortie/sortie").string());
    EXPECT_EQ(p.config, (base_ / "xdgconfig/sortie").string());
    EXPECT_TRUE(std::filesystem::is_directory(p.data));
}

// A config folder that cannot be made (a file stands where it would go) is no reason not to
// play: the data folder is there, and the settings are the defaults.
TEST_F(UserPathsResolve, AConfigFolderThatCannotBeMadeLeavesTheDefaults) {
    unsetenv("XDG_DATA_HOME");
    setenv("XDG_CONFIG_HOME", (base_ / "blocked").c_str(), 1);
    // The temporary stream closes at the end of this statement, so the file is on disk when
    // Resolve tries to make blocked/sortie below it.
    std::ofstream(base_ / "blocked") << "a file, not a folder";
    UserPaths p = UserPaths::Resolve();
    EXPECT_TRUE(std::filesystem::is_directory(p.data));
    EXPECT_EQ(p.config, "");
    EXPECT_NE(p.configProblem.find("cannot create the config folder " + (base_ / "blocked/sortie").string()),
              std::string::npos)
        << p.configProblem;
    // This Settings has been given no folder, so Save must return false and give the reason
    // through error.
    Settings none;
    none.SetVolume(0.5f);
    std::string error;
    EXPECT_FALSE(none.Save(&error));
    EXPECT_EQ(error, "cannot save the settings: there is no config folder to keep them in");
}

}  // namespace
}  // namespace platform
