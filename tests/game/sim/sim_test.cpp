// The headless runner end to end: the same seed and input give the same trace, a recorded run
// replays with the same state, and a replay that no longer matches is caught.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// Runs the built program as a separate process and judges it by its exit code and the files it
// writes. Sortie builds a shell command from the program and data paths in the environment, the
// tests send output files to a Temp folder, and Slurp reads them back for comparison. The cases
// cover repeatable traces, replay checking, argument errors and the summary file.
std::string Bin() {
    return std::getenv("SORTIE_BIN");
}
std::string Data() {
    return std::getenv("SORTIE_DATA");
}

// The folder lives as long as the object, so it is removed even when a failed ASSERT leaves the
// test early.
struct Temp {
    fs::path dir = fs::temp_directory_path() / ("sortie-sim-" + std::to_string(::getpid()));
    Temp() { fs::create_directories(dir); }
    ~Temp() { fs::remove_all(dir); }
    std::string operator/(const std::string& name) const { return (dir / name).string(); }
};

// std::system returns a wait status, not the exit code, so it has to be unpacked; -1 marks a run
// that did not exit normally.
int Sortie(const std::string& args) {
    std::string cmd = "SORTIE_DATA=" + Data() + " " + Bin() + " " + args + " > /dev/null 2>&1";
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::string Slurp(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The seed is left out so that each test adds its own.
const char* kBattle = "sim --scene game --frames 900 --pilot bot --store-int PlayerSelect=0";

TEST(Sim, SameSeedAndInputGiveTheSameTrace) {
    Temp t;
    ASSERT_EQ(Sortie(std::string(kBattle) + " --seed 5 --trace " + (t / "a.jsonl")), 0);
    ASSERT_EQ(Sortie(std::string(kBattle) + " --seed 5 --trace " + (t / "b.jsonl")), 0);
    ASSERT_EQ(Sortie(std::string(kBattle) + " --seed 6 --trace " + (t / "c.jsonl")), 0);
    std::string a = Slurp(t / "a.jsonl");
    // Slurp gives an empty string for a missing file, so without this check two absent traces
    // would count as equal.
    EXPECT_GT(a.size(), 1000u);
    EXPECT_NE(a.find("\"kind\":\"spawn\""), std::string::npos);
    EXPECT_NE(a.find("\"kind\":\"sound\""), std::string::npos);
    EXPECT_NE(a.find("\"kind\":\"store_write\""), std::string::npos);
    EXPECT_EQ(a, Slurp(t / "b.jsonl"));
    EXPECT_NE(a, Slurp(t / "c.jsonl"));
}

TEST(Sim, RecordedRunReplaysAndATamperedOneFails) {
    Temp t;
    ASSERT_EQ(Sortie(std::string(kBattle) + " --seed 9 --record " + (t / "run.json")), 0);
    EXPECT_EQ(Sortie("sim --replay " + (t / "run.json") + " --verify"), 0);
    // Change one recorded input: the state parts ways and the check names it.
    std::string r = Slurp(t / "run.json");
    // The pattern is five characters long, so the 1 goes right before the digits: 640 would become
    // 1640.
    size_t at = r.find("\"x\": ");
    ASSERT_NE(at, std::string::npos);
    r.insert(at + 5, "1");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // next run reads it.
    std::ofstream(t / "bad.json") << r;
    EXPECT_EQ(Sortie("sim --replay " + (t / "bad.json") + " --verify"), 1);
}

// Exit code 2 means the arguments were refused; 1 means they were understood but the run failed,
// as with an unknown scene.
TEST(Sim, BadCommandLineValuesAreNamed) {
    EXPECT_EQ(Sortie("sim --frames -3"), 2);
    EXPECT_EQ(Sortie("sim --dt fast"), 2);
    EXPECT_EQ(Sortie("sim --bogus"), 2);
    EXPECT_EQ(Sortie("sim --scene nowhere --frames 1"), 1);
}

TEST(Sim, TheSummaryIsJsonWhateverTheSceneIsCalledAndAnUntilSceneStopsOneFrameIn) {
    Temp t;
    const std::string scene = "quo\"te \\ tab\t";  // a scene name that needs escaping
    fs::create_directories(t.dir / "data" / "scenes");
    std::ofstream(t.dir / "data" / "scenes" / (scene + ".yaml")) << "objects: []\n";
    // The single quotes stop the shell from interpreting the quote, backslash and tab in the name.
    const std::string args = "sim --data " + (t / "data") + " --scene '" + scene + "' --until-scene '" +
                             scene + "' --frames 50 --summary " + (t / "summary.json");
    ASSERT_EQ(Sortie(args), 0);
    const nlohmann::json s = nlohmann::json::parse(Slurp(t / "summary.json"));
    EXPECT_EQ(s.at("scene"), scene);
    EXPECT_EQ(s.at("frames"), 2) << "the scene is seen after frame 1; frame 2 is its first full frame";
    EXPECT_NEAR(s.at("seconds").get<double>(), 2.0 / 60.0, 1e-6);
    EXPECT_EQ(s.at("score"), 0);
    EXPECT_EQ(s.at("battleScore"), 0);
    EXPECT_EQ(s.at("decoration"), 0);
    EXPECT_EQ(s.at("wave"), 0);
}

}  // namespace
