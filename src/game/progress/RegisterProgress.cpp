#include "game/GameClasses.h"
#include "game/progress/PlayerStatus.h"

namespace game {

// Every component class of this subsystem, for the loader, messages and copies.
void RegisterProgress(engine::World& world) {
    world.RegisterClass(PlayerStatus::Describe());
}

}  // namespace game
