/*
 * Initialises mediation in Awake and hides the banner in Start, looking the service up through the
 * world each time, so it also works with no ads installed.
 */
#include "game/ads/AdMobGame.h"

#include "game/ads/AdServices.h"

namespace game {

void AdMobGame::Awake() {
    AdServices::Mediation(world()).Initialize();
}
void AdMobGame::Start() {
    HideBanner();
}
void AdMobGame::HideBanner() {
    AdServices::Mediation(world()).HideBanner();
}

const engine::ClassInfo& AdMobGame::Describe() {
    static const engine::ClassInfo info =
        engine::ClassBuilder<AdMobGame>("AdMobGame").Op<&AdMobGame::HideBanner>("HideBanner").Build();
    return info;
}

}  // namespace game
