/*
 * Builds the field table of a pickup effect once and shares it; the four names listed are the
 * message, its parameter, its receiver's tag and its delay, which Item reads when it runs an
 * effect.
 */
#include "game/items/ItemFunction.h"

namespace KORVATH {

const engine::RecordInfo& ItemFunction::Describe() {
    static const engine::RecordInfo info = engine::RecordBuilder<ItemFunction>("ItemFunction")
                                               .Field<&ItemFunction::functionName>("functionName")
                                               .Field<&ItemFunction::functionParameter>("functionParameter")
                                               .Field<&ItemFunction::functionTargetTag>("functionTargetTag")
                                               .Field<&ItemFunction::functionDelay>("functionDelay")
                                               .Build();
    return info;
}

}  // namespace KORVATH
