#pragma once
// The aircraft roster: seventeen fixed rows, indexed 0 to 16 by the saved "PlayerSelect", each with
// the key names its saved status lives under and the names other components give it. Also the
// names of the general saved keys.
//
// The key strings are built once, on first use of the roster, so passing them to the store costs no
// allocation.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Store;
}

namespace game {

// General saved keys (each always used with one type).
inline constexpr std::string_view kKeyDecoration = "decoration";      // int, decorations earned
inline constexpr std::string_view kKeyPlayerSelect = "PlayerSelect";  // int, selected roster index
inline constexpr std::string_view kKeyStageLevel = "stageLevel";      // int, wave index the battle starts at
inline constexpr std::string_view kKeyScore = "score";                // int, score of the latest run
inline constexpr std::string_view kKeyBestScore = "bestScore";        // int, best run score
inline constexpr std::string_view kKeyScrollbar = "scrollbar";        // float, hangar list position 0..1
inline constexpr std::string_view kKeyLoadOnOff = "LoadOnOff";        // int, 1 once a status was saved
inline constexpr std::string_view kKeyInterstitial = "Interstitial";  // int, results since the last ad

inline constexpr int32_t kRosterSize = 17;
inline constexpr int32_t kHangarDefaultLevel = 1;  // the hangar's level for an aircraft never flown

struct RosterRow {
    int32_t index;
    std::string_view aircraft;  // the name the aircraft's operations and fields carry ("F86")
    std::string_view prefix;    // of the four status keys ("f86")

    // Saved keys: status is int lv, float hp, float spd, float exp; the item-weapon flag is an int.
    std::string lvKey;
    std::string hpKey;
    std::string spdKey;
    std::string expKey;
    std::string itemWeaponKey;  // not built from the prefix: "F86Sulfur", "su30Sulfur" for Su35

    float hangarHp;             // shown by the hangar while hpKey is absent
    float hangarSpd;            // shown by the hangar while spdKey is absent
    int32_t unlockDecorations;  // decorations at which the hangar unlocks it (0: always)

    // Names other components give this row.
    std::string_view battleObject;   // the battle scene's aircraft object field ("playerF86")
    std::string_view statusLoadOp;   // aircraft status load operation ("F86Load")
    std::string_view statusSaveOp;   // aircraft status save operation ("F86Save")
    std::string_view hangarPickOp;   // hangar select handler ("PlayerF86")
    std::string_view hangarStatsOp;  // hangar statistics routine ("F86Load")

    // The hangar scene's fields for this row's widgets (see MainGameManager).
    struct HangarFields {
        std::string_view lockImage;  // "" for the F86, which has none; "mig21lockImage", "f4LockImage"
        std::string_view toggle;     // "togglef86", "toggleMig21"
        std::string picture;         // the highlight image: the prefix ("f86")
        std::string slider;          // prefix + "slider"
        std::string level;           // prefix + "lv"
        std::string speed;           // prefix + "spd"
        std::string health;          // prefix + "hp"
    } hangar;
};

// All rows in index order.
const std::array<RosterRow, kRosterSize>& Roster();
// The row with that index, or nullptr for an index outside 0..16 (such an index matches no row,
// so no per-aircraft key is read or written for it).
const RosterRow* RosterRowFor(int32_t index);
// The row of the saved "PlayerSelect" (default 0), or nullptr when it holds no roster index.
const RosterRow* SelectedRow(const engine::Store& store);

}  // namespace game
