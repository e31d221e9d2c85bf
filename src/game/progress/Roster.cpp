/*
 * Holds the aircraft table and answers lookups in it. The literal names sit in a compile-time
 * table; BuildRoster joins them with the key strings and numbers that follow from a row's prefix
 * or position. Roster() keeps the single built copy, and both lookups hand out pointers into it.
 * RosterRowFor does the range check, and SelectedRow reaches the table through it, so a bad saved
 * index ends as nullptr.
 */
#include "game/progress/Roster.h"

#include "engine/store/Store.h"

namespace game {
namespace {

// The rows below fill these fields by position, and nearly all have the same type. A field added,
// removed or moved here needs the same change in each row, since swapped names would still
// compile. The views point at string literals, which live as long as the program.
struct RowData {
    std::string_view aircraft;
    // Start of the four status keys and of the hangar's widget names, so changing it would cut an
    // aircraft off from its saved status.
    std::string_view prefix;
    std::string_view itemWeaponKey;
    float hangarSpd;
    std::string_view battleObject;
    std::string_view statusLoadOp;
    std::string_view statusSaveOp;
    std::string_view hangarPickOp;
    // Kept apart from statusLoadOp because the two can differ: the Harrier has "HarrierLoad" there
    // and "HariLoad" here.
    std::string_view hangarStatsOp;
    std::string_view hangarLockImage;
    std::string_view hangarToggle;
};

// The names differ between places (Harrier/Hari, F35A/F35, playerF35a, toggleMig21/togglet50), so
// each is written out.
constexpr std::array<RowData, kRosterSize> kRows = {{
    {"F86", "f86", "F86Sulfur", 0.07f, "playerF86", "F86Load", "F86Save", "PlayerF86", "F86Load", "",
     "togglef86"},
    {"Mig21", "mig21", "Mig21Sulfur", 0.08f, "playerMig21", "Mig21Load", "Mig21Save", "PlayerMig21",
     "Mig21Load", "mig21lockImage", "toggleMig21"},
    {"F4", "f4", "F4Sulfur", 0.1f, "playerF4", "F4Load", "F4Save", "PlayerF4", "F4Load", "f4LockImage",
     "toggleF4"},
    {"F5", "f5", "F5Sulfur", 0.1f, "playerF5", "F5Load", "F5Save", "PlayerF5", "F5Load", "f5LockImage",
     "toggleF5"},
    {"F16", "f16", "F16Sulfur", 0.11f, "playerF16", "F16Load", "F16Save", "PlayerF16", "F16Load",
     "f16LockImage", "toggleF16"},
    {"Su27", "su27", "Su27Sulfur", 0.11f, "playerSu27", "Su27Load", "Su27Save", "PlayerSu27", "Su27Load",
     "su27LockImage", "toggleSu27"},
    {"Harrier", "hari", "hariSulfur", 0.11f, "playerHarrier", "HarrierLoad", "HarrierSave", "PlayerHari",
     "HariLoad", "hariLockImage", "toggleHari"},
    {"Mirage", "mirage", "mirageSulfur", 0.11f, "playerMirage", "MirageLoad", "MirageSave", "PlayerMirage",
     "MirageLoad", "mirageLockImage", "toggleMirage"},
    {"T50", "t50", "t50Sulfur", 0.11f, "playerT50", "T50Load", "T50Save", "PlayerT50", "T50Load",
     "t50LockImage", "togglet50"},
    {"Su35", "su35", "su30Sulfur", 0.11f, "playerSu35", "Su35Load", "Su35Save", "PlayerSu35", "Su35Load",
     "su35LockImage", "togglesu35"},
    {"F18", "f18", "f18Sulfur", 0.11f, "playerF18", "F18Load", "F18Save", "PlayerF18", "F18Load",
     "f18LockImage", "togglef18"},
    {"Rafale", "rafal", "rafalSulfur", 0.11f, "playerRafale", "RafaleLoad", "RafaleSave", "PlayerRafale",
     "RafaleLoad", "rafalLockImage", "togglerafal"},
    {"Fa50", "fa50", "fa50Sulfur", 0.11f, "playerFa50", "Fa50Load", "Fa50Save", "PlayerFa50", "Fa50Load",
     "fa50LockImage", "togglefa50"},
    {"F15", "f15", "f15Sulfur", 0.11f, "playerF15", "F15Load", "F15Save", "PlayerF15", "F15Load",
     "f15LockImage", "togglef15"},
    {"Typoon", "typn", "typnSulfur", 0.11f, "playerTypoon", "TypoonLoad", "TypoonSave", "PlayerTypoon",
     "TypoonLoad", "typnLockImage", "toggletypn"},
    {"A10", "a10", "a10Sulfur", 0.11f, "playerA10", "A10Load", "A10Save", "PlayerA10", "A10Load",
     "a10LockImage", "togglea10"},
    {"F35A", "f35", "f35Sulfur", 0.11f, "playerF35a", "F35ALoad", "F35ASave", "PlayerF35", "F35Load",
     "f35LockImage", "togglef35"},
}};

// Reserving the full length first keeps the two appends to one allocation at most.
std::string Concat(std::string_view a, std::string_view b) {
    std::string s;
    s.reserve(a.size() + b.size());
    s.append(a).append(b);
    return s;
}

std::array<RosterRow, kRosterSize> BuildRoster() {
    std::array<RosterRow, kRosterSize> rows{};
    for (int32_t i = 0; i < kRosterSize; ++i) {
        const RowData& d = kRows[static_cast<size_t>(i)];
        RosterRow& r = rows[static_cast<size_t>(i)];
        // The index equals the row's place in the array, which is what lets RosterRowFor find a
        // row by plain subscript.
        r.index = i;
        r.aircraft = d.aircraft;
        r.prefix = d.prefix;
        r.lvKey = Concat(d.prefix, "lv");
        r.hpKey = Concat(d.prefix, "hp");
        r.spdKey = Concat(d.prefix, "spd");
        r.expKey = Concat(d.prefix, "exp");
        r.itemWeaponKey = std::string(d.itemWeaponKey);
        // Rises by 10 with each row: 100 for row 0, 110 for row 1 and 260 for row 16.
        r.hangarHp = 100.0f + 10.0f * static_cast<float>(i);
        r.hangarSpd = d.hangarSpd;
        // Gives 0, 30, 100, 200 and so on up to 1500 for row 16. The values must keep rising with
        // the index, because HangarMilestones::UnlockedCount stops at the first threshold not
        // reached.
        r.unlockDecorations = i == 0 ? 0 : i == 1 ? 30 : 100 * (i - 1);
        r.battleObject = d.battleObject;
        r.statusLoadOp = d.statusLoadOp;
        r.statusSaveOp = d.statusSaveOp;
        r.hangarPickOp = d.hangarPickOp;
        r.hangarStatsOp = d.hangarStatsOp;
        r.hangar.lockImage = d.hangarLockImage;
        r.hangar.toggle = d.hangarToggle;
        r.hangar.picture = std::string(d.prefix);
        r.hangar.slider = Concat(d.prefix, "slider");
        r.hangar.level = Concat(d.prefix, "lv");
        r.hangar.speed = Concat(d.prefix, "spd");
        r.hangar.health = Concat(d.prefix, "hp");
    }
    return rows;
}

}  // namespace

const std::array<RosterRow, kRosterSize>& Roster() {
    // Built on the first call and kept until the program ends, so references and row pointers
    // taken from it stay valid.
    static const std::array<RosterRow, kRosterSize> rows = BuildRoster();
    return rows;
}

const RosterRow* RosterRowFor(int32_t index) {
    // Tested before the cast below, where a negative index would turn into a huge unsigned one.
    if (index < 0 || index >= kRosterSize) return nullptr;
    return &Roster()[static_cast<size_t>(index)];
}

const RosterRow* SelectedRow(const engine::Store& store) {
    // With nothing saved the default 0 selects the F86. A saved 17 gives nullptr, so callers must
    // test the result.
    return RosterRowFor(store.GetInt(kKeyPlayerSelect, 0));
}

}  // namespace game
