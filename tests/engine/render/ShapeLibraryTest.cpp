/*
 * Checks how art names become shapes, using small YAML files written to a temporary folder. A name
 * maps to `art/<name>.yaml` under each data root in turn, and the first file found is parsed and
 * kept under an id. Later lookups by name or id use the kept shape and not the disk. The tests
 * also cover the error texts, the names that are refused and, when a data folder is given, the
 * shipped art.
 */
#include "engine/render/ShapeLibrary.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/LoadContext.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// `fill` is pasted in as YAML text, so it must be a complete colour list such as `[1, 0, 0, 1]`.
std::string Triangle(const char* fill) {
    return std::string("polygons:\n  - points: [[0, 0], [1, 0], [0, 1]]\n    fill: ") + fill + "\n";
}

// Two data roots in a fresh temporary folder: `mod` (searched first) and `base`.
class ShapeLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name makes the folder its own, so tests of this fixture can run at the same
        // time.
        dir_ =
            fs::temp_directory_path() /
            ("sortie-shapes-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an earlier run may have left if it stopped before TearDown.
        fs::remove_all(dir_);
        // Only paths so far. Write creates the folders, so a root that is never written to does
        // not exist on disk.
        mod_ = dir_ / "mod";
        base_ = dir_ / "base";
    }
    void TearDown() override { fs::remove_all(dir_); }

    void Write(const fs::path& root, const std::string& name, const std::string& text) {
        fs::path file = root / "art" / (name + ".yaml");
        // A name may hold slashes, as in `jets/f86`, so the folder between `art` and the file has
        // to be made too.
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // The id must belong to a loaded shape, as the result of Get is used without a null check.
    static Color FirstColor(const ShapeLibrary& lib, ShapeId id) {
        return lib.Get(id)->vertices().at(0).color;
    }
    static std::string ErrorOf(ShapeLibrary& lib, std::string_view name) {
        try {
            lib.Load(name);
        } catch (const DataError& e) {
            return e.what();
        }
        // A load that wrongly succeeds then shows up as readable text in the failed comparison.
        return "no error";
    }

    fs::path dir_, mod_, base_;
};

TEST_F(ShapeLibraryTest, FirstRootWithTheFileWins) {
    Write(base_, "jets/f86", Triangle("[0, 0, 1, 1]"));
    Write(base_, "shots/bullet", Triangle("[0, 1, 0, 1]"));
    Write(mod_, "jets/f86", Triangle("[1, 0, 0, 1]"));
    ShapeLibrary lib({mod_, base_});
    // Red is the version in `mod`; blue would mean that `base` had won.
    EXPECT_EQ(FirstColor(lib, lib.Load("jets/f86")), (Color{1, 0, 0, 1}));
    EXPECT_EQ(FirstColor(lib, lib.Load("shots/bullet")), (Color{0, 1, 0, 1}));
    EXPECT_EQ(lib.Locate("shots/bullet"), base_ / "art" / "shots/bullet.yaml");
    // `jets/f86` exists in both roots but is listed once, and the names come out sorted.
    EXPECT_EQ(lib.ListNames(), (std::vector<std::string>{"jets/f86", "shots/bullet"}));
}

TEST_F(ShapeLibraryTest, LoadsOnceAndHandsOutTheSameId) {
    Write(base_, "fx/cloud", Triangle("[1, 1, 1, 1]"));
    ShapeLibrary lib({base_});
    // Find reports only what is already loaded; the file being on disk is not enough.
    EXPECT_FALSE(lib.Find("fx/cloud"));
    ShapeId id = lib.Load("fx/cloud");
    ASSERT_TRUE(id);
    // Ruins the file on purpose. If the second Load read it again, it would throw instead of
    // returning the same id.
    Write(base_, "fx/cloud", "this is no longer art");
    EXPECT_EQ(lib.Load("fx/cloud"), id);
    EXPECT_EQ(lib.Find("fx/cloud"), id);
    EXPECT_EQ(lib.Name(id), "fx/cloud");
    EXPECT_EQ(lib.size(), 1u);
    EXPECT_EQ(lib.Get(ShapeId{}), nullptr);
    // Only one shape is loaded, so 7 is out of range and gives null, as the empty id does.
    EXPECT_EQ(lib.Get(ShapeId{7}), nullptr);
}

