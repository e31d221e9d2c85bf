/*
 * Turns the saved result of the last battle into a RankEntry, records it in the rank table and
 * keeps the place it got.
 */
#include "game/screens/RankRecorder.h"

#include "engine/core/World.h"
#include "engine/store/Store.h"
#include "game/progress/Roster.h"
#include "game/screens/RankTable.h"

namespace game {

void RankRecorder::Start() {
    engine::Store& store = world().store();
    RankEntry run;
    run.score = store.GetInt(kKeyScore, 0);
    run.plane = store.GetInt(kKeyPlayerSelect, 0);
    // Zero means no fixed date; 20250131 would record 31 January 2025.
    run.date = fixedDate != 0 ? fixedDate : RankTable::Today();
    run.run = store.GetInt(kKeyLastRun, 0);
    place = RankTable::Record(store, run);
    // Cleared only after the entry has taken the number, so a later recording cannot claim the
    // same replay.
    if (run.run != 0) store.SetInt(kKeyLastRun, 0);
}

const engine::ClassInfo& RankRecorder::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<RankRecorder>("RankRecorder")
                                              .Field<&RankRecorder::fixedDate>("fixedDate")
                                              .Build();
    return info;
}

}  // namespace game
