/*
 * Routes the components' ad calls to the guarded services installed in a world, or to one shared
 * service without ads. Install publishes this object as a world service, the two static lookups
 * find it again on each call, and Tick passes time to both guards.
 */
#include "game/ads/AdServices.h"

#include "game/ads/NoAdService.h"

namespace game {

namespace {
NoAdService& None() {
    static NoAdService none;  // stateless
    return none;
}
}  // namespace

AdServices::AdServices(AdMediationService& mediation, RewardedPlacementService& placements,
                       AdGuardSettings settings)
    : mediation_(mediation, settings.mediation), placements_(placements, settings.placementTimeoutSeconds) {}

AdServices::~AdServices() {
    Uninstall();
}

void AdServices::Install(engine::World& world) {
    Uninstall();
    world.SetService<AdServices>(this);
    installedIn_ = &world;
}

void AdServices::Uninstall() {
    // The world's slot is cleared only if it still holds this object, so destroying an older
    // AdServices does not remove one installed after it.
    if (installedIn_ && installedIn_->GetService<AdServices>() == this)
        installedIn_->SetService<AdServices>(nullptr);
    installedIn_ = nullptr;
}

AdMediationService& AdServices::Mediation(const engine::World& world) {
    if (AdServices* s = world.GetService<AdServices>()) return s->mediation_;
    return None();
}

RewardedPlacementService& AdServices::Placements(const engine::World& world) {
    if (AdServices* s = world.GetService<AdServices>()) return s->placements_;
    return None();
}

void AdServices::Tick(double seconds) {
    mediation_.Tick(seconds);
    placements_.Tick(seconds);
}

void AdServices::EndOfFrame(engine::World& world) {
    Tick(world.deltaTime());
}

}  // namespace game
