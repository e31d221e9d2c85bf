#pragma once
// The ordinary projectile. It flies along its local x axis, speeds up toward `speedMax`, may weave
// about its spawn heading, and on the first contact with an object tagged `targetTag` or `ShotTag`
// sends that object `DamageShield` (float `damage`) and removes itself. It can be shot down:
// `DamageShield` on the shot takes `healthShot`; when that reaches 0 or less the shot pays `score`
// to the "GameController" object by `AddScore` and removes itself. It also ends after
// `removeAfter` seconds.
//
// Movement is in world units per second, scaled by the frame time. The weave sets the heading
// from game time: spawn heading + sin((time + sinePhase) * sineSpeed) * sineRange degrees.
//
// Once the shot has hit a target or been shot down (its removal then takes effect at the end of the
// frame), it is spent: further contacts and hits in that frame do nothing, so one shot never
// damages twice nor pays its score twice.
#include <cstdint>
#include <limits>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/ContactInfo.h"
#include "engine/core/Math.h"
#include "engine/core/Names.h"

namespace engine {
class Transform;
}

namespace game {

class Shot : public engine::Component {
    ENGINE_COMPONENT(Shot)
    // What Update reads in every frame fills the rest of the component's first cache line, after
    // the component part, so a walk over shots made one after another reads one line per shot, line
    // after line of the slab. The weave's fields and what hits read come after.
    bool spent_ = false;
    // The heading the direction below was worked out for (NaN: none yet; a copy's first frame
    // always works it out).
    float heading_ = std::numeric_limits<float>::quiet_NaN();
    float cosHeading_ = 1, sinHeading_ = 0;

  public:
    float speed = 10;  // world units per second, current
    float speedMax = 20;
    float acceleration = 1;  // per second, while below speedMax
    float sineRange = 0;     // weave amplitude, degrees; 0: no weave
    float sineSpeed = 0;     // radians per second
    // Run state, set in Start: this object's transform (the same as transform()).
    engine::Transform* thisTransform = nullptr;
    float sinePhase = 0;      // seconds
    float damage = 10;        // sent with DamageShield
    int32_t removeAfter = 0;  // lifetime, seconds
    engine::NameId targetTag;
    int32_t healthShot = 0;       // own hit points against being shot down
    engine::NameId ShotTag;       // a second tag it damages (enemy projectiles, say)
    int32_t score = 0;            // paid when shot down
    engine::Vec3 initRotation{};  // Euler angles (degrees) before the first frame (run state)

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(const engine::ContactInfo& contact) override;

    // A hit on the shot itself. Float amounts sent by name arrive rounded to the nearest whole
    // number (halves away from zero).
    void DamageShield(int32_t damageValue);
};

}  // namespace game
