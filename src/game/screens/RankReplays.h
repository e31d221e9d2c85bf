#pragma once
// The top ten's replays: before its first frame (after RankBoard has written the rows) every row
// whose run kept its replay becomes a button that plays the run back in the window (through the
// host's engine::ReplayPlayback; the playback comes back to this scene), and its label gets
// `playMark` after it; `hint` is shown only when at least one row can be played. Where nothing can
// play replays back (no such service, as in headless runs) the board stays as it is.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Refs.h"
#include "game/screens/RankBoard.h"

namespace game {

class RankReplays : public engine::Component {
    ENGINE_COMPONENT(RankReplays)
  public:
    engine::ComponentRef<RankBoard> board;
    engine::ObjectRef hint;
    std::string playMark = "   \xE2\x96\xB6";  // three spaces and a play triangle

    void Start() override;
    // Plays the run kept at `place` (0 = best) back; nothing if it has no replay.
    void PlayPlace(int32_t place);

    int32_t playableRows() const { return playable_; }

  private:
    int32_t playable_ = 0;
};

}  // namespace game
