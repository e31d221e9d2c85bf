#pragma once
// The area blast. On creation it plays the big-explosion cue and schedules its removal after
// `explosionTime` seconds. In every frame of every overlap with an object tagged "Enemy" or
// "EnemyShot" it sends that object `DamageShield` (float `damage`): it is not used up, so an enemy
// that stays inside for n frames takes the damage n times.
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/ContactInfo.h"

namespace game {

class ExplosionCrl : public engine::Component {
    ENGINE_COMPONENT(ExplosionCrl)
  public:
    float damage = 0;         // per frame of overlap
    float explosionTime = 0;  // lifetime, seconds

    void Awake() override;
    void OnTriggerStay2D(const engine::ContactInfo& contact) override;
};

}  // namespace game
