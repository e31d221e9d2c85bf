#include "game/GameClasses.h"
#include "game/player/FollowHPbar.h"
#include "game/player/KeyboardSteering.h"
#include "game/player/PlayerCtrol.h"
#include "game/player/PlayerRotate.h"
#include "game/player/TargetObj.h"

namespace game {

// Every component class of this subsystem, for the loader, messages and copies.
void RegisterPlayer(engine::World& world) {
    world.RegisterClass(PlayerCtrol::Describe());
    world.RegisterClass(PlayerRotate::Describe());
    world.RegisterClass(KeyboardSteering::Describe());
    world.RegisterClass(TargetObj::Describe());
    world.RegisterClass(FollowHPbar::Describe());
}

}  // namespace game
