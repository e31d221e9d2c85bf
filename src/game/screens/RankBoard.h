#pragma once
// The "Rank" scene's board: before its first frame it writes the kept runs (RankTable), best first,
// into `rows` — "1.  1234  F86  2025-01-31" — clears the labels of empty places, and activates
// `emptyNote` only when no run is kept. HomeMove (bound to its button) loads the hangar "main";
// the board never leads back to the results screen, which would grant the same run's decorations
// again.
#include <string>
#include <vector>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Refs.h"
#include "engine/ui/Text.h"
#include "game/screens/RankTable.h"

namespace game {

class RankBoard : public engine::Component {
    ENGINE_COMPONENT(RankBoard)
  public:
    std::vector<engine::ComponentRef<engine::Text>> rows;  // one label per place, best first
    engine::ObjectRef emptyNote;                           // shown while no run is kept

    static std::string RowText(int32_t place, const RankEntry& run);

    void Start() override;
    void HomeMove();
};

}  // namespace game
