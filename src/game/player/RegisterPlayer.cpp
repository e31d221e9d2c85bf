#include "game/GameClasses.h"
#include "game/player/PlayerCtrol.h"

namespace game {

// Every component class of this subsystem, for the loader, messages and copies.
void RegisterPlayer(engine::World& world) {
    world.RegisterClass(PlayerCtrol::Describe());
}

}  // namespace game