TEST_F(ShapeLibraryTest, AddingUnderAKnownNameKeepsItsId) {
    Write(base_, "items/medal", Triangle("[1, 1, 0, 1]"));
    ShapeLibrary lib({base_});
    ShapeId id = lib.Load("items/medal");
    VectorShape replacement;
    const Vec2 ring[] = {{0, 0}, {2, 0}, {2, 2}};
    ASSERT_TRUE(replacement.AddFill(ring, {0, 0, 0, 1}));
    // The id stays while the shape behind it changes, so code that holds the id draws the new art
    // without another lookup.
    EXPECT_EQ(lib.Add("items/medal", std::move(replacement)), id);
    EXPECT_EQ(FirstColor(lib, id), (Color{0, 0, 0, 1}));
}

TEST_F(ShapeLibraryTest, ErrorsNameTheFileOrWhereItWasLookedFor) {
    Write(base_, "enemies/broken", "polygons:\n  - points: [[0, 0], [1, 0]]\n    fill: [1, 1, 1, 1]\n");
    ShapeLibrary lib({mod_, base_});
    EXPECT_EQ(ErrorOf(lib, "enemies/broken"),
              (base_ / "art/enemies/broken.yaml").generic_string() +
                  ":2:13: polygons[0].points: a polygon needs at least 3 points");
    // Lists each path that was tried, in search order, including the one under `mod`, whose folder
    // does not exist yet.
    EXPECT_EQ(ErrorOf(lib, "enemies/chasr"), "no art \"enemies/chasr\" (looked for " +
                                                 (mod_ / "art/enemies/chasr.yaml").generic_string() + ", " +
                                                 (base_ / "art/enemies/chasr.yaml").generic_string() + ")");
    EXPECT_FALSE(lib.Find("enemies/broken"));  // a failed load leaves nothing behind

    // For callers that report a missing name themselves: no error for a miss, the same for a bad file.
    EXPECT_FALSE(lib.LoadIfPresent("enemies/chasr"));
    // An invalid name also counts as a plain miss here, whereas Load reports it as an error.
    EXPECT_FALSE(lib.LoadIfPresent("../enemies/broken"));
    EXPECT_THROW(lib.LoadIfPresent("enemies/broken"), DataError);
    // Written after the library was created, and still found: the roots are searched at the time
    // of the load.
    Write(mod_, "enemies/chaser", Triangle("[1, 0, 0, 1]"));
    ShapeId chaser = lib.LoadIfPresent("enemies/chaser");
    EXPECT_TRUE(chaser);
    EXPECT_EQ(lib.Load("enemies/chaser"), chaser);
}

TEST_F(ShapeLibraryTest, NamesMustStayInsideTheArtFolder) {
    Write(base_, "ok", Triangle("[1, 1, 1, 1]"));
    ShapeLibrary lib({base_ / "art" / "sub"});
    // An empty name, a step up, an absolute path, an empty part, a dot part, a trailing slash and
    // a backslash path with a drive letter.
    for (const char* name : {"", "../ok", "/ok", "a//b", "a/./b", "a/", "c:\\ok"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ShapeLibrary::IsValidName(name));
        // Locate returns nothing for a bad name, while Load goes on to throw with the name quoted
        // as given.
        EXPECT_FALSE(lib.Locate(name));
        std::string expected = "\"";
        expected.append(name).append("\" is not an art name (a relative path like \"jets/f86\")");
        EXPECT_EQ(ErrorOf(lib, name), expected);
    }
    EXPECT_TRUE(ShapeLibrary::IsValidName("ui/medal_icon"));
}

// The art that ships with the game loads, and each piece draws something.
TEST(ShippedArtTest, EveryFileLoads) {
    const char* data = std::getenv("SORTIE_DATA");
    // Skips where no data folder is given, so the other tests can run without the game's art.
    if (!data) GTEST_SKIP() << "SORTIE_DATA is not set";
    ShapeLibrary lib({fs::path(data)});
    std::vector<std::string> names = lib.ListNames();
    // Without this list, an empty or wrong folder would pass, because the loop below would have
    // nothing to check.
    for (const char* expected : {"jets/f86", "enemies/chaser", "shots/bullet", "items/medal", "fx/explosion",
                                 "fx/cloud", "ui/medal_icon", "ui/panel"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // Declared outside the macro, whose statement runs in a block of its own, so that the id
        // can be used afterwards.
        ShapeId id;
        ASSERT_NO_THROW(id = lib.Load(name));
        EXPECT_FALSE(lib.Get(id)->empty());
    }
}

}  // namespace
}  // namespace engine
