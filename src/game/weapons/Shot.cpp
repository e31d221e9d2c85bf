/*
 * Moves a projectile each frame and ends it by hit, by being shot down or by age. Start records
 * the spawn rotation that the weave swings around and schedules the removal by age.
 * OnTriggerEnter2D and DamageShield share `spent_`: whichever ends the shot first sets it, and the
 * other then returns early.
 */
#include "game/weapons/Shot.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Names.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/GameNames.h"

namespace game {

namespace {
// An empty tag names nothing: untagged objects must not count as targets.
bool TagIs(engine::NameId tag, engine::NameId wanted) {
    return !wanted.empty() && tag == wanted;
}
}  // namespace

// The heading cache, `spent_`, thisTransform and initRotation are left out of the description,
// being run state and not scene data.
const engine::ClassInfo& Shot::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<Shot>("Shot")
                                              .Field<&Shot::speed>("speed")
                                              .Field<&Shot::speedMax>("speedMax")
                                              .Field<&Shot::acceleration>("acceleration")
                                              .Field<&Shot::damage>("damage")
                                              .Field<&Shot::removeAfter>("removeAfter")
                                              .Field<&Shot::targetTag>("targetTag")
                                              .Field<&Shot::healthShot>("healthShot")
                                              .Field<&Shot::ShotTag>("ShotTag")
                                              .Field<&Shot::sineRange>("sineRange")
                                              .Field<&Shot::sineSpeed>("sineSpeed")
                                              .Field<&Shot::sinePhase>("sinePhase")
                                              .Field<&Shot::score>("score")
                                              .Op<&Shot::DamageShield>("DamageShield")
                                              .Build();
    return info;
}

void Shot::Start() {
    thisTransform = &transform();
    // Must be read before the first Update, whose weave overwrites the rotation.
    initRotation = thisTransform->eulerAngles();
    world().Destroy(&gameObject(), static_cast<float>(removeAfter));
}

void Shot::Update() {
    const float dt = deltaTime();
    // A step may pass the limit for one frame: at speed 19.9, limit 20, acceleration 10 and dt
    // 0.02 the shot flies at 20.1, and the next frame sets it to 20. A shot created above its
    // limit is cut to it in its first frame.
    if (speed < speedMax)
        speed += acceleration * dt;
    else if (speed != speedMax)
        speed = speedMax;

    // The component's own transform pointer: the same transform as thisTransform, read from the
    // line this reads anyway.
    engine::Transform& t = transform();
    // A shot that does not weave keeps its heading: its direction is worked out once and again only
    // if something turns it.
    const float heading = t.rotationZ();
    // NaN compares unequal to everything, so the first frame always gets in here. A heading of 90
    // degrees gives a cosine of about 0 and a sine of 1, which is straight up.
    if (heading != heading_) {
        const float r = heading * 3.1415927f / 180.0f;
        heading_ = heading;
        cosHeading_ = std::cos(r);
        sinHeading_ = std::sin(r);
    }
    engine::Vec3 p = t.position();
    p.x += cosHeading_ * speed * dt;
    p.y += sinHeading_ * speed * dt;
    t.SetPosition(p);

    // The turn comes after the move, so it steers the next frame's step. It is set from the spawn
    // heading and not added to the current one, so no error builds up: with sineRange 30, a sine
    // of 1 gives the spawn heading plus 30 degrees.
    if (sineRange != 0) {
        // Computed in double, so the phase stays fine-grained as game time grows.
        const double phase = (time() + static_cast<double>(sinePhase)) * static_cast<double>(sineSpeed);
        t.SetWorldTurnZ(initRotation.z + static_cast<float>(std::sin(phase)) * sineRange);
    }
}

void Shot::OnTriggerEnter2D(const engine::ContactInfo& contact) {
    if (spent_ || !contact.other) return;
    const engine::NameId tag = contact.other->tag();
    if (!TagIs(tag, targetTag) && !TagIs(tag, ShotTag)) return;
    const GameNames& names = GameNames::Get();
    // Set before the message goes out, so anything the message sets off finds this shot already
    // spent.
    spent_ = true;
    world().SendMessage(contact.other, names.damageShield, engine::Arg(damage));
    world().Destroy(&gameObject());
}

void Shot::DamageShield(int32_t damageValue) {
    if (spent_) return;
    // With healthShot 3, two hits of 2 leave 1 and then -1, and the second ends the shot. At the
    // default 0, even a hit of 0 ends it.
    healthShot -= damageValue;
    if (healthShot > 0) return;
    spent_ = true;
    const GameNames& names = GameNames::Get();
    // A score of 0 skips the tag search. Without a controller nothing is paid, but the shot is
    // still removed.
    if (score != 0)
        if (engine::GameObject* gc = world().FindWithTag(names.gameController))
            world().SendMessage(gc, names.addScore, engine::Arg(score));
    world().Destroy(&gameObject());
}

}  // namespace game
