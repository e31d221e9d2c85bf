#pragma once
// The item weapon's mount: the same burst timing as WeaponCtrol, with three differences.
// - Every frame, before counting, it looks up the first object tagged `targetTag`; a volley spawns
//   its shots only when that object exists. A volley without a target still counts.
// - The shot cue plays once per muzzle of every volley, also one that spawned nothing, so the weapon
//   keeps sounding its rhythm while no enemy is in the scene.
// - `burstShots` is a real number: a burst ends once `burstShots` is not greater than the volleys
//   fired (2.5 gives three volleys).
// A slot with no muzzle or no valid shot template spawns and plays nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Names.h"
#include "game/GameNames.h"
#include "game/weapons/WeaponSlot.h"

namespace game {

class WeaponItemCtrl : public engine::Component {
    ENGINE_COMPONENT(WeaponItemCtrl)
  public:
    std::vector<KORVATH::WeaponSlot> weaponSlots;
    float burstDelay = 0;
    float burstShots = 1.0f;
    float shotRate = 0.5f;
    std::string targetTag{kTagEnemy};

    // Run state.
    float burstDelayCount = 0;
    int32_t burstShotsCount = 0;
    float shotRateCount = 0;

    void Update() override;

  private:
    void FireVolley(bool hasTarget);

    engine::NameId targetTagId_;  // `targetTag` interned; refreshed when the text changes
};

}  // namespace game
