#include "game/GameClasses.h"
#include "game/presentation/Cloud.h"
#include "game/presentation/HitFeedback.h"
#include "game/presentation/PosCloud.h"
#include "game/presentation/ShakeCamera.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/YRNPlaySound.h"

namespace game {

// Every component class of this subsystem, for the loader, messages and copies.
void RegisterPresentation(engine::World& world) {
    (void)world;
    world.RegisterClass(SoundManager::Describe());
    world.RegisterClass(YRN::YRNPlaySound::Describe());
    world.RegisterClass(ShakeCamera::Describe());
    world.RegisterClass(PosCloud::Describe());
    world.RegisterClass(Cloud::Describe());
    world.RegisterClass(HitFeedback::Describe());
}

}  // namespace game
