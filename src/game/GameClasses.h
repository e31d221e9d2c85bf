#pragma once
// Registration of the game's component classes with the world, one function per subsystem.
#include "engine/core/World.h"

namespace game {

void RegisterBattle(engine::World& world);
void RegisterPlayer(engine::World& world);
void RegisterWeapons(engine::World& world);
void RegisterEnemies(engine::World& world);
void RegisterItems(engine::World& world);
void RegisterProgress(engine::World& world);
void RegisterScreens(engine::World& world);
void RegisterPresentation(engine::World& world);
void RegisterAds(engine::World& world);

// All of the above.
void RegisterGameClasses(engine::World& world);

}  // namespace game
