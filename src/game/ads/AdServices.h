#pragma once
// The ad services of the running program, for the game's ad placements.
//
// Ownership and lifetime: the host (the app, a sim run, a test) creates the real services (for
// example HouseAdService on the desktop, ScriptedAdService in tests) and one AdServices over them,
// all living as long as the program, and calls Install() at start. The services survive every scene
// load; components reach them through the static Mediation() and Placements(), which return the
// installed services behind their guards (GuardedMediation, GuardedPlacements), or a NoAdService
// while none is installed. `current_` below is that one installed pointer: the only mutable
// static of the ad subsystem, set by the host, never by game components.
//
// Watchdog time: Tick(seconds) advances the guards' timeouts. A host whose world keeps running while
// an ad shows (headless runs, tests) adds the AdServices as a world system, so each frame's end
// ticks it by the frame time. The windowed app, which pauses the world while an ad is on screen,
// calls Tick with real seconds once per displayed frame instead (not both).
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
    ~AdServices() override;  // uninstalls itself if installed
    AdServices(const AdServices&) = delete;
    AdServices& operator=(const AdServices&) = delete;

    // Makes these the services the components use (replacing any installed before).
    void Install();
    void Uninstall();  // only if these are the installed ones
    static AdServices* Current();

    // What the components call. Never null.
    static AdMediationService& Mediation();
    static RewardedPlacementService& Placements();

    GuardedMediation& mediation() { return mediation_; }
    GuardedPlacements& placements() { return placements_; }
    void Tick(double seconds);
    void EndOfFrame(engine::World& world) override;

private:
    static AdServices* current_;
    GuardedMediation mediation_;
    GuardedPlacements placements_;
};

}  // namespace game
