// The layer table file: the shipped one, and every way a hand-edited one can be wrong.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/LoadContext.h"  // DataError
#include "engine/physics/ContactWorld.h"
#include "engine/physics/PhysicsConfig.h"

namespace engine {
namespace {

// Without SORTIE_DATA the path is relative, so the shipped-file test then depends on the working
// directory holding a `data` folder.
std::string DataDir() {
    const char* d = std::getenv("SORTIE_DATA");
    return d ? d : "data";
}

TEST(PhysicsConfig, ShippedFileHasTheGameLayersAndMeetings) {
    PhysicsConfig c = PhysicsConfig::LoadFile(DataDir() + "/physics.yaml");
    for (const char* name :
         {"default", "player", "enemy", "playerShot", "enemyShot", "item", "zone", "cloud", "ui", "blast"})
        EXPECT_GE(c.LayerIndex(name), 0) << name;
    // Looks layers up by name, so the checks hold whatever order the file lists them in.
    auto meet = [&](const char* a, const char* b) { return c.Meet(c.LayerIndex(a), c.LayerIndex(b)); };
    EXPECT_TRUE(meet("playerShot", "enemy"));
    // The same pair the other way round: a meeting has no direction, however it is written in the
    // file.
    EXPECT_TRUE(meet("enemy", "playerShot"));
    EXPECT_TRUE(meet("enemyShot", "player"));
    EXPECT_TRUE(meet("zone", "cloud"));
    EXPECT_TRUE(meet("blast", "enemyShot"));
    EXPECT_FALSE(meet("enemyShot", "enemyShot"));
    EXPECT_FALSE(meet("playerShot", "playerShot"));
    EXPECT_FALSE(meet("enemyShot", "enemy"));
    EXPECT_FALSE(meet("zone", "enemy"));  // clean-up zones leave everything but clouds alone
    // Runs over the layers the file really has, so a newly added layer is covered too, as is `ui`
    // against itself.
    for (int l = 0; l < c.LayerCount(); ++l) EXPECT_FALSE(meet("ui", c.LayerName(l).c_str()));
    // A written size must be above 0, so 0 can only mean that the file fixes no cell size.
    EXPECT_EQ(c.cellSize(), 0.0f);
}

TEST(PhysicsConfig, AppliedTableDecidesWhichCollidersMeet) {
    // Indices follow the order of the list: a is 0, b is 1 and c is 2. Only a and b meet.
    PhysicsConfig c = PhysicsConfig::Parse("layers: [a, b, c]\nmeets: [[a, b]]\ncellSize: 0.75\n", "t.yaml");
    ContactWorld w;
    c.ApplyTo(w);
    EXPECT_TRUE(w.LayersMeet(0, 1));
    EXPECT_FALSE(w.LayersMeet(0, 0));
    EXPECT_FALSE(w.LayersMeet(1, 2));
    EXPECT_FALSE(w.LayersMeet(5, 30));  // layers the file does not name meet nothing
    // The three colliders differ in nothing but their layer, so the table alone decides which of
    // them pair up.
    ColliderDesc d;
    d.layer = 0;
    w.Add(d);
    d.layer = 2;
    w.Add(d);
    w.Step();
    // Layers 0 and 2 are present, and a with c is not a listed meeting.
    EXPECT_TRUE(w.Staying().empty());
    d.layer = 1;
    w.Add(d);
    w.Step();
    // The new collider on layer 1 pairs with layer 0 but not with layer 2, which leaves exactly
    // one contact.
    EXPECT_EQ(w.Staying().size(), 1u);
    EXPECT_FLOAT_EQ(w.stats().cellSize, 0.75f);
}

struct BadFile {
    const char* text;
    const char* message;  // the whole expected error after the file name
};

TEST(PhysicsConfig, BrokenFilesNameTheSpot) {
    // Positions count lines and columns from 1 and point at the offending value, not at its key.
    // In `layers: [a, b, a]` the bracket is column 9 and the second `a` is column 16. A missing
    // key has no spot of its own, so the start of the map is given.
    const BadFile cases[] = {
        {"layers: [a, b\n", "2:1: end of sequence flow not found"},
        {"- a\n- b\n", "1:1: expected a map with `layers` and `meets`"},
        {"meets: []\n", "1:1: missing `layers`"},
        {"layers: a\n", "1:9: `layers` must be a list of one to 32 layer names"},
        {"layers: []\n", "1:9: `layers` must be a list of one to 32 layer names"},
        {"layers: [a, b, a]\n", "1:16: layer `a` is listed twice"},
        {"layers: [a, [b]]\n", "1:13: a layer must be a plain name"},
        {"layers: [a, b]\nmeets:\n  - [a, c]\n", "3:9: unknown layer `c`"},
        {"layers: [a, b]\nmeets:\n  - [a]\n", "3:5: a meeting must be a pair [layer, layer]"},
        {"layers: [a, b]\nmeets: a\n", "2:8: `meets` must be a list of [layer, layer] pairs"},
        {"layers: [a]\ncellSize: big\n",
         "2:11: `cellSize` must be `auto` or a size in world units, not `big`"},
        {"layers: [a]\ncellSize: -1\n", "2:11: `cellSize` must be above 0"},
        {"layers: [a]\nlayer: [b]\n", "2:1: unknown key `layer` (expected layers, meets, cellSize)"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            // The text comes from memory; the path is passed only to appear in front of the
            // message.
            PhysicsConfig::Parse(c.text, "data/physics.yaml");
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("data/physics.yaml:") + c.message);
        }
    }
}

TEST(PhysicsConfig, TooManyLayersPointsAtTheFirstExtraOne) {
    std::string text = "layers:\n";
    for (int i = 0; i < 33; ++i) text += "  - l" + std::to_string(i) + "\n";
    try {
        PhysicsConfig::Parse(text, "p.yaml");
        ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
        EXPECT_EQ(std::string(e.what()), "p.yaml:34:5: more than 32 layers");
    }
}

TEST(PhysicsConfig, MissingFileIsAnError) {
    // A file that cannot be opened gives the same exception type as one that cannot be parsed, so
    // one handler covers both.
    EXPECT_THROW(PhysicsConfig::LoadFile("/nonexistent/physics.yaml"), DataError);
}

}  // namespace
}  // namespace engine
