/*
 * Makes the rank board's rows playable where a replay exists. Start matches the kept runs to the
 * board's labels, marks the playable ones and gives each a button that calls PlayPlace with its
 * place. PlayPlace loads the table again and starts the replay. Both need the ReplayPlayback
 * service and do without replays when it is absent.
 */
#include "game/screens/RankReplays.h"

#include "engine/core/GameObject.h"
#include "engine/core/ReplayPlayback.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/screens/RankTable.h"

namespace game {

const engine::ClassInfo& RankReplays::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<RankReplays>("RankReplays")
                                              .Field<&RankReplays::board>("board")
                                              .Field<&RankReplays::hint>("hint")
                                              .Field<&RankReplays::playMark>("playMark")
                                              .Op<&RankReplays::PlayPlace>("PlayPlace")
                                              .Build();
    return info;
}

void RankReplays::Start() {
    playable_ = 0;
    auto* playback = world().GetService<engine::ReplayPlayback>();
    const RankBoard* b = board.get();
    if (playback && b) {
        const std::vector<RankEntry> runs = RankTable::Load(world().store());
        // Stops at the shorter of the two lists, so spare labels or surplus runs are ignored.
        for (size_t i = 0; i < runs.size() && i < b->rows.size(); ++i) {
            engine::Text* label = b->rows[i].get();
            // Skipped rows still use up their index, so a place always matches its position in the
            // table.
            if (!label || runs[i].run <= 0 || !playback->CanPlay(runs[i].run)) continue;
            // Appended to the row text the board wrote, so the board has to fill its rows first.
            label->text += playMark;
            engine::GameObject& row = label->gameObject();
            auto* button = row.GetComponent<engine::Button>();
            if (!button) button = row.AddComponent<engine::Button>();
            // The listener holds a reference it resolves at each tap, not a bare pointer, so a tap
            // after this component is gone does nothing.
            engine::ComponentRef<RankReplays> self(this);
            const auto place = static_cast<int32_t>(i);
            button->AddListener([self, place] {
                if (RankReplays* r = self.get()) r->PlayPlace(place);
            });
            ++playable_;
        }
    }
    // Also hides the hint when there is no service or board, as the count is then still 0.
    if (engine::GameObject* h = hint.get()) h->SetActive(playable_ > 0);
}

// Can be called by name with any place, so it repeats the checks; negatives are rejected before
// the cast to size_t. Places count from 0, the top row.
void RankReplays::PlayPlace(int32_t place) {
    auto* playback = world().GetService<engine::ReplayPlayback>();
    const std::vector<RankEntry> runs = RankTable::Load(world().store());
    if (!playback || place < 0 || static_cast<size_t>(place) >= runs.size() || runs[place].run <= 0) return;
    playback->Play(runs[static_cast<size_t>(place)].run, world().sceneName());
}

}  // namespace game
