#include "game/GameClasses.h"
#include "game/weapons/ExplosionCrl.h"
#include "game/weapons/Shot.h"
#include "game/weapons/ShotSkil.h"
#include "game/weapons/WeaponCtrol.h"
#include "game/weapons/WeaponItemCtrl.h"

namespace game {

// Every component class of this subsystem, for the loader, messages and copies.
void RegisterWeapons(engine::World& world) {
    world.RegisterClass(WeaponCtrol::Describe());
    world.RegisterClass(WeaponItemCtrl::Describe());
    world.RegisterClass(Shot::Describe());
    world.RegisterClass(ShotSkil::Describe());
    world.RegisterClass(ExplosionCrl::Describe());
}

}  // namespace game
