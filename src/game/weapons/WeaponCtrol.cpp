/*
 * Turns frame time into volleys of shots. Start remembers the player object, Update steps the
 * burst timing, and when a volley is due FireVolley walks the slots and spawns their shots. The
 * player reference decides only about sound, so shots go on without it.
 */
#include "game/weapons/WeaponCtrol.h"

#include "engine/core/GameObject.h"
#include "engine/core/Names.h"
#include "engine/core/World.h"
#include "game/GameNames.h"
#include "game/presentation/SoundManager.h"
#include "game/weapons/BurstTimer.h"

namespace game {

// The table is built on the first call and reused afterwards. The run counters are registered
// beside the settings; player is not, and is filled by Start.
const engine::ClassInfo& WeaponCtrol::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<WeaponCtrol>("WeaponCtrol")
                                              .Field<&WeaponCtrol::weaponSlots>("weaponSlots")
                                              .Field<&WeaponCtrol::burstDelay>("burstDelay")
                                              .Field<&WeaponCtrol::burstDelayCount>("burstDelayCount")
                                              .Field<&WeaponCtrol::burstShots>("burstShots")
                                              .Field<&WeaponCtrol::burstShotsCount>("burstShotsCount")
                                              .Field<&WeaponCtrol::shotRate>("shotRate")
                                              .Field<&WeaponCtrol::shotRateCount>("shotRateCount")
                                              .Build();
    return info;
}

void WeaponCtrol::Start() {
    const GameNames& names = GameNames::Get();
    player = world().FindWithTag(names.player);
}

void WeaponCtrol::Update() {
    // The timer is a local made anew every frame, so the rhythm has to live in the three count
    // fields.
    BurstTimer timer{burstDelayCount, burstShotsCount, shotRateCount};
    if (timer.Step(deltaTime(), burstDelay, burstShots, shotRate)) FireVolley();
}

void WeaponCtrol::FireVolley() {
    engine::World& w = world();
    for (const KORVATH::WeaponSlot& slot : weaponSlots) {
        engine::GameObject* muzzle = slot.muzzle.get();
        if (!muzzle || !slot.shotObject) continue;
        const engine::Transform& t = muzzle->transform();
        w.Instantiate(slot.shotObject, t.position(), t.eulerAngles());
        if (player.get())
            if (auto* sound = SoundManager::instance.get()) sound->ShotSound();
    }
}

}  // namespace game
