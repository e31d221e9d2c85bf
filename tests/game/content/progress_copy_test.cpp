// Holding D on the results screen still clears everything, but the progress as it was is kept
// aside first, once per press, and `sortie restore-progress` brings it back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/ProgressCopy.h"
#include "engine/core/ProgressKeeper.h"
#include "engine/store/Store.h"
#include "game/GameClasses.h"
#include "platform/headless/HeadlessGame.h"

namespace {

namespace fs = std::filesystem;

// Remembers the number of calls and the decoration count found at the last one. Read after a
// clear, the key would be gone and decorationsSeen would be -1, so the value shows whether the
// keeper ran first.
struct CountingKeeper : engine::ProgressKeeper {
    int calls = 0;
    int32_t decorationsSeen = -1;
    void KeepBeforeClear(const engine::Store& store) override {
        ++calls;
        decorationsSeen = store.GetInt("decoration", -1);
    }
};

TEST(ProgressCopy, EachPressOfDKeepsTheProgressOnceBeforeItsFirstClear) {
    platform::HeadlessGame::Options o;
    o.dataRoots = {std::getenv("SORTIE_DATA") ? std::getenv("SORTIE_DATA") : SORTIE_TEST_DATA};
    o.registerClasses = game::RegisterGameClasses;
    platform::HeadlessGame g(o);
    CountingKeeper keeper;
    g.world().SetService<engine::ProgressKeeper>(&keeper);
    g.store().SetInt("decoration", 40);
    g.store().SetInt("score", 250);
    g.LoadScene("GameOver");
    // These frames let the results screen credit the run before D goes down: a score of 250 earns
    // 2 decorations, and 40 + 2 gives the 42 the keeper must see.
    g.Step(2);
    g.SetKey(engine::Key::D, true);
    // The key stays down for three frames, so a keeper called on every held frame would count 3
    // instead of 1.
    g.Step(3);
    EXPECT_EQ(keeper.calls, 1);
    EXPECT_EQ(keeper.decorationsSeen, 42);  // as it was, this run's two included
    EXPECT_TRUE(g.store().Snapshot().empty());
    // A frame with the key up is needed for the next key down to count as a new press.
    g.SetKey(engine::Key::D, false);
    g.Step(1);
    g.SetKey(engine::Key::D, true);
    g.Step(1);
    EXPECT_EQ(keeper.calls, 2);  // a new press; the keeper itself never keeps an empty store
    // The keeper is declared after the game and so is destroyed before it; the world must not be
    // left with a pointer to it.
    g.world().SetService<engine::ProgressKeeper>(nullptr);
}

// Gives each test an empty directory named after the process id. SetUp removes it first, because
// tests run in one process share the name. store_ is only a path: no store file exists until a
// test opens one.
class ProgressFiles : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("sortie-copy-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        store_ = (dir_ / "progress.db").string();
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
    std::string store_;
};

TEST_F(ProgressFiles, TheKeptCopyComesBackAndWhatWasSavedSinceIsKeptAsWell) {
    {
        engine::Store s;
        std::string error;
        ASSERT_TRUE(s.OpenDurable(store_, &error)) << error;
        s.SetInt("decoration", 35);
        // A value that needs more than six digits: shortened to 0.078 it would be read back as a
        // different float, and the exact comparison below would fail.
        s.SetFloat("f86spd", 0.0779999867f);
        s.SetInt("bestScore", 1234);
        sortie::ProgressCopy copy(sortie::ProgressCopy::PathFor(store_));
        copy.KeepBeforeClear(s);
        copy.Wait();
        s.DeleteAll();
        copy.KeepBeforeClear(s);  // a second press on the empty store: the copy stays
        copy.Wait();
        s.SetInt("decoration", 1);  // played on after the clear
        // The store is closed, and the block ends, before Restore works on the same path.
        s.Close();
    }
    // Restore answers 0 when the copy was brought back and 1 when there was none or it could not
    // be read, as the next test shows.
    ASSERT_EQ(sortie::ProgressCopy::Restore(store_), 0);
    engine::Store back;
    std::string error;
    ASSERT_TRUE(back.OpenDurable(store_, &error)) << error;
    EXPECT_EQ(back.GetInt("decoration", 0), 35);
    EXPECT_EQ(back.GetFloat("f86spd", 0), 0.0779999867f);  // exact
    EXPECT_EQ(back.GetInt("bestScore", 0), 1234);
    back.Close();
    // What was saved between the clear and the restore is not lost either.
    engine::Store since;
    // The progress that Restore replaced lies beside the store in the same JSON form as a copy, so
    // FromJson can read it. Here it holds the 1 decoration saved after the clear.
    std::ifstream in(store_ + ".before-restore.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(sortie::ProgressCopy::FromJson(text, "since", since, &error)) << error;
    EXPECT_EQ(since.GetInt("decoration", 0), 1);
}

TEST_F(ProgressFiles, NoCopyOrABrokenOneChangesNothingAndSaysWhy) {
    EXPECT_EQ(sortie::ProgressCopy::Restore(store_), 1);
    // A failed restore must not leave a new, empty store file behind.
    EXPECT_FALSE(fs::exists(store_));
    struct Case {
        const char* text;
        const char* error;
    };
    // Each text gets one check further than the one before: JSON syntax, format number, the shape
    // of a value, its range. In the third, values[0] is good and values[1] is not, so an empty
    // store afterwards proves that the good one was not kept.
    for (Case c : {Case{"{", "c.json: not a JSON file"},
                   Case{"{\"format\": 2, \"values\": []}", "c.json: not a copy of saved progress (format 1)"},
                   Case{"{\"format\": 1, \"values\": [{\"key\": \"a\", \"int\": 1}, {\"key\": \"b\"}]}",
                        "c.json: values[1]: expected \"int\" (a whole number) or \"float\" (a number)"},
                   Case{"{\"format\": 1, \"values\": [{\"key\": \"a\", \"int\": 99999999999}]}",
                        "c.json: values[0].int: outside the 32-bit range"}}) {
        engine::Store s;
        std::string error;
        EXPECT_FALSE(sortie::ProgressCopy::FromJson(c.text, "c.json", s, &error));
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(s.Snapshot().empty()) << "nothing is half read";
    }
    // The stream is a temporary, destroyed at the end of the statement, so the broken copy is
    // written and closed before Restore reads it.
    std::ofstream(sortie::ProgressCopy::PathFor(store_)) << "{";
    EXPECT_EQ(sortie::ProgressCopy::Restore(store_), 1);
    EXPECT_FALSE(fs::exists(store_));
}

}  // namespace
