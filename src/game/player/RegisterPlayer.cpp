#include "game/GameClasses.h"

namespace game {

// Every component class of this subsystem, for the loader, messages and copies.
void RegisterPlayer(engine::World& world) {
    (void)world;
}

}  // namespace game
