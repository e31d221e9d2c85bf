#pragma once
// One effect of a pickup: the message `functionName` with `functionParameter` sent to the first
// object tagged `functionTargetTag`, `functionDelay` seconds after the pick-up. Receivers that take
// whole numbers get the parameter rounded by the message mechanism.
#include <string>

#include "engine/core/ClassInfo.h"

namespace KORVATH {

struct ItemFunction {
    std::string functionName = "AddScore";
    float functionParameter = 100;
    std::string functionTargetTag = "GameController";
    float functionDelay = 0;  // seconds

    static const engine::RecordInfo& Describe();
};

}  // namespace KORVATH
