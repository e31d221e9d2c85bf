// Which aircraft's keys the status loads and saves, and when it loads at all.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "game/progress/status_rig.h"

namespace {

using battle_test::StatusRig;

// The fallback -7 is a value no status here holds, so reading it back means the key is absent.
// Creating the aircraft alone writes nothing; the first frame does. With no PlayerSelect in the
// store the f86 keys are used.
TEST(StatusSave, AFirstBattleStartsFromTheSceneAndSavesItInItsFirstFrame) {
    StatusRig rig;
    EXPECT_EQ(rig.store().GetInt("LoadOnOff", -7), -7);
    rig.Step();
    EXPECT_EQ(rig.store().GetInt("f86lv", -7), 1);
    EXPECT_FLOAT_EQ(rig.store().GetFloat("f86hp", -7), 100);
    EXPECT_FLOAT_EQ(rig.store().GetFloat("f86spd", -7), 0.07f);
    EXPECT_FLOAT_EQ(rig.store().GetFloat("f86exp", -7), 0);
    EXPECT_EQ(rig.store().GetInt("LoadOnOff", -7), 1);
}

TEST(StatusSave, EveryFrameSavesTheCurrentValues) {
    StatusRig rig;
    rig.Step();
    // 15 is exactly the level 1 threshold, 1.5 x 10 x 1, so reaching it is enough. The level-up
    // comes before the save within the frame: the store already holds level 2 and experience 0.
    rig.status->status.exp = 15;
    rig.Step();
    EXPECT_EQ(rig.store().GetInt("f86lv", -7), 2);
    EXPECT_FLOAT_EQ(rig.store().GetFloat("f86exp", -7), 0);
    rig.status->status.exp = 4;
    rig.status->statusCal.hp = 50;
    rig.Step();
    EXPECT_FLOAT_EQ(rig.store().GetFloat("f86exp", -7), 4);
    EXPECT_FLOAT_EQ(rig.store().GetFloat("f86hp", -7), 100) << "the maximum, never the current health";
}

// What the store holds before the aircraft is created, then the level, health, speed and
// experience expected after it.
struct LoadCase {
    const char* name;
    int32_t loadOnOff;  // -1: absent
    bool keysSaved;
    int32_t lv;
    float hp;
    float spd;
    float exp;
};

class StatusLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(StatusLoad, ReadsTheSavedKeysOnlyWhenSomeStatusWasSaved) {
    const LoadCase& c = GetParam();
    // The store has to be filled through this callback, because the status loads while the rig's
    // constructor activates the aircraft. That is also why the test checks the result without
    // stepping a frame.
    StatusRig rig([&](engine::Store& s) {
        if (c.loadOnOff >= 0) s.SetInt("LoadOnOff", c.loadOnOff);
        if (c.keysSaved) {
            s.SetInt("f86lv", 3);
            s.SetFloat("f86hp", 150);
            s.SetFloat("f86spd", 0.09f);
            s.SetFloat("f86exp", 7);
        }
    });
    EXPECT_EQ(rig.status->status.lv, c.lv);
    EXPECT_FLOAT_EQ(rig.status->status.hp, c.hp);
    EXPECT_FLOAT_EQ(rig.status->status.spd, c.spd);
    EXPECT_FLOAT_EQ(rig.status->status.exp, c.exp);
    EXPECT_FLOAT_EQ(rig.status->hpMax, c.hp);
    // The threshold follows the loaded level, not the scene's: 1.5 x 10 x 3 = 45 for the saved
    // level 3, and 15 when level 1 stays.
    EXPECT_FLOAT_EQ(rig.status->expMax, 1.5f * 10 * static_cast<float>(c.lv));
}

// Loading needs both the switch and the keys. With the switch alone the scene's values stay, and
// with the keys alone they are ignored.
INSTANTIATE_TEST_SUITE_P(Cases, StatusLoad,
                         ::testing::Values(LoadCase{"Saved", 1, true, 3, 150, 0.09f, 7},
                                           LoadCase{"NothingSavedYet", 1, false, 1, 100, 0.07f, 0},
                                           LoadCase{"NotSwitchedOn", -1, true, 1, 100, 0.07f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RowCase {
    int32_t select;
    const char* prefix;  // null: no roster row
};

class StatusRow : public ::testing::TestWithParam<RowCase> {};

// Counting the status keys as well as reading them shows that only the selected row was written:
// four keys for a known row, none for an unknown one, while LoadOnOff is set in both cases.
TEST_P(StatusRow, SavesUnderTheSelectedRowsKeys) {
    const RowCase& c = GetParam();
    StatusRig rig([&](engine::Store& s) { s.SetInt("PlayerSelect", c.select); });
    rig.Step();
    EXPECT_EQ(rig.store().GetInt("LoadOnOff", -7), 1) << "written for any selection";
    int statusKeys = 0;
    for (const auto& [key, value] : rig.store().Snapshot())
        if (key != "LoadOnOff" && key != "PlayerSelect") ++statusKeys;
    if (!c.prefix) {
        EXPECT_EQ(statusKeys, 0);
        return;
    }
    const std::string p = c.prefix;
    EXPECT_EQ(statusKeys, 4);
    EXPECT_EQ(rig.store().GetInt(p + "lv", -7), 1);
    EXPECT_FLOAT_EQ(rig.store().GetFloat(p + "hp", -7), 100);
    EXPECT_FLOAT_EQ(rig.store().GetFloat(p + "spd", -7), 0.07f);
    EXPECT_FLOAT_EQ(rig.store().GetFloat(p + "exp", -7), 0);
}

// 17 and -1 lie just outside the selections 0 to 16 on either side, so they test both ends of the
// range check.
INSTANTIATE_TEST_SUITE_P(Rows, StatusRow,
                         ::testing::Values(RowCase{0, "f86"}, RowCase{6, "hari"}, RowCase{9, "su35"},
                                           RowCase{16, "f35"}, RowCase{17, nullptr}, RowCase{-1, nullptr}));

TEST(StatusLoad, AnUnknownSelectionLoadsNothing) {
    StatusRig rig([](engine::Store& s) {
        s.SetInt("PlayerSelect", 17);
        s.SetInt("LoadOnOff", 1);
        // Level 5 is planted under the f86 keys to show that an unknown selection does not fall
        // back to the first row; the scene's level 1 stays.
        s.SetInt("f86lv", 5);
    });
    EXPECT_EQ(rig.status->status.lv, 1);
}

TEST(StatusOps, TheRosterLoadAndSaveOperationsAreDescribed) {
    const engine::ClassInfo& info = game::PlayerStatus::Describe();
    for (const char* op : {"F86Load", "Mig21Load", "HarrierLoad", "Su35Load", "F35ALoad", "F86Save",
                           "TypoonSave", "F35ASave", "Save", "UpdateExpBar", "UpdateHPBar", "LevelUpOff"})
        EXPECT_NE(info.FindOp(op), nullptr) << op;

    // By name, a row's load reads that row whatever is selected.
    StatusRig rig([](engine::Store& s) {
        // LoadOnOff is absent, so creation loads nothing and the level starts at 1. The f86 level
        // 2 is a decoy: a load that followed the default selection would give 2, not 6.
        s.SetInt("su35lv", 6);
        s.SetInt("f86lv", 2);
    });
    rig.world().SendMessage(rig.object, "Su35Load");
    EXPECT_EQ(rig.status->status.lv, 6);
    // No frame is stepped, so this message is the only save: it writes the level just loaded from
    // one row under another row's key.
    rig.world().SendMessage(rig.object, "F35ASave");
    EXPECT_EQ(rig.store().GetInt("f35lv", -7), 6);
}

// The four records share their field names, so the fields alone could not tell them apart; the
// record name has to be compared too.
TEST(StatusRecords, EachStatisticsFieldIsDescribedUnderItsOwnRecordName) {
    using S = game::PlayerStatus;
    const std::pair<const engine::RecordInfo*, const char*> records[] = {
        {&S::Attribute::Describe(), "Attribute"},
        {&S::SubAttribute::Describe(), "SubAttribute"},
        {&S::SumAttribute::Describe(), "SumAttribute"},
        {&S::StatusGrowth::Describe(), "StatusGrowth"}};
    for (const auto& [info, name] : records) {
        EXPECT_EQ(info->name(), name);
        for (const char* field : {"lv", "hp", "spd", "exp"})
            EXPECT_NE(info->FindField(field), nullptr) << name;
    }
}

}  // namespace
