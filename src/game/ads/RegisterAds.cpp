#include "game/GameClasses.h"
#include "game/ads/AdMobGame.h"
#include "game/ads/AdMobGameOver.h"
#include "game/ads/AdmobMain.h"
#include "game/ads/VideoAdButton.h"

namespace game {

// Every component class of this subsystem, for the loader, messages and copies.
void RegisterAds(engine::World& world) {
    world.RegisterClass(AdmobMain::Describe());
    world.RegisterClass(AdMobGame::Describe());
    world.RegisterClass(AdMobGameOver::Describe());
    world.RegisterClass(VideoAdButton::Describe());
}

}  // namespace game
