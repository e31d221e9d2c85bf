// The local top ten: order, ties, the tenth place dropping out, and the board that shows it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/store/Store.h"
#include "game/screens/RankBoard.h"
#include "game/screens/RankTable.h"
#include "game/screens/ScreensTestKit.h"

namespace {

using game::RankEntry;
using game::RankTable;

// Record answers with the index the run took, counted from 0 at the top, or -1 when it did not get
// in.
TEST(RankTable, KeepsTheTenBestRunsHighestFirstWithTiesInArrivalOrder) {
    engine::Store store;
    EXPECT_TRUE(RankTable::Load(store).empty());
    EXPECT_EQ(RankTable::Record(store, {500, 0, 20250101}), 0);
    EXPECT_EQ(RankTable::Record(store, {900, 3, 20250102}), 0);
    EXPECT_EQ(RankTable::Record(store, {500, 5, 20250103}), 2);  // below the earlier 500
    EXPECT_EQ(RankTable::Load(store),
              (std::vector<RankEntry>{{900, 3, 20250102}, {500, 0, 20250101}, {500, 5, 20250103}}));
    // The store holds them under the table's own keys.
    EXPECT_EQ(store.GetInt("rankCount", 0), 3);
    EXPECT_EQ(store.GetInt("rank1score", 0), 500);
    // The fallback is -1 because 0 is the expected index; a missing key could not pass for it.
    EXPECT_EQ(store.GetInt("rank1plane", -1), 0);
    EXPECT_EQ(store.GetInt("rank2date", 0), 20250103);

    // Seven runs join the three kept above and fill the table exactly, leaving 100 in tenth place.
    for (int32_t s = 100; s <= 700; s += 100) RankTable::Record(store, {s, 1, 20250104});
    auto runs = RankTable::Load(store);
    ASSERT_EQ(runs.size(), 10u);
    EXPECT_EQ(runs.back().score, 100);
    // A run that does not beat the tenth stays out; one that does pushes the tenth out.
    EXPECT_EQ(RankTable::Record(store, {100, 2, 20250105}), -1);
    // Nine runs are better than 150 (900, 700, 600, three of 500, 400, 300, 200), so it takes
    // index 9 and the 100 goes.
    EXPECT_EQ(RankTable::Record(store, {150, 2, 20250105}), 9);
    runs = RankTable::Load(store);
    ASSERT_EQ(runs.size(), 10u);
    EXPECT_EQ(runs.back(), (RankEntry{150, 2, 20250105}));
    EXPECT_EQ(runs.front().score, 900);

    store.DeleteAll();
    EXPECT_TRUE(RankTable::Load(store).empty());
}

// A saved count is limited to 0..10: -4 reads as none and 99 as ten. No entries were saved, so
// those ten are made from fallback values.
TEST(RankTable, ACountOutsideTheTableIsReadClamped) {
    engine::Store store;
    store.SetInt("rankCount", -4);
    EXPECT_TRUE(RankTable::Load(store).empty());
    store.SetInt("rankCount", 99);
    EXPECT_EQ(RankTable::Load(store).size(), 10u);
}

TEST(RankBoard, ShowsTheKeptRunsAndANoteWhenThereAreNone) {
    screenstest::Menus m;
    m.Load("Rank");
    m.Step();
    EXPECT_TRUE(m.Active("Canvas/EmptyNote"));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(m.Text("Canvas/Row" + std::to_string(i)), "");

    RankTable::Record(m.store(), {1234, 9, 20250131});
    RankTable::Record(m.store(), {80, 17, 0});  // an index outside the roster, no date
    m.Load("Rank");
    m.Step();
    EXPECT_FALSE(m.Active("Canvas/EmptyNote"));
    // The saved date is one number, year, month, day: 20250131 is split into 2025-01-31.
    EXPECT_EQ(m.Text("Canvas/Row0"), "1.  1234  Su35  2025-01-31");
    // The unknown index gives "?", and a date of 0 leaves its column out altogether.
    EXPECT_EQ(m.Text("Canvas/Row1"), "2.  80  ?");
    EXPECT_EQ(m.Text("Canvas/Row2"), "");
    ASSERT_TRUE(m.Click("Canvas/HomeButton"));
    m.Step();
    EXPECT_EQ(m.scene(), "main");
}

// Opening the results is enough to record the run: score comes from "score" and the aircraft from
// "PlayerSelect". The test sets no date, so 20250131 relies on the kit's fixed day.
TEST(RankRecorder, TheResultsScreenEntersTheRunWithTheAircraftFlown) {
    screenstest::Menus m;
    m.store().SetInt("score", 640);
    m.store().SetInt("PlayerSelect", 4);
    m.Load("GameOver");
    m.Step();
    EXPECT_EQ(RankTable::Load(m.store()), (std::vector<RankEntry>{{640, 4, 20250131}}));
}

}  // namespace
