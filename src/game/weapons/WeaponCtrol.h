#pragma once
// A weapon mount that fires on its own: after `burstDelay` seconds it fires `burstShots` volleys,
// `shotRate` seconds apart, then the frame after the last volley ends the burst and the delay starts
// again. Every volley spawns one copy of each slot's shot at its muzzle (slots in array order) and
// plays the shot cue once per muzzle, but only while the "Player" object found before the first
// frame still exists (so enemy weapons fall silent once the player's craft is gone).
//
// The counters keep the rhythm of game/weapons/BurstTimer.h (shared with WeaponItemCtrl).
// A slot with no muzzle or no valid shot template spawns and plays nothing; the counters run on.
#include <cstdint>
#include <vector>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Refs.h"
#include "game/weapons/WeaponSlot.h"

namespace game {

class WeaponCtrol : public engine::Component {
    ENGINE_COMPONENT(WeaponCtrol)
  public:
    std::vector<KORVATH::WeaponSlot> weaponSlots;
    float burstDelay = 0;    // seconds before each burst
    int32_t burstShots = 1;  // volleys per burst
    float shotRate = 0.5f;   // seconds between volleys of a burst

    // Run state.
    float burstDelayCount = 0;
    int32_t burstShotsCount = 0;
    float shotRateCount = 0;

    void Start() override;
    void Update() override;

  private:
    void FireVolley();

    engine::ObjectRef player;  // the first "Player" object at Start; empty if none or removed
};

}  // namespace game
