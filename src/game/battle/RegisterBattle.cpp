#include "game/GameClasses.h"
#include "game/battle/DestroyPanel.h"
#include "game/battle/GameCantrollor.h"
#include "game/battle/RemoveAfter.h"

namespace game {

// Every component class of this subsystem, for the loader, messages and copies.
void RegisterBattle(engine::World& world) {
    world.RegisterClass(GameCantrollor::Describe());
    world.RegisterClass(DestroyPanel::Describe());
    world.RegisterClass(RemoveAfter::Describe());
}

}  // namespace game
