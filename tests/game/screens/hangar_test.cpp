// The hangar redraws from the saved progress store every frame: decorations, unlocks, the selected
// aircraft with its statistics, the stage, and the list's scroll position.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "game/screens/MainGameManager.h"
#include "game/screens/ScreensTestKit.h"

namespace {

using screenstest::Menus;

// Drives the "main" scene through its store and its widgets: a test writes saved keys or clicks a
// button, steps a frame, then reads texts, active flags and slider values back. The store is the
// shared state, and clicks change it at once while the picture follows on the next step, so the
// order of click, check and step matters throughout. The list has 17 rows, 0 to 16, and a row's
// index is also the value saved in PlayerSelect.
std::string Row(int i, const char* child) {
    return "Canvas/List/Row" + std::to_string(i) + "/" + child;
}

// The unlock rule, written out independently of the roster table.
int32_t Threshold(int i) {
    // Row 1 breaks the pattern: 30 for row 1, then 100 for row 2, 200 for row 3, up to 1500 for
    // row 16. Row 0 is never looked up, because it starts unlocked.
    return i == 1 ? 30 : 100 * (i - 1);
}

TEST(Hangar, AFreshStoreShowsTheF86AloneAtLevelOneWithStageOne) {
    Menus m;
    m.Load("main");
    m.Step(2);
    EXPECT_EQ(m.Text("Canvas/DecorationText"), "X 0");
    EXPECT_EQ(m.Text("Canvas/StageText"), "Stage 1");
    EXPECT_TRUE(m.Active(Row(0, "Toggle")));
    EXPECT_TRUE(m.Get<engine::Toggle>(Row(0, "Toggle"))->isOn);
    EXPECT_TRUE(m.Active(Row(0, "Highlight")));
    EXPECT_EQ(m.Text(Row(0, "Lv")), "1");
    EXPECT_EQ(m.Text(Row(0, "Hp")), "100");
    EXPECT_EQ(m.Text(Row(0, "Spd")), "7");
    EXPECT_EQ(m.Get<engine::Slider>(Row(0, "Level"))->value(), 1);
    for (int i = 1; i < 17; ++i) {
        EXPECT_FALSE(m.Active(Row(i, "Toggle"))) << i;
        EXPECT_TRUE(m.Active(Row(i, "Lock"))) << i;
        EXPECT_FALSE(m.Active(Row(i, "Highlight"))) << i;
        EXPECT_EQ(m.Text(Row(i, "Lv")), "") << i;  // only the selected aircraft's statistics are drawn
    }
    // The selected index goes to the debug log every frame, at the debug level.
    ASSERT_GE(m.log.size(), 2u);
    // The size check above has to be an ASSERT, since back() on an empty log is undefined.
    EXPECT_EQ(m.log.back(), (screenstest::LogLine{engine::LogLevel::Debug, "0"}));
}

TEST(Hangar, AnAircraftUnlocksAtItsThresholdOrMore) {
    // The pairs sit on both sides of a threshold: 29 and 30 for row 1, 99 and 100 for row 2, 1399
    // and 1400 for row 15, 1499 and 1500 for row 16. This catches a comparison that is off by one.
    for (int32_t decorations : {0, 29, 30, 99, 100, 199, 200, 1399, 1400, 1499, 1500, 100000}) {
        // Each amount gets its own menus, because a lock picture hidden by one amount would stay
        // hidden for the next.
        Menus m;
        m.store().SetInt("decoration", decorations);
        m.Load("main");
        m.Step();
        EXPECT_EQ(m.Text("Canvas/DecorationText"), "X " + std::to_string(decorations));
        for (int i = 1; i < 17; ++i) {
            const bool unlocked = decorations >= Threshold(i);
            EXPECT_EQ(m.Active(Row(i, "Toggle")), unlocked) << decorations << " row " << i;
            EXPECT_EQ(m.Active(Row(i, "Lock")), !unlocked) << decorations << " row " << i;
            EXPECT_EQ(game::MainGameManager::UnlockThreshold(i), Threshold(i)) << i;
        }
        EXPECT_TRUE(m.Active(Row(0, "Toggle")));
        // Unlocking spends nothing.
        EXPECT_EQ(m.store().GetInt("decoration", -1), decorations);
    }
}

TEST(Hangar, DecorationsGrantedWhileOpenShowNextFrameAndALockNeverComesBack) {
    Menus m;
    m.Load("main");
    m.Step();
    ASSERT_TRUE(m.Click("Canvas/GoldButton"));  // UIControl.AddGold(20), twice
    // Two clicks without a step between them must both count, so the second adds to the stored 20
    // and not to the total on screen.
    ASSERT_TRUE(m.Click("Canvas/GoldButton"));
    EXPECT_EQ(m.store().GetInt("decoration", 0), 40);
    EXPECT_EQ(m.Text("Canvas/DecorationText"), "X 0");  // not before the next frame
    m.Step();
    EXPECT_EQ(m.Text("Canvas/DecorationText"), "X 40");
    EXPECT_TRUE(m.Active(Row(1, "Toggle")));
    EXPECT_FALSE(m.Active(Row(1, "Lock")));
    EXPECT_FALSE(m.Active(Row(2, "Toggle")));

    // Wiping the store takes the total from 40 to 0, back under row 1's threshold of 30 while the
    // hangar is still open.
    m.store().DeleteAll();
    m.Step();
    EXPECT_EQ(m.Text("Canvas/DecorationText"), "X 0");
    EXPECT_FALSE(m.Active(Row(1, "Toggle")));  // locked again: no toggle...
    EXPECT_FALSE(m.Active(Row(1, "Lock")));    // ...and the lock picture stays away
    EXPECT_TRUE(m.Active(Row(0, "Toggle")));
}

TEST(Hangar, PickingAnAircraftSavesItAtOnceAndRedrawsOnTheNextFrame) {
    Menus m;
    // Exactly row 2's threshold, so row 2 can be picked while row 3, which needs 200, is still
    // locked for the last check.
    m.store().SetInt("decoration", 100);
    m.Load("main");
    m.Step();
    ASSERT_TRUE(m.Click(Row(2, "Toggle")));
    EXPECT_EQ(m.store().GetInt("PlayerSelect", -1), 2);
    EXPECT_TRUE(m.Active(Row(0, "Highlight")));  // still the old picture this frame
    m.Step();
    EXPECT_FALSE(m.Active(Row(0, "Highlight")));
    EXPECT_TRUE(m.Active(Row(2, "Highlight")));
    EXPECT_TRUE(m.Get<engine::Toggle>(Row(2, "Toggle"))->isOn);
    EXPECT_FALSE(m.Get<engine::Toggle>(Row(0, "Toggle"))->isOn);
    EXPECT_EQ(m.Text(Row(2, "Lv")), "1");
    EXPECT_EQ(m.Text(Row(2, "Hp")), "120");
    EXPECT_EQ(m.Text(Row(2, "Spd")), "10");
    EXPECT_EQ(m.log.back().text, "2");

    // A locked aircraft cannot be picked: its toggle is not there to click.
    EXPECT_FALSE(m.Click(Row(3, "Toggle")));
    EXPECT_EQ(m.store().GetInt("PlayerSelect", -1), 2);
}

TEST(Hangar, StatisticsShowTheSavedValuesOrEachAircraftsDefaults) {
    // Defaults: level 1, health 100 + 10 × i, speed 7, 8, 10, 10, then 11 (the saved factor × 100).
    const char* speeds[17] = {"7",  "8",  "10", "10", "11", "11", "11", "11", "11",
                              "11", "11", "11", "11", "11", "11", "11", "11"};
    Menus m;
    // The threshold of the last row, so the whole roster is unlocked.
    m.store().SetInt("decoration", 1500);
    m.Load("main");
    for (int i = 0; i < 17; ++i) {
        // Writing the key directly stands for a click; the scene stays loaded, so each step must
        // also move the highlight off the row before.
        m.store().SetInt("PlayerSelect", i);
        m.Step();
        EXPECT_EQ(m.Text(Row(i, "Lv")), "1") << i;
        EXPECT_EQ(m.Text(Row(i, "Hp")), std::to_string(100 + 10 * i)) << i;
        EXPECT_EQ(m.Text(Row(i, "Spd")), speeds[i]) << i;
        for (int other = 0; other < 17; ++other) EXPECT_EQ(m.Active(Row(other, "Highlight")), other == i);
    }
    // Saved values, under the selected row's prefix (the Su35's status keys are "su35...").
    m.store().SetInt("PlayerSelect", 9);
    // Level and health are shown as saved, but speed is a factor shown times 100: 0.115 becomes
    // 11.5.
    m.store().SetInt("su35lv", 12);
    m.store().SetFloat("su35hp", 250.5f);
    m.store().SetFloat("su35spd", 0.115f);
    m.Step();
    EXPECT_EQ(m.Text(Row(9, "Lv")), "12");
    EXPECT_EQ(m.Text(Row(9, "Hp")), "250.5");
    EXPECT_EQ(m.Text(Row(9, "Spd")), "11.5");
    EXPECT_EQ(m.Get<engine::Slider>(Row(9, "Level"))->value(), 12);
    // The drift of float growth steps does not show: six significant digits at most.
    struct Shown {
        float stored;
        const char* spd;
    };
    // Times 100, the first value is 7.79999867, which rounds to 7.8 at six digits. The last one
    // needs all six for 1000.25, so fewer digits would fail here.
    for (Shown c : {Shown{0.0779999867f, "7.8"}, Shown{2.115f, "211.5"}, Shown{10.0025f, "1000.25"}}) {
        m.store().SetFloat("su35spd", c.stored);
        m.Step();
        EXPECT_EQ(m.Text(Row(9, "Spd")), c.spd) << c.stored;
    }
    // Health is not multiplied, so the stored number itself has to come through with its six
    // digits.
    m.store().SetFloat("su35hp", 1000.25f);
    m.Step();
    EXPECT_EQ(m.Text(Row(9, "Hp")), "1000.25");
}

TEST(Hangar, EachStatisticsRoutineByNameFillsItsOwnAircraftsWidgets) {
    // The position in this array is the row the routine must fill. The strings are looked up as
    // method names, so their spelling has to match the class exactly.
    const char* names[17] = {"F86Load",  "Mig21Load",  "F4Load",     "F5Load",   "F16Load", "Su27Load",
                             "HariLoad", "MirageLoad", "T50Load",    "Su35Load", "F18Load", "RafaleLoad",
                             "Fa50Load", "F15Load",    "TypoonLoad", "A10Load",  "F35Load"};
    Menus m;
    // With a selection inside the roster, the frame refresh would fill that row itself and hide a
    // routine that wrote nothing.
    m.store().SetInt("PlayerSelect", 99);  // the per-frame refresh draws no statistics
    m.Load("main");
    m.Step();
    for (int i = 0; i < 17; ++i) {
        m.world().SendMessage(m.Find("GameManager"), names[i]);
        EXPECT_EQ(m.Text(Row(i, "Hp")), std::to_string(100 + 10 * i)) << names[i];
        // The loop goes upwards, so the next row must still be blank; text there would mean that a
        // routine wrote beyond its own row. Row 16 has no next row.
        if (i + 1 < 17) {
            EXPECT_EQ(m.Text(Row(i + 1, "Hp")), "") << names[i];
        }
    }
}

TEST(Hangar, ASelectionOutsideTheRosterLeavesHighlightAndStatisticsAlone) {
    // The nearest invalid indexes on each side: 17 is one past the last row and -1 is one before
    // the first.
    for (int32_t selected : {17, -1}) {
        Menus m;
        m.store().SetInt("PlayerSelect", selected);
        m.store().SetInt("stageLevel", 2);
        m.Load("main");
        m.Step(2);
        for (int i = 0; i < 17; ++i) {
            EXPECT_FALSE(m.Active(Row(i, "Highlight"))) << selected << " row " << i;
            EXPECT_EQ(m.Text(Row(i, "Lv")), "") << selected << " row " << i;
        }
        // The rest of the refresh still runs.
        EXPECT_EQ(m.Text("Canvas/DecorationText"), "X 0");
        EXPECT_EQ(m.Text("Canvas/StageText"), "Stage 3");
        EXPECT_TRUE(m.Active(Row(0, "Toggle")));
    }
}

TEST(Hangar, TheStageLabelIsTheSavedStagePlusOneAndResetGoesBackToStageOne) {
    Menus m;
    m.store().SetInt("stageLevel", 4);
    m.Load("main");
    m.Step();
    EXPECT_EQ(m.Text("Canvas/StageText"), "Stage 5");
    // The reset saves 0, not 1, because the label adds one to whatever is stored.
    ASSERT_TRUE(m.Click("Canvas/StageResetButton"));
    EXPECT_EQ(m.store().GetInt("stageLevel", -1), 0);
    m.Step();
    EXPECT_EQ(m.Text("Canvas/StageText"), "Stage 1");
}

TEST(Hangar, TheScrollPositionIsSavedEveryFrameAndRestoredOnTheNextVisit) {
    Menus m;
    m.Load("main");
    m.Step();
    // The fallback of -1 differs from the default of 1, so this passes only if the frame really
    // wrote the key.
    EXPECT_EQ(m.store().GetFloat("scrollbar", -1), 1);  // the default, written back
    m.Get<engine::Scrollbar>("Canvas/Scrollbar")->SetValue(0.25f);
    m.Step();
    EXPECT_EQ(m.store().GetFloat("scrollbar", -1), 0.25f);
    // Loading the scene again builds a new scrollbar, so 0.25 can only reach it through the store.
    m.Load("main");
    m.Step();
    EXPECT_EQ(m.Get<engine::Scrollbar>("Canvas/Scrollbar")->value(), 0.25f);
}

TEST(Hangar, TheStartButtonLoadsTheBattle) {
    Menus m;
    m.Load("main");
    m.Step();
    ASSERT_TRUE(m.Click("Canvas/PlayButton"));
    // The click only asks for the new scene; the name is checked after the frame that follows.
    m.Step();
    EXPECT_EQ(m.scene(), "game");
}

}  // namespace
