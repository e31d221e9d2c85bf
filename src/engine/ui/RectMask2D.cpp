/*
 * Describes a component without fields: its presence alone marks the mask.
 */
#include "engine/ui/RectMask2D.h"

namespace engine {

const ClassInfo& RectMask2D::Describe() {
    static const ClassInfo info = ClassBuilder<RectMask2D>("RectMask2D").Build();
    return info;
}

}  // namespace engine
