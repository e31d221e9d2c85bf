#pragma once
// Enters the run that just ended into the local top ten (RankTable) when the results screen opens:
// before its first frame it records the saved "score" with the saved "PlayerSelect", the date and
// the number of the run's replay ("lastRun", then set back to 0).
// Belongs on the results scene only, which a battle is the only way into.
#include <cstdint>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"

namespace game {

class RankRecorder : public engine::Component {
    ENGINE_COMPONENT(RankRecorder)
  public:
    int32_t fixedDate = 0;  // data: a YYYYMMDD date to record instead of today's (fixtures, replays)
    int32_t place = -1;     // set in Start: the run's place, or -1 when it did not enter

    void Start() override;
};

}  // namespace game
