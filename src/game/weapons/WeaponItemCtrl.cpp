/*
 * Fires timed bursts whose shots depend on a target being present. Update resolves the tag,
 * advances the delay and rate counters, and passes the target's presence to FireVolley, which uses
 * it to decide on spawning but not on sound. The presence is looked up once per frame, so all
 * slots of a volley act on the same answer.
 */
#include "game/weapons/WeaponItemCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/presentation/SoundManager.h"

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
    // An empty tag is not looked up and counts as no target.
    const bool hasTarget = !targetTagId_.empty() && world().FindWithTag(targetTagId_) != nullptr;

    const float dt = deltaTime();
    burstDelayCount += dt;
    if (burstDelayCount < burstDelay) return;
    // The negated test also ends the burst when burstShots is NaN, where a plain "count >=
    // burstShots" would be false and keep firing. A value of 0 or less never fires a volley.
    if (!(burstShots > static_cast<float>(burstShotsCount))) {
        burstShotsCount = 0;
        burstDelayCount = 0;
        return;
    }
    shotRateCount += dt;
    if (shotRateCount < shotRate) return;
    burstShotsCount += 1;
    FireVolley(hasTarget);
    // Starts again from 0 rather than carrying the excess over, so at most one volley leaves per
    // frame.
    shotRateCount = 0;
}

void WeaponItemCtrl::FireVolley(bool hasTarget) {
    engine::World& w = world();
    for (const KORVATH::WeaponSlot& slot : weaponSlots) {
        engine::GameObject* muzzle = slot.muzzle.get();
        if (!muzzle || !slot.shotObject) continue;
        if (hasTarget) {
            const engine::Transform& t = muzzle->transform();
            w.Instantiate(slot.shotObject, t.position(), t.eulerAngles());
        }
        if (auto* sound = SoundManager::instance.get()) sound->ShotSound();
    }
}

}  // namespace game
