/*
 * Turns a spawned blast into a timed damage area: Awake starts the sound and the countdown, and
 * the stay callback sends damage to what overlaps it in the meantime. No state is kept between
 * frames, so repeated damage is intended.
 */
#include "game/weapons/ExplosionCrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Names.h"
#include "engine/core/World.h"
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
    // The delay is read once here, so a later change to explosionTime does not move the removal.
    world().Destroy(&gameObject(), explosionTime);
}

void ExplosionCrl::OnTriggerStay2D(const engine::ContactInfo& contact) {
    static const engine::NameId kEnemy = engine::Names::Intern("Enemy");
    static const engine::NameId kEnemyShot = engine::Names::Intern("EnemyShot");
    static const engine::NameId kDamageShield = engine::Names::Intern("DamageShield");
    if (!contact.other) return;
    const engine::NameId tag = contact.other->tag();
    // A receiver that takes whole numbers, such as Shot, gets the rounded amount: a damage of 0.4
    // arrives there as 0.
    if (tag == kEnemy || tag == kEnemyShot) world().SendMessage(contact.other, kDamageShield, engine::Arg(damage));
}

}  // namespace game
