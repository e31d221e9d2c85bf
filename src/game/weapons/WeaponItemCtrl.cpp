/*
 * Fires timed volleys whose shots appear only while a tagged target exists. Update settles whether
 * there is a target, steps the burst timer and passes the answer to FireVolley, which uses it for
 * all slots of that volley. The interned tag is cached between frames and follows the text.
 */
#include "game/weapons/WeaponItemCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/presentation/SoundManager.h"
#include "game/weapons/BurstTimer.h"

namespace game {

const engine::ClassInfo& WeaponItemCtrl::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<WeaponItemCtrl>("WeaponItemCtrl")
                                              .Field<&WeaponItemCtrl::weaponSlots>("weaponSlots")
                                              .Field<&WeaponItemCtrl::burstDelay>("burstDelay")
                                              .Field<&WeaponItemCtrl::burstDelayCount>("burstDelayCount")
                                              .Field<&WeaponItemCtrl::burstShots>("burstShots")
                                              .Field<&WeaponItemCtrl::burstShotsCount>("burstShotsCount")
                                              .Field<&WeaponItemCtrl::shotRate>("shotRate")
                                              .Field<&WeaponItemCtrl::shotRateCount>("shotRateCount")
                                              .Field<&WeaponItemCtrl::targetTag>("targetTag")
                                              .Build();
    return info;
}

void WeaponItemCtrl::Update() {
    // Comparing the text is allocation-free; interning happens only when the tag was changed.
    if (engine::Names::Text(targetTagId_) != targetTag) targetTagId_ = engine::Names::Intern(targetTag);
    // An empty id skips the lookup and counts as no target. Asking anew every frame lets a target
    // that appears later start the shots.
    const bool hasTarget = !targetTagId_.empty() && world().FindWithTag(targetTagId_) != nullptr;

    BurstTimer timer{burstDelayCount, burstShotsCount, shotRateCount};
    if (timer.Step(deltaTime(), burstDelay, burstShots, shotRate)) FireVolley(hasTarget);
}

void WeaponItemCtrl::FireVolley(bool hasTarget) {
    engine::World& w = world();
    for (const KORVATH::WeaponSlot& slot : weaponSlots) {
        engine::GameObject* muzzle = slot.muzzle.get();
        if (!muzzle || !slot.shotObject) continue;
        // The flag was settled before the loop, so the slots of one volley agree even if a spawn
        // changes what the world holds.
        if (hasTarget) {
            const engine::Transform& t = muzzle->transform();
            w.Instantiate(slot.shotObject, t.position(), t.eulerAngles());
        }
        // Unlike WeaponCtrol, no player is needed for the cue, only a live SoundManager.
        if (auto* sound = SoundManager::instance.get()) sound->ShotSound();
    }
}

}  // namespace game
