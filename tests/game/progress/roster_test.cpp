// The aircraft roster is part of the saved-progress format: a changed key name silently loses a
// player's progress, so the whole table is checked against its written form here.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/store/Store.h"
#include "game/progress/Roster.h"

namespace {

using game::RosterRow;

// The written form of one row, held as plain literals so that an edit to the roster cannot change
// both sides at once. The prefix yields four saved keys, but the weapon key stands apart because
// it cannot be derived: Su35 has prefix "su35" and weapon key "su30Sulfur".
struct Expected {
    const char* aircraft;
    const char* prefix;
    const char* itemWeaponKey;
    float hp;
    float spd;
    int32_t unlock;
    const char* battleObject;
    const char* load;
    const char* save;
    const char* pick;
    const char* stats;
};

// A row's position here is the index saved as the player's selection, so the order matters as much
// as the spelling. Irregular names such as "hari", "rafal", "typn" and "f35" are the stored ones
// and must stay as they are. One row too many fails to compile; one too few leaves a last row of
// null pointers.
const Expected kTable[game::kRosterSize] = {
    {"F86", "f86", "F86Sulfur", 100, 0.07f, 0, "playerF86", "F86Load", "F86Save", "PlayerF86", "F86Load"},
    {"Mig21", "mig21", "Mig21Sulfur", 110, 0.08f, 30, "playerMig21", "Mig21Load", "Mig21Save", "PlayerMig21",
     "Mig21Load"},
    {"F4", "f4", "F4Sulfur", 120, 0.1f, 100, "playerF4", "F4Load", "F4Save", "PlayerF4", "F4Load"},
    {"F5", "f5", "F5Sulfur", 130, 0.1f, 200, "playerF5", "F5Load", "F5Save", "PlayerF5", "F5Load"},
    {"F16", "f16", "F16Sulfur", 140, 0.11f, 300, "playerF16", "F16Load", "F16Save", "PlayerF16", "F16Load"},
    {"Su27", "su27", "Su27Sulfur", 150, 0.11f, 400, "playerSu27", "Su27Load", "Su27Save", "PlayerSu27",
     "Su27Load"},
    {"Harrier", "hari", "hariSulfur", 160, 0.11f, 500, "playerHarrier", "HarrierLoad", "HarrierSave",
     "PlayerHari", "HariLoad"},
    {"Mirage", "mirage", "mirageSulfur", 170, 0.11f, 600, "playerMirage", "MirageLoad", "MirageSave",
     "PlayerMirage", "MirageLoad"},
    {"T50", "t50", "t50Sulfur", 180, 0.11f, 700, "playerT50", "T50Load", "T50Save", "PlayerT50", "T50Load"},
    {"Su35", "su35", "su30Sulfur", 190, 0.11f, 800, "playerSu35", "Su35Load", "Su35Save", "PlayerSu35",
     "Su35Load"},
    {"F18", "f18", "f18Sulfur", 200, 0.11f, 900, "playerF18", "F18Load", "F18Save", "PlayerF18", "F18Load"},
    {"Rafale", "rafal", "rafalSulfur", 210, 0.11f, 1000, "playerRafale", "RafaleLoad", "RafaleSave",
     "PlayerRafale", "RafaleLoad"},
    {"Fa50", "fa50", "fa50Sulfur", 220, 0.11f, 1100, "playerFa50", "Fa50Load", "Fa50Save", "PlayerFa50",
     "Fa50Load"},
    {"F15", "f15", "f15Sulfur", 230, 0.11f, 1200, "playerF15", "F15Load", "F15Save", "PlayerF15", "F15Load"},
    {"Typoon", "typn", "typnSulfur", 240, 0.11f, 1300, "playerTypoon", "TypoonLoad", "TypoonSave",
     "PlayerTypoon", "TypoonLoad"},
    {"A10", "a10", "a10Sulfur", 250, 0.11f, 1400, "playerA10", "A10Load", "A10Save", "PlayerA10", "A10Load"},
    {"F35A", "f35", "f35Sulfur", 260, 0.11f, 1500, "playerF35a", "F35ALoad", "F35ASave", "PlayerF35",
     "F35Load"},
};

TEST(Roster, EveryRowMatchesTheTable) {
    for (int32_t i = 0; i < game::kRosterSize; ++i) {
        const Expected& e = kTable[i];
        SCOPED_TRACE(e.aircraft);
        const RosterRow* row = game::RosterRowFor(i);
        // A fatal check, since the lines below read through the pointer.
        ASSERT_NE(row, nullptr);
        // Comparing addresses shows that the lookup returns the shared table's own row and not a
        // copy.
        EXPECT_EQ(row, &game::Roster()[static_cast<size_t>(i)]);
        EXPECT_EQ(row->index, i);
        EXPECT_EQ(row->aircraft, e.aircraft);
        EXPECT_EQ(row->prefix, e.prefix);
        // The four status keys are the prefix plus a fixed ending, so the Harrier's level is kept
        // under "harilv", not "harrierlv".
        EXPECT_EQ(row->lvKey, std::string(e.prefix) + "lv");
        EXPECT_EQ(row->hpKey, std::string(e.prefix) + "hp");
        EXPECT_EQ(row->spdKey, std::string(e.prefix) + "spd");
        EXPECT_EQ(row->expKey, std::string(e.prefix) + "exp");
        EXPECT_EQ(row->itemWeaponKey, e.itemWeaponKey);
        EXPECT_EQ(row->hangarHp, e.hp);
        EXPECT_EQ(row->hangarSpd, e.spd);
        EXPECT_EQ(row->unlockDecorations, e.unlock);
        EXPECT_EQ(row->battleObject, e.battleObject);
        EXPECT_EQ(row->statusLoadOp, e.load);
        EXPECT_EQ(row->statusSaveOp, e.save);
        EXPECT_EQ(row->hangarPickOp, e.pick);
        // The hangar's statistics operation is a separate name from the status load operation.
        // They agree for most rows, but the Harrier has "HariLoad" against "HarrierLoad" and the
        // F35A "F35Load" against "F35ALoad".
        EXPECT_EQ(row->hangarStatsOp, e.stats);
    }
}

// A set drops duplicates, so two keys with the same spelling make the total fall short. Such a
// clash would let one value overwrite another in the store.
TEST(Roster, AllSavedKeysAreDistinct) {
    std::set<std::string> keys = {std::string(game::kKeyDecoration), std::string(game::kKeyPlayerSelect),
                                  std::string(game::kKeyStageLevel), std::string(game::kKeyScore),
                                  std::string(game::kKeyBestScore),  std::string(game::kKeyScrollbar),
                                  std::string(game::kKeyLoadOnOff),  std::string(game::kKeyInterstitial)};
    for (const RosterRow& row : game::Roster())
        for (const std::string* k : {&row.lvKey, &row.hpKey, &row.spdKey, &row.expKey, &row.itemWeaponKey})
            keys.insert(*k);
    // Eight general keys, four status keys for each of 17 aircraft (68) and one weapon key for
    // each (17) make 93.
    EXPECT_EQ(keys.size(), 8u + 68u + 17u);
}

TEST(Roster, IndexOutsideTheRosterMatchesNoRow) {
    // 17 is the first index past the end. The smallest int is written as a subtraction because the
    // literal 2147483648 does not fit in an int.
    for (int32_t index : {-1, 17, 18, -2147483647 - 1, 2147483647}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(game::RosterRowFor(index), nullptr);
        engine::Store store;
        // The same index now comes from the store. A bad saved selection must yield null, not fall
        // back to aircraft 0, so callers have to test the result.
        store.SetInt(game::kKeyPlayerSelect, index);
        EXPECT_EQ(game::SelectedRow(store), nullptr);
    }
}

TEST(Roster, SelectedRowFollowsPlayerSelect) {
    engine::Store store;
    // Absent: aircraft 0.
    ASSERT_NE(game::SelectedRow(store), nullptr);
    EXPECT_EQ(game::SelectedRow(store)->index, 0);

    // The key is spelled out instead of using the constant, which ties the constant to its stored
    // form. Row 9 is picked because its weapon key does not follow its prefix.
    store.SetInt("PlayerSelect", 9);
    const RosterRow* su35 = game::SelectedRow(store);
    ASSERT_NE(su35, nullptr);
    EXPECT_EQ(su35->aircraft, "Su35");
    EXPECT_EQ(su35->itemWeaponKey, "su30Sulfur");
    EXPECT_EQ(su35->lvKey, "su35lv");
    EXPECT_EQ(su35->expKey, "su35exp");

    // A float under the key is not an index: the reader's default (aircraft 0) applies.
    store.SetFloat("PlayerSelect", 9.0f);
    EXPECT_EQ(game::SelectedRow(store)->index, 0);

    // Clear-all puts aircraft 0 back.
    store.SetInt("PlayerSelect", 16);
    // 16 is the last valid row, so the 0 read afterwards can only come from the cleared key.
    store.DeleteAll();
    EXPECT_EQ(game::SelectedRow(store)->index, 0);
}

// Reads use 0 as the default, so a flag stored under a different spelling looks the same as one
// never set.
TEST(Roster, ItemWeaponFlagIsReadUnderItsExactName) {
    engine::Store store;
    const RosterRow& f86 = *game::RosterRowFor(0);
    store.SetInt("f86Sulfur", 1);  // small first letter: another key
    EXPECT_EQ(store.GetInt(f86.itemWeaponKey, 0), 0);
    store.SetInt("F86Sulfur", 1);
    EXPECT_EQ(store.GetInt(f86.itemWeaponKey, 0), 1);

    const RosterRow& su35 = *game::RosterRowFor(9);
    store.SetInt("su35Sulfur", 1);  // built from the prefix: not the flag's name
    EXPECT_EQ(store.GetInt(su35.itemWeaponKey, 0), 0);
}

// The row supplies the fallback for health and speed, which is how an aircraft never flown still
// has figures to show.
TEST(Roster, FreshStoreShowsTheHangarDefaults) {
    engine::Store store;
    const RosterRow& row = *game::SelectedRow(store);
    EXPECT_EQ(store.GetInt(row.lvKey, game::kHangarDefaultLevel), 1);
    EXPECT_EQ(store.GetFloat(row.hpKey, row.hangarHp), 100.0f);
    // Speed is stored as a small factor and shown times 100, so 0.07 appears as 7.
    EXPECT_FLOAT_EQ(store.GetFloat(row.spdKey, row.hangarSpd) * 100.0f, 7.0f);
    EXPECT_TRUE(store.Snapshot().empty());  // reading created nothing
}

}  // namespace
