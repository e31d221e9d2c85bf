/*
 * Flies a projectile at one remembered enemy until a matching contact or a timeout ends it. Start
 * chooses the target and books the timed removal, Update moves and turns the object through that
 * reference, and OnTriggerEnter2D delivers the damage. The reference can go empty between frames,
 * which switches Update to straight flight.
 */
#include "game/weapons/ShotSkil.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Names.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/GameNames.h"

namespace game {

const engine::ClassInfo& ShotSkil::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<ShotSkil>("ShotSkil")
                                              .Field<&ShotSkil::speed>("speed")
                                              .Field<&ShotSkil::damage>("damage")
                                              .Field<&ShotSkil::targetTag>("targetTag")
                                              .Field<&ShotSkil::removeAfter>("removeAfter")
                                              .Build();
    return info;
}

void ShotSkil::Start() {
    const GameNames& names = GameNames::Get();
    enemy = world().FindWithTag(names.enemy);
    world().Destroy(&gameObject(), static_cast<float>(removeAfter));
}

void ShotSkil::Update() {
    engine::Transform& t = transform();
    if (engine::GameObject* target = enemy.get()) {
        const engine::Vec3 goal = target->transform().position();
        const engine::Vec3 p = engine::MoveTowards(t.position(), goal, speed);
        t.SetPosition(p);
        const engine::Vec3 offset = goal - p;
        // The angle is taken from the new position: an offset of (0, 2) gives atan2 = pi/2, so 90
        // degrees about z.
        t.SetEulerAngles({0, 0, std::atan2(offset.y, offset.x) * engine::kRadToDeg});
        return;
    }
    // Along the nose by exactly `speed`, whatever the object's scale.
    const float r = t.rotationZ() * engine::kDegToRad;
    engine::Vec3 p = t.position();
    p.x += std::cos(r) * speed;
    p.y += std::sin(r) * speed;
    t.SetPosition(p);
}

void ShotSkil::OnTriggerEnter2D(const engine::ContactInfo& contact) {
    if (spent_ || !contact.other || targetTag.empty()) return;
    if (contact.other->tagText() != targetTag) return;
    const GameNames& names = GameNames::Get();
    // Set before the message goes out, so a further contact, even one raised while the message is
    // handled, stops at the first check.
    spent_ = true;
    world().SendMessage(contact.other, names.damageShield, engine::Arg(damage));
    world().Destroy(&gameObject());
}

}  // namespace game
