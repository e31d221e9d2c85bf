// Battles played in the window are recorded; the recording plays back to the same state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/RunRecorder.h"
#include "game/GameClasses.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/headless/InputScript.h"
#include "platform/headless/Replay.h"

namespace fs = std::filesystem;

namespace {

// Plays 400 scripted frames of battle while a recorder listens, then feeds the saved file to a
// second game and compares the state hashes. Both games get their options here and differ only in
// where the seed comes from: a constant for the first, the file for the second. Store contents
// must be in place before the scene loads in both runs.
platform::HeadlessGame::Options Opts(uint64_t seed) {
    platform::HeadlessGame::Options o;
    o.dataRoots = {std::getenv("SORTIE_DATA")};
    o.registerClasses = game::RegisterGameClasses;
    o.seed = seed;
    return o;
}

TEST(RunRecorder, BattleIsRecordedAndReplaysToTheSameState) {
    // The process id keeps test runs in parallel out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("sortie-runs-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    uint64_t recordedHash = 0;
    std::string file;
    {
        platform::HeadlessGame g(Opts(77));
        g.store().SetInt("PlayerSelect", 3);
        sortie::RunRecorder rec(g.world(), g.store(), dir.string());
        g.LoadScene("game");
        engine::InputState in;
        for (int f = 1; f <= 400; ++f) {
            // Pressed and released last a single frame, so they are cleared first, while held
            // carries over.
            in.pointer.pressed = in.pointer.released = false;
            // Every 50 frames one drag: down at x 640, moved to 760 two frames later, released
            // after two more.
            if (f % 50 == 10) in.pointer = {true, true, false, 640, 300};
            if (f % 50 == 12) in.pointer.x += 120;
            if (f % 50 == 14) in.pointer.released = true, in.pointer.held = false;
            rec.Frame(in);
            g.world().SetInput(in);
            g.world().RunFrame();
        }
        // Taken before the scene changes, since loading "main" replaces the state to be compared.
        recordedHash = g.world().StateHash();
        g.LoadScene("main");  // leaving the battle saves it
        file = rec.lastFile();
    }
    ASSERT_FALSE(file.empty());
    platform::Replay r = platform::Replay::Load(file);
    EXPECT_EQ(r.frames, 400u);
    EXPECT_EQ(r.scene, "game");
    platform::HeadlessGame g(Opts(r.seed));
    r.RestoreStore(g.store());
    platform::InputScript script;
    script.events = r.events;
    g.LoadScene("game");
    for (uint64_t f = 1; f <= r.frames; ++f) {
        script.Apply(f, g);
        g.Step(1);
    }
    EXPECT_EQ(g.world().StateHash(), recordedHash);
    fs::remove_all(dir);
}

}  // namespace
