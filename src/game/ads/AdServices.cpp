#include "game/ads/AdServices.h"

#include "game/ads/NoAdService.h"

namespace game {

AdServices* AdServices::current_ = nullptr;

namespace {
NoAdService& None() {
    static NoAdService none;  // stateless
    return none;
}
}  // namespace

AdServices::AdServices(AdMediationService& mediation, RewardedPlacementService& placements,
                       AdGuardSettings settings)
    : mediation_(mediation, settings.mediation), placements_(placements, settings.placementTimeoutSeconds) {}

AdServices::~AdServices() { Uninstall(); }

void AdServices::Install() { current_ = this; }

void AdServices::Uninstall() {
    if (current_ == this) current_ = nullptr;
}

AdServices* AdServices::Current() { return current_; }

AdMediationService& AdServices::Mediation() {
    if (current_) return current_->mediation_;
    return None();
}

RewardedPlacementService& AdServices::Placements() {
    if (current_) return current_->placements_;
    return None();
}

void AdServices::Tick(double seconds) {
    mediation_.Tick(seconds);
    placements_.Tick(seconds);
}

void AdServices::EndOfFrame(engine::World& world) { Tick(world.deltaTime()); }

}  // namespace game
