#include "game/GameClasses.h"
#include "game/items/Item.h"

namespace game {

// Every component class of this subsystem, for the loader, messages and copies.
void RegisterItems(engine::World& world) {
    world.RegisterClass(Item::Describe());
}

}  // namespace game
