#pragma once
// The homing projectile. Before its first frame it picks the first "Enemy" object and never picks
// again. Every frame it steps `speed` world units (a fixed distance per frame, not scaled by the
// frame time) toward that enemy, landing on it when nearer, and turns its nose (local x axis) at it.
// Without a live target (none at the start, or removed since) it steps along its nose, so a shot
// whose target died flies straight on in its last heading. On the first contact with an object
// tagged `targetTag` it sends `DamageShield` (float `damage`) and removes itself; it also ends
// after `removeAfter` seconds.
#include <cstdint>
#include <string>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/ContactInfo.h"
#include "engine/core/Refs.h"

namespace game {

class ShotSkil : public engine::Component {
    ENGINE_COMPONENT(ShotSkil)
  public:
    float speed = 0.1f;  // world units per frame
    float damage = 10;
    std::string targetTag;
    int32_t removeAfter = 0;  // lifetime, seconds

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(const engine::ContactInfo& contact) override;

  private:
    engine::ObjectRef enemy;
    bool spent_ = false;  // hit something; removal pending (one shot damages once)
};

}  // namespace game
