/*
 * Takes the frame's time off first and tests afterwards, so a life of 1 second at 0.25 seconds a
 * frame ends in the fourth frame.
 */
#include "game/battle/RemoveAfter.h"

#include "engine/core/World.h"

namespace game {

void RemoveAfter::Update() {
    removeAfter -= deltaTime();
    if (removeAfter <= 0) world().Destroy(&gameObject());
}

const engine::ClassInfo& RemoveAfter::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<RemoveAfter>("RemoveAfter")
                                              .Field<&RemoveAfter::removeAfter>("removeAfter")
                                              .Build();
    return info;
}

}  // namespace game
