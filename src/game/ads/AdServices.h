#pragma once
// The ad services of the running program, for the game's ad placements.
//
// Ownership and lifetime: the host (the app, a sim run, a test) creates the real services (for
// example HouseAdService on the desktop, ScriptedAdService in tests) and one AdServices over them,
// all living as long as the program's World, and installs it as that world's service
// (Install, i.e. World::SetService<AdServices>). The services therefore survive every scene load.
// Components reach them through Mediation(world) and Placements(world), which return the installed
// services behind their guards (GuardedMediation, GuardedPlacements), or a NoAdService (nothing
// ever available) while none is installed.
//
// Watchdog time: Tick(seconds) advances the guards' timeouts. A host whose world keeps running
// while an ad shows (headless runs, tests) also adds the AdServices as a world system
// (World::AddSystem), so each frame's end ticks it by the frame time. The windowed app, which
// pauses the world while an ad is on screen, calls Tick with real seconds once per displayed frame
// instead (not both).
#include "engine/core/World.h"
#include "game/ads/AdMediationService.h"
#include "game/ads/GuardedMediation.h"
#include "game/ads/GuardedPlacements.h"
#include "game/ads/RewardedPlacementService.h"

namespace game {

// How long the guards wait for a service's answer before ending a request themselves.
struct AdGuardSettings {
    AdTimeouts mediation;
    float placementTimeoutSeconds = 180;
};

class AdServices final : public engine::WorldSystem {
  public:
    AdServices(AdMediationService& mediation, RewardedPlacementService& placements,
               AdGuardSettings settings = AdGuardSettings());
    ~AdServices() override;  // uninstalls itself from the world it was installed in
    AdServices(const AdServices&) = delete;
    AdServices& operator=(const AdServices&) = delete;

    // Makes these the ad services of `world` (replacing any installed before).
    void Install(engine::World& world);
    void Uninstall();

    // What the components call. Never fails: with none installed, a service with no ads.
    static AdMediationService& Mediation(const engine::World& world);
    static RewardedPlacementService& Placements(const engine::World& world);

    GuardedMediation& mediation() { return mediation_; }
    GuardedPlacements& placements() { return placements_; }
    void Tick(double seconds);
    void EndOfFrame(engine::World& world) override;

  private:
    GuardedMediation mediation_;
    GuardedPlacements placements_;
    engine::World* installedIn_ = nullptr;
};

}  // namespace game
