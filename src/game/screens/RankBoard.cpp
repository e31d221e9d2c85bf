/*
 * Turns the stored runs into label text once, in Start, and offers the way back to the hangar.
 * RowText is static and works only from the place and run passed to it.
 */
#include "game/screens/RankBoard.h"

#include <cstdio>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/progress/Roster.h"

namespace game {

std::string RankBoard::RowText(int32_t place, const RankEntry& run) {
    // A null row prints "?" instead of an aircraft name.
    const RosterRow* row = RosterRowFor(run.plane);
    char date[40] = "";
    // Integer division splits the packed date: 20250131 gives 2025, 1 and 31. A date of 0 leaves
    // the buffer empty and drops its separator.
    if (run.date > 0)
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", run.date / 10000, run.date / 100 % 100,
                      run.date % 100);
    std::string out;
    engine::AssignConcat(
        out, {engine::NumberText(place + 1).view(), ".  ", engine::NumberText(run.score).view(), "  ",
              row ? row->aircraft : std::string_view("?"), run.date > 0 ? "  " : "", date});
    return out;
}

void RankBoard::Start() {
    const std::vector<RankEntry> runs = RankTable::Load(world().store());
    // Walks the labels, not the runs: with 3 runs and 10 labels, the last 7 are blanked.
    for (size_t i = 0; i < rows.size(); ++i)
        if (engine::Text* t = rows[i].get())
            t->SetText(i < runs.size() ? RowText(static_cast<int32_t>(i), runs[i]) : "");
    if (engine::GameObject* note = emptyNote.get()) note->SetActive(runs.empty());
}

void RankBoard::HomeMove() {
    world().LoadScene("main");
}

const engine::ClassInfo& RankBoard::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<RankBoard>("RankBoard")
                                              .Field<&RankBoard::rows>("rows")
                                              .Field<&RankBoard::emptyNote>("emptyNote")
                                              .Op<&RankBoard::HomeMove>("HomeMove")
                                              .Build();
    return info;
}

}  // namespace game
