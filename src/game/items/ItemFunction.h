#pragma once
// One effect of a pickup: the message `functionName` with `functionParameter` sent to the first
// object tagged `functionTargetTag`, `functionDelay` seconds after the pick-up. Receivers that take
// whole numbers get the parameter rounded by the message mechanism.
#include <string>

#include "engine/core/ClassInfo.h"
#include "game/GameNames.h"

namespace KORVATH {

struct ItemFunction {
    std::string functionName{game::kMsgAddScore};
    float functionParameter = 100;
    std::string functionTargetTag{game::kTagGameController};
    float functionDelay = 0;  // seconds

    static const engine::RecordInfo& Describe();
};

}  // namespace KORVATH
