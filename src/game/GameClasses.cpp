/*
 * Runs the nine subsystem registration functions on one world in a fixed order, so a host needs
 * one call.
 */
#include "game/GameClasses.h"

namespace game {

void RegisterGameClasses(engine::World& world) {
    RegisterBattle(world);
    RegisterPlayer(world);
    RegisterWeapons(world);
    RegisterEnemies(world);
    RegisterItems(world);
    RegisterProgress(world);
    RegisterScreens(world);
    RegisterPresentation(world);
    RegisterAds(world);
}

}  // namespace game
