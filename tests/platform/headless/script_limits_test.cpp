// Input scripts and replays are outside input: every bad value is refused with an error that names
// the file and the field (or the line and column, for text that is not JSON), before any
// conversion could go out of range.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/headless/InputScript.h"
#include "platform/headless/Replay.h"

namespace {

// Writes the text to a file under TMPDIR, or under /tmp when that is unset or empty, and returns
// its path. The process id keeps test runs going on at the same time apart. Within one process the
// same name gives the same path, so a later call overwrites the file, and the caller removes it.
std::string TempFile(const std::string& name, const std::string& text) {
    const char* base = std::getenv("TMPDIR");
    const std::string path =
        std::string(base && *base ? base : "/tmp") + "/sortie-" + std::to_string(getpid()) + "-" + name;
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // loader that opens the path next finds the whole text.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Turns a load into a string to compare: the error's message, or "" when the file loaded. Only
// std::runtime_error is caught; an exception of another kind leaves the function and fails the
// test, so the kind of error is checked too.
std::string LoadError(bool replay, const std::string& path) {
    try {
        if (replay)
            platform::Replay::Load(path);
        else
            platform::InputScript::Load(path);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

// A replay that loads, with one field replaced by `field` and `value`.
std::string ReplayWith(const std::string& field, const std::string& value) {
    // The values are raw JSON text, which is why the scene carries its own quotes. A case can
    // therefore put a value of the wrong type, such as 3 for the scene, in place of a good one. A
    // field name that is not in this list would leave the replay unchanged.
    std::string fields[][2] = {{"format", "1"},
                               {"seed", "7"},
                               {"dt", "0.016666668"},
                               {"scene", "\"game\""},
                               {"screen", "[1280, 720]"},
                               {"frames", "60"},
                               {"store", "[[\"decoration\", 0, 30], [\"f86spd\", 1, 0.07]]"},
                               {"events", "[{\"frame\": 3, \"type\": \"down\", \"x\": 1, \"y\": 2}]"},
                               {"hashes", "[[30, \"12345\"]]"}};
    std::string text = "{";
    for (auto& [k, v] : fields) {
        // The text starts as "{", one character long, so the first field gets no comma before it
        // and each later one does.
        if (text.size() > 1) text += ",\n";
        text += "\"" + k + "\": " + (k == field ? value : v);
    }
    return text + "}\n";
}

TEST(ScriptLimits, BadInputScriptsAreRefusedNamingFileAndField) {
    struct Case {
        const char* text;
        const char* expected;  // follows the file name
    };
    // Two layers refuse numbers here. 1e300 fits a double, so it parses and the field's range
    // check names events[0].x; 1e999 does not fit, so the parser itself stops and gives a
    // position. Positions count from 1: in the second line "  {"frame": 2,, }" the extra comma is
    // the 15th character, hence :2:15.
    const Case cases[] = {
        {R"({"events": [{"frame": 1e18, "type": "down", "x": 1, "y": 1}]})",
         ": events[0].frame: expected a whole number from 0 to 10000000, got 1e+18"},
        {R"({"events": [{"frame": 1000000000000000000, "type": "down", "x": 1, "y": 1}]})",
         ": events[0].frame: expected a whole number from 0 to 10000000, got 1000000000000000000"},
        {R"({"events": [{"frame": -1, "type": "down", "x": 1, "y": 1}]})", ": events[0].frame: expected"},
        {R"({"events": [{"frame": 2.5, "type": "down", "x": 1, "y": 1}]})", ": events[0].frame: expected"},
        {R"({"events": [{"frame": 2, "type": "down", "x": 1e300, "y": 1}]})",
         ": events[0].x: expected a number from"},
        {R"({"events": [{"frame": 2, "type": "move", "x": 1, "y": -1e300}]})",
         ": events[0].y: expected a number"},
        {R"({"events": [{"frame": 2, "type": "up", "x": "1", "y": 1}]})", ": events[0].x: expected a number"},
        {R"({"events": [{"frame": 2, "type": "key", "key": "D", "held": 1}]})",
         ": events[0].held: expected true"},
        {R"({"events": [{"frame": 2, "type": "tap"}]})", ": events[0].type: unknown event type \"tap\""},
        {"{\"events\": [\n  {\"frame\": 2,, }\n]}", ":2:15: not valid JSON: syntax error"},
        {"", ":1:1: not valid JSON"},
        {"{\"events\": [\n {\"frame\": 1e999}]}", ":2:12: not valid JSON: number overflow parsing '1e999'"},
        {R"([1, 2])", ": expected {\"events\": [...]}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = TempFile("script.json", c.text);
        const std::string error = LoadError(false, path);
        // rfind with position 0 can match only at the start, so 0 means that the message begins
        // with the path. An empty message, from a file that loaded after all, gives npos and fails
        // here as well.
        EXPECT_EQ(error.rfind(path, 0), 0u) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // The checks above are EXPECT, which lets the loop go on after a failure, so the file is
        // still removed and the remaining cases still run.
        std::remove(path.c_str());
    }
}

TEST(ScriptLimits, BadReplaysAreRefusedNamingFileAndField) {
    struct Case {
        const char* field;
        const char* value;
        const char* expected;
    };
    // In a store entry the second element decides how the third is checked: with 0 it must be a
    // whole number from -2147483648 up, with 1 a number, and 2 is refused as a kind. A hash is a
    // decimal number in quotes: "12x" has a stray letter, and the 23-digit one is larger than 64
    // bits can hold.
    const Case cases[] = {
        {"frames", "1e18", ": replay.frames: expected a whole number from 0 to 10000000"},
        {"dt", "1e300", ": replay.dt: expected a number"},
        {"dt", "0", ": dt: expected seconds per frame above 0"},
        {"screen", "[1e300, 720]", ": screen.width: expected a whole number from 1 to 16384"},
        {"screen", "[1280]", ": screen: expected [width, height]"},
        {"seed", "-3", ": seed: expected a whole number"},
        {"format", "2", ": format: 2 is not supported"},
        {"scene", "3", ": scene: expected a scene name"},
        {"store", "[[\"k\", 0, 1e300]]", ": store[0].value: expected a whole number from -2147483648"},
        {"store", "[[\"k\", 1, 1e300]]", ": store[0].value: expected a number"},
        {"store", "[[\"k\", 2, 1]]", ": store[0].kind: expected a whole number from 0 to 1"},
        {"store", "[[\"k\", 0]]", ": store[0]: expected [key"},
        {"events", "[{\"frame\": 1e18, \"type\": \"up\", \"x\": 0, \"y\": 0}]",
         ": events[0].frame: expected"},
        {"hashes", "[[30, \"12x\"]]", ": hashes[0]: expected the hash as a decimal number"},
        {"hashes", "[[30, \"99999999999999999999999\"]]", ": hashes[0]: expected the hash"},
        {"hashes", "[[1e18, \"1\"]]", ": hashes[0].frame: expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value);
        const std::string path = TempFile("replay.json", ReplayWith(c.field, c.value));
        const std::string error = LoadError(true, path);
        EXPECT_EQ(error.rfind(path, 0), 0u) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        std::remove(path.c_str());
    }
    // The unchanged replay loads, a NaN float in its store (written as null) included.
    const std::string path = TempFile("replay.json", ReplayWith("store", "[[\"nan\", 1, null]]"));
    EXPECT_EQ(LoadError(true, path), "");
    const platform::Replay r = platform::Replay::Load(path);
    EXPECT_EQ(r.frames, 60u);
    // ASSERT, because the next line reads store[0], which must exist.
    ASSERT_EQ(r.store.size(), 1u);
    EXPECT_TRUE(std::isnan(r.store[0].second.second));
    std::remove(path.c_str());
}

}  // namespace
