// Kept runs: the recorder numbers every battle and keeps the top ten's replays beyond the newest
// twenty; the theater plays a kept run back on the replay's own store, to the recorded state, and
// comes back to the scene it was started from with the player's progress untouched.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "app/ReplayTheater.h"
#include "app/RunRecorder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/GameClasses.h"
#include "game/screens/RankTable.h"
#include "platform/headless/HeadlessGame.h"

namespace fs = std::filesystem;

namespace {

platform::HeadlessGame::Options Opts() {
    platform::HeadlessGame::Options o;
    o.dataRoots = {std::getenv("SORTIE_DATA")};
    o.registerClasses = game::RegisterGameClasses;
    return o;
}

struct Folder {
    fs::path dir;
    explicit Folder(const char* what) {
        dir = fs::temp_directory_path() / ("sortie-" + std::string(what) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
    }
    ~Folder() { fs::remove_all(dir); }
    std::set<int> Runs() const {
        std::set<int> runs;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir, ec)) {
            const std::string n = e.path().stem().string();
            runs.insert(std::stoi(n.substr(n.rfind("-n") + 2)));
        }
        return runs;
    }
};

// Where everything active is: names and positions (the world's own hash also counts its frames).
std::string Positions(engine::World& w) {
    std::string out;
    for (const engine::GameObject* o : w.objects()) {
        if (o->removed() || !o->activeInHierarchy()) continue;
        const engine::Vec3 p = o->transform().position();
        out += o->name() + " " + std::to_string(p.x) + "," + std::to_string(p.y) + "\n";
    }
    return out;
}

// One logic frame with the theater's (or the given) input, as the window runs it.
void Frame(platform::HeadlessGame& g, sortie::RunRecorder* rec, sortie::ReplayTheater* theater, int f) {
    engine::InputState in;
    if (f % 40 == 10) in.pointer = {true, true, false, 640, 300};
    if (f % 40 == 14) in.pointer = {false, false, true, 760, 300};
    if (theater && theater->playing())
        theater->FrameInput(in);
    else if (rec)
        rec->Frame(in);
    g.world().SetInput(in);
    g.world().RunFrame();
}

TEST(RunRecorder, NumbersEveryBattleAndKeepsTheTopTensReplaysBeyondTheNewestTwenty) {
    Folder folder("kept");
    platform::HeadlessGame g(Opts());
    sortie::RunRecorder rec(g.world(), g.store(), folder.dir.string());
    // Runs 2 and 5 made the top ten.
    game::RankTable::Record(g.store(), {900, 0, 20270101, 2});
    game::RankTable::Record(g.store(), {800, 0, 20270101, 5});
    for (int run = 1; run <= 24; ++run) {
        g.LoadScene("game");
        EXPECT_EQ(g.store().GetInt(game::kKeyLastRun, 0), run);
        for (int f = 1; f <= 2; ++f) Frame(g, &rec, nullptr, f);
        g.LoadScene("Rank");
    }
    // The ranked two, and the newest twenty of the others (4 and 6 to 24).
    std::set<int> kept{2, 4, 5};
    for (int run = 6; run <= 24; ++run) kept.insert(run);
    EXPECT_EQ(folder.Runs(), kept);
    EXPECT_EQ(g.store().GetInt(sortie::RunRecorder::kKeyRunCounter, 0), 24);
    EXPECT_NE(sortie::RunRecorder::FileFor(folder.dir.string(), 2), "");
    EXPECT_EQ(sortie::RunRecorder::FileFor(folder.dir.string(), 3), "");
    EXPECT_EQ(sortie::RunRecorder::FileFor(folder.dir.string(), 0), "");
}

TEST(ReplayTheater, PlaysAKeptRunOnItsOwnStoreAndComesBackWithTheProgressUntouched) {
    Folder folder("theater");
    platform::HeadlessGame g(Opts());
    auto previous = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    sortie::RunRecorder rec(g.world(), g.store(), folder.dir.string());
    sortie::ReplayTheater theater(g.world(), g.store(), folder.dir.string(), &rec);
    engine::Store& player = g.store();
    player.SetInt("PlayerSelect", 2);

    g.LoadScene("game");
    const int kFrames = 300;
    for (int f = 1; f <= kFrames; ++f) Frame(g, &rec, &theater, f);
    const std::string recorded = Positions(g.world());
    const int32_t recordedScore = player.GetInt("score", -1);
    g.LoadScene("Rank");
    const int32_t run = player.GetInt(game::kKeyLastRun, 0);
    ASSERT_EQ(run, 1);
    ASSERT_TRUE(theater.CanPlay(run));
    EXPECT_FALSE(theater.CanPlay(run + 1));
    EXPECT_FALSE(theater.Play(run + 1, "Rank"));

    // What the player has now, which the playback must leave alone.
    player.SetInt("score", 4321);
    player.SetInt("PlayerSelect", 0);
    ASSERT_TRUE(theater.Play(run, "Rank"));
    EXPECT_TRUE(theater.playing());
    Frame(g, &rec, &theater, 0);  // the frame of the tap; the battle loads at its end
    ASSERT_EQ(g.world().sceneName(), "game");
    EXPECT_NE(&g.world().store(), &player);
    EXPECT_EQ(g.world().store().GetInt("PlayerSelect", -1), 2);  // the replay's progress
    for (int f = 1; f <= kFrames; ++f) Frame(g, &rec, &theater, 0);
    // The last recorded frame has run: the same state as recorded.
    EXPECT_EQ(Positions(g.world()), recorded) << "the playback left the recorded run";
    EXPECT_EQ(g.world().store().GetInt("score", -1), recordedScore);
    Frame(g, &rec, &theater, 0);
    // Used up: the scene it came from, on the player's store again.
    EXPECT_EQ(g.world().sceneName(), "Rank");
    EXPECT_EQ(&g.world().store(), &player);
    EXPECT_FALSE(theater.playing());
    EXPECT_EQ(player.GetInt("score", 0), 4321);
    EXPECT_EQ(player.GetInt("PlayerSelect", -1), 0);
    EXPECT_EQ(player.GetInt(sortie::RunRecorder::kKeyRunCounter, 0), 1);  // the playback was no new battle
    EXPECT_EQ(folder.Runs(), (std::set<int>{1}));

    // The way back, mid-battle.
    ASSERT_TRUE(theater.Play(run, "Rank"));
    for (int f = 0; f < 30; ++f) Frame(g, &rec, &theater, 0);
    ASSERT_EQ(g.world().sceneName(), "game");
    theater.Stop();
    Frame(g, &rec, &theater, 0);
    EXPECT_EQ(g.world().sceneName(), "Rank");
    EXPECT_EQ(&g.world().store(), &player);
    EXPECT_EQ(player.GetInt("score", 0), 4321);
    engine::Log::SetSink(previous);
}

TEST(RankRecorder, EntersTheRunsReplayNumberOnceAndTheTableKeepsIt) {
    platform::HeadlessGame g(Opts());
    g.store().SetInt("score", 700);
    g.store().SetInt(game::kKeyLastRun, 12);
    g.LoadScene("GameOver");
    g.Step(2);
    auto runs = game::RankTable::Load(g.store());
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].run, 12);
    EXPECT_EQ(g.store().GetInt(game::kKeyLastRun, -1), 0);
    // The same results again (no battle between): no replay to give.
    g.LoadScene("GameOver");
    g.Step(2);
    runs = game::RankTable::Load(g.store());
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].run, 12);
    EXPECT_EQ(runs[1].run, 0);
}

}  // namespace
