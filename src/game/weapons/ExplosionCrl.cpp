/*
 * Plays a cue and sets its own end on creation, then damages whatever enemy or enemy shot stays
 * inside it. It keeps no list of objects already hit, which is why the damage repeats.
 */
#include "game/weapons/ExplosionCrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Names.h"
#include "engine/core/World.h"
#include "game/GameNames.h"
#include "game/presentation/SoundManager.h"

namespace game {

const engine::ClassInfo& ExplosionCrl::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<ExplosionCrl>("ExplosionCrl")
                                              .Field<&ExplosionCrl::damage>("damage")
                                              .Field<&ExplosionCrl::explosionTime>("explosionTime")
                                              .Build();
    return info;
}

void ExplosionCrl::Awake() {
    if (auto* sound = SoundManager::instance.get()) sound->BicExplotion();
    // The lifetime is handed over once, here, so explosionTime must be set before Awake.
    world().Destroy(&gameObject(), explosionTime);
}

void ExplosionCrl::OnTriggerStay2D(const engine::ContactInfo& contact) {
    const GameNames& names = GameNames::Get();
    if (!contact.other) return;
    const engine::NameId tag = contact.other->tag();
    // With damage 5, an enemy that overlaps for 3 frames is sent 15 in all. A Shot takes the same
    // message as a whole number.
    if (tag == names.enemy || tag == names.enemyShot)
        world().SendMessage(contact.other, names.damageShield, engine::Arg(damage));
}

}  // namespace game
