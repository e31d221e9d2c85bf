#pragma once
// The local top ten of runs, kept in the saved progress store under keys of its own:
//   "rankCount" (int, 0..10) and, for each place i from 0 (the best) to rankCount − 1,
//   "rank<i>score", "rank<i>plane" (roster index flown) and "rank<i>date" (local date as YYYYMMDD),
//   all ints.
// Places are ordered by score, highest first; a run that ties an earlier one goes below it. A run
// enters while fewer than ten are kept or when it beats the tenth, which then drops out. Clear-all
// erases the table with everything else.
#include <cstdint>
#include <vector>

namespace engine {
class Store;
}

namespace game {

struct RankEntry {
    int32_t score = 0;
    int32_t plane = 0;
    int32_t date = 0;
    bool operator==(const RankEntry&) const = default;
};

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
