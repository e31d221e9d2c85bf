#include "game/GameClasses.h"
#include "game/enemies/EnemyControllor.h"
#include "game/enemies/ItemFlightCtrl.h"

namespace game {

// Every component class of this subsystem, for the loader, messages and copies.
void RegisterEnemies(engine::World& world) {
    world.RegisterClass(EnemyControllor::Describe());
    world.RegisterClass(ItemFlightCtrl::Describe());
}

}  // namespace game
