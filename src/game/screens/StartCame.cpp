/*
 * Offers scene data one named operation, SceneMove, which loads the "game" scene without reading
 * any component state.
 */
#include "game/screens/StartCame.h"

#include "engine/core/World.h"

namespace game {

void StartCame::SceneMove() {
    world().LoadScene("game");
}

const engine::ClassInfo& StartCame::Describe() {
    static const engine::ClassInfo info =
        engine::ClassBuilder<StartCame>("StartCame").Op<&StartCame::SceneMove>("SceneMove").Build();
    return info;
}

}  // namespace game
