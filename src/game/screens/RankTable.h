#pragma once
// The local top ten of runs, kept in the saved progress store under keys of its own:
//   "rankCount" (int, 0..10) and, for each place i from 0 (the best) to rankCount − 1,
//   "rank<i>score", "rank<i>plane" (roster index flown), "rank<i>date" (local date as YYYYMMDD) and
//   "rank<i>run" (the number of the run's kept replay, 0 for none), all ints.
// Places are ordered by score, highest first; a run that ties an earlier one goes below it. A run
// enters while fewer than ten are kept or when it beats the tenth, which then drops out. Clear-all
// erases the table with everything else.
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {
class Store;
}

namespace game {

struct RankEntry {
    int32_t score = 0;
    int32_t plane = 0;
    int32_t date = 0;
    int32_t run = 0;  // the run's replay (RunRecorder's run number), 0 for none
    bool operator==(const RankEntry&) const = default;
};

// The number of the battle just flown, as the window's run recorder wrote it when the battle began
// (int; absent or 0 when nothing recorded it). The results screen takes it into the table and
// sets it back to 0, so that a battle nobody recorded never gets another battle's replay.
inline constexpr std::string_view kKeyLastRun = "lastRun";

class RankTable {
  public:
    static constexpr int32_t kPlaces = 10;
    // The kept runs, best first. A count outside 0..10 in the store is read as clamped into it.
    static std::vector<RankEntry> Load(const engine::Store& store);
    // Enters a run; returns its place (0 = best), or -1 when it did not make the table.
    static int32_t Record(engine::Store& store, const RankEntry& run);
    // Today's local date as YYYYMMDD.
    static int32_t Today();
};

}  // namespace game
