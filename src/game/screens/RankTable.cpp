/*
 * Keeps the ten best runs in the store as flat integer keys, so the table has no object of its
 * own. Load rebuilds the list from those keys, and Record works on that list: it finds the new
 * run's place, inserts it, trims the tail and writes back just the rows that moved. The rows are
 * taken to be sorted already, since Load does not sort them.
 */
#include "game/screens/RankTable.h"

#include <chrono>
#include <ctime>
#include <string>

#include "engine/core/Format.h"
#include "engine/store/Store.h"

namespace game {

namespace {
constexpr std::string_view kCountKey = "rankCount";

// The place goes between prefix and field, so place 3 and "score" give "rank3score". Load and
// Write both build their keys here, which keeps them in step.
std::string Key(int32_t place, std::string_view field) {
    std::string k;
    engine::AssignConcat(k, {"rank", engine::NumberText(place).view(), field});
    return k;
}

void Write(engine::Store& store, int32_t place, const RankEntry& e) {
    store.SetInt(Key(place, "score"), e.score);
    store.SetInt(Key(place, "plane"), e.plane);
    store.SetInt(Key(place, "date"), e.date);
    store.SetInt(Key(place, "run"), e.run);
}
}  // namespace

std::vector<RankEntry> RankTable::Load(const engine::Store& store) {
    int32_t count = store.GetInt(kCountKey, 0);
    if (count < 0) count = 0;
    if (count > kPlaces) count = kPlaces;
    std::vector<RankEntry> runs;
    runs.reserve(static_cast<size_t>(count));
    // A field missing from the store reads as 0, so a partly written row still loads.
    for (int32_t i = 0; i < count; ++i)
        runs.push_back({store.GetInt(Key(i, "score"), 0), store.GetInt(Key(i, "plane"), 0),
                        store.GetInt(Key(i, "date"), 0), store.GetInt(Key(i, "run"), 0)});
    return runs;
}

// Passing equal scores puts a tie below the earlier run: with 90, 70, 70, 50 kept, a new 70 gets
// place 3, rows 3 and 4 are written and the count becomes 5.
int32_t RankTable::Record(engine::Store& store, const RankEntry& run) {
    std::vector<RankEntry> runs = Load(store);
    size_t place = 0;
    while (place < runs.size() && runs[place].score >= run.score) ++place;
    // Place 10 is reached only when ten kept runs all score at least as much; returning here
    // leaves the store untouched.
    if (place >= static_cast<size_t>(kPlaces)) return -1;
    runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(place), run);
    if (runs.size() > static_cast<size_t>(kPlaces)) runs.pop_back();
    for (size_t i = place; i < runs.size(); ++i) Write(store, static_cast<int32_t>(i), runs[i]);
    store.SetInt(kCountKey, static_cast<int32_t>(runs.size()));
    return static_cast<int32_t>(place);
}

int32_t RankTable::Today() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    if (!localtime_r(&now, &local)) return 0;
    // tm_year counts from 1900 and tm_mon from 0, hence the two offsets: year 100, month 0, day 2
    // gives 20000102. A failed conversion has already returned 0.
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

}  // namespace game
