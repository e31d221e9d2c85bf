#include "game/GameClasses.h"

namespace game {

// Every component class of this subsystem, for the loader, messages and copies.
void RegisterScreens(engine::World& world) {
    (void)world;
}

}  // namespace game
