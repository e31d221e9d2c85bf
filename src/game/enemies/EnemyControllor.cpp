/*
 * Runs one enemy from start to removal. Start fixes the target and the full health; Update then
 * steers toward that target or a drawn waypoint and, as its last step, turns the sprite to face
 * the target. Damage comes in through DamageShield, which spends the shield before passing hits
 * on, or straight through ChangeHealth. The hit that empties health reports the kill at once,
 * while the explosion, the drops and the removal wait for removeDeadTime. isDead keeps that
 * sequence from running twice.
 */
#include "game/enemies/EnemyControllor.h"

#include <cmath>
#include <vector>

#include "engine/core/ContactInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/GameNames.h"
#include "game/player/PlayerCtrol.h"
#include "game/presentation/SoundManager.h"
#include "game/progress/PlayerStatus.h"
#include "game/screens/ScoreTextCtrl.h"

namespace game {

namespace {

// Heading from `from` to `to` in degrees: 0 along +x, counter-clockwise.
float DirectionDegrees(engine::Vec3 from, engine::Vec3 to) {
    // atan2 takes y before x and covers the full circle, from -180 to 180: a target straight above
    // gives 90, one straight below -90. Two equal points give 0, not an error.
    return std::atan2(to.y - from.y, to.x - from.x) * engine::kRadToDeg;
}

// The entry of `list` that a drop among `itemCount` choices lands on: one draw in [0, itemCount),
// none for a count of 0. A count larger than the list (only reachable by a message from outside)
// can land past its end, and then nothing drops.
template <class Drop>
const Drop* PickDrop(engine::Random& random, int32_t itemCount, const std::vector<Drop>& list) {
    // A count of 0 picks the first entry without drawing, so the random sequence does not advance.
    const int32_t index = itemCount == 0 ? 0 : random.Range(0, itemCount);
    if (index < 0 || index >= static_cast<int32_t>(list.size())) return nullptr;
    // Points into the caller's list, so it must be used before that list changes.
    return &list[static_cast<size_t>(index)];
}

}  // namespace

// Lists the template fields and the operations by name. Run state such as isChasing and healthMax
// is left out, and Start or Update sets it up. The strings are what senders use, so renaming
// "DamageShield" or "ChangeHealth" here means changing every sender too.
const engine::ClassInfo& EnemyControllor::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<EnemyControllor>("EnemyControllor")
                                              .Field<&EnemyControllor::targetTag>("targetTag")
                                              .Field<&EnemyControllor::lookAtTarget>("lookAtTarget")
                                              .Field<&EnemyControllor::chaseTarget>("chaseTarget")
                                              .Field<&EnemyControllor::chaseRange>("chaseRange")
                                              .Field<&EnemyControllor::randomWaypoint>("randomWaypoint")
                                              .Field<&EnemyControllor::waypointTime>("waypointTime")
                                              .Field<&EnemyControllor::waypointArea>("waypointArea")
                                              .Field<&EnemyControllor::speed>("speed")
                                              .Field<&EnemyControllor::health>("health")
                                              .Field<&EnemyControllor::shield>("shield")
                                              .Field<&EnemyControllor::removeDeadTime>("removeDeadTime")
                                              .Field<&EnemyControllor::meleeDamage>("meleeDamage")
                                              .Field<&EnemyControllor::oneHitMelee>("oneHitMelee")
                                              .Field<&EnemyControllor::weapon>("weapon")
                                              .Field<&EnemyControllor::itemDrops>("itemDrops")
                                              .Field<&EnemyControllor::itemWeaponDrops>("itemWeaponDrops")
                                              .Field<&EnemyControllor::score>("score")
                                              .Field<&EnemyControllor::count>("count")
                                              .Field<&EnemyControllor::expGive>("expGive")
                                              .Field<&EnemyControllor::crashExplore>("crashExplore")
                                              .Field<&EnemyControllor::damageColor>("damageColor")
                                              .Field<&EnemyControllor::defultColor>("defultColor")
                                              .Op<&EnemyControllor::DamageShield>("DamageShield")
                                              .Op<&EnemyControllor::ChangeHealth>("ChangeHealth")
                                              .Op<&EnemyControllor::GetDamageColor>("GetDamageColor")
                                              .Op<&EnemyControllor::DropItems>("DropItems")
                                              .Op<&EnemyControllor::DropItemsWeapon>("DropItemsWeapon")
                                              .Op<&EnemyControllor::WaitASec>("WaitASec")
                                              .Build();
    return info;
}

void EnemyControllor::Awake() {
    // May find nothing; the colour changes check the reference each time, so an enemy without a
    // sprite still takes damage.
    sprite_ = gameObject().GetComponent<engine::SpriteRenderer>();
}

void EnemyControllor::Start() {
    targetTagId_ = engine::Names::Intern(targetTag);
    engine::Transform& self = transform();
    engine::GameObject* target = world().FindWithTag(targetTagId_);
    // Taken before Start does anything else: it is both the ceiling for healing and the damage a
    // ramming enemy deals itself.
    healthMax = health;
    if (target) enemyTarget = target;

    if (weapon) {
        if (engine::GameObject* mounted = world().Instantiate(weapon, self.position(), self.eulerAngles()))
            mounted->transform().SetParent(&self, true);
    }

    // With chaseTarget off, Update never recomputes rotationTarget, so this heading is the
    // straight line the enemy flies for good. If this block is skipped as well, the heading stays
    // 0, along +x.
    if (lookAtTarget && target) {
        rotationTarget = DirectionDegrees(self.position(), target->transform().position());
        self.SetWorldTurnZ(rotationTarget);
    }

    // The first point is drawn here because currentWaypoint starts at the origin, and the enemy
    // would head there until waypointTime had passed.
    if (randomWaypoint) {
        waypointTimeCount = 0;
        ChooseWaypoint();
    }
}

void EnemyControllor::ChooseWaypoint() {
    engine::Random& rng = world().random();
    // Drawn x first, then y: runs with the same seed depend on that order.
    const float x = rng.Range(waypointArea.x, waypointArea.x + waypointArea.width);
    // The rectangle's last two values are added as sizes: the default {-8, -4, 8, 4} gives x from
    // -8 to 0 and y from -4 to 0.
    const float y = rng.Range(waypointArea.y, waypointArea.y + waypointArea.height);
    currentWaypoint = {x, y, 0};
}

void EnemyControllor::Update() {
    engine::Transform& self = transform();
    // The active target of this frame; nothing in this step can change it before the facing uses it.
    engine::GameObject* liveTarget = world().FindWithTag(targetTagId_);
    playerIn = liveTarget != nullptr;

    if (randomWaypoint) {
        waypointTimeCount += deltaTime();
        if (waypointTimeCount > waypointTime) {
            waypointTimeCount = 0;
            ChooseWaypoint();
        }
    }

    // Steering follows the target found at start, which still counts while it is merely inactive.
    if (engine::GameObject* target = enemyTarget.get()) {
        // Waypoints replace only the destination. An enemy that found no target at start, or whose
        // target has been removed, does not move even with randomWaypoint on.
        const engine::Vec3 destination = randomWaypoint ? currentWaypoint : target->transform().position();
        engine::Vec3 position = self.position();
        const float distance = (destination - position).Length();
        const float step = speed * deltaTime();
        bool move = true;
        bool steering = true;
        // The two limits keep the chase from flickering at one distance. With chaseRange {5, 8},
        // an idle enemy 7 away stays put, starts at 4.9, keeps going when the gap grows back to 7,
        // and stops beyond 8. If y is below x, a distance between them starts and stops the chase
        // in the same frame, without a move.
        if (chaseTarget) {
            if (!isChasing) {
                if (distance < chaseRange.x)
                    isChasing = true;
                else
                    steering = false;  // outside the band: no move, no new heading this frame
            }
            if (steering) {
                if (distance > chaseRange.y) isChasing = false;
                rotationTarget = DirectionDegrees(position, destination);
                // Never steps onto the destination: within one step it waits there.
                move = isChasing && distance > step;
            }
        }
        if (steering && move) {
            const float radians = rotationTarget * engine::kDegToRad;
            position.x += std::cos(radians) * step;
            position.y += std::sin(radians) * step;
            self.SetPosition(position);
            // Banks by 3 degrees for each unit of sideways offset: 2 units to the right of the
            // destination gives 6. This shows only while the target is inactive, since the facing
            // below overwrites it.
            self.SetWorldTurnZ((position.x - destination.x) * 3 + (lookAtTarget ? rotationTarget : 0.0f));
        }
    }

    // Facing replaces the tilt whenever the target is active.
    if (liveTarget) {
        // The 90 degrees are taken off because the unturned sprite points up: a target straight
        // above has direction 90 and needs rotation 0.
        const float angle = DirectionDegrees(self.position(), liveTarget->transform().position()) - 90;
        self.SetRotationZ(angle);
    }
}

void EnemyControllor::OnTriggerEnter2D(const engine::ContactInfo& contact) {
    const GameNames& names = GameNames::Get();
    engine::GameObject* other = contact.other;
    if (!other || !other->CompareTag(targetTag)) return;
    world().SendMessage(other, names.changeHealth, engine::Arg(-meleeDamage));
    if (oneHitMelee) {
        // Goes past the shield on purpose. ChangeHealth keeps health at or below healthMax, so
        // this amount takes it to 0 or less.
        StartRoutine(ChangeHealth(-healthMax), "ChangeHealth");
        world().SendMessage(other, names.changeHealth, engine::Arg(-meleeDamage));
    }
}

void EnemyControllor::DamageShield(float damageValue) {
    // The hit that breaks the shield is swallowed whole: with shield 1, a hit of 5 leaves shield
    // at -4 and health untouched, and the next hit reaches health.
    if (shield > 0) {
        shield -= damageValue;
        return;
    }
    StartRoutine(ChangeHealth(-damageValue), "ChangeHealth");
}

// Positive values heal, negative ones damage, and both flash the sprite. The change is added first
// and capped after: 8 of 10 plus 5 ends at 10.
engine::Routine EnemyControllor::ChangeHealth(float changeValue) {
    health += changeValue;
    if (engine::SpriteRenderer* sprite = sprite_.get()) sprite->color = damageColor;
    StartRoutine(GetDamageColor(0.1f), "GetDamageColor");
    if (health > healthMax) health = healthMax;
    // Hits that land during the removal delay stop here, so one enemy reports and drops only once.
    // Healing in that time does not call the removal off.
    if (health > 0 || isDead) co_return;

    isDead = true;
    ReportKill();

    co_await StartRoutine(WaitASec(removeDeadTime), "WaitASec");

    if (SoundManager* sound = SoundManager::instance.get()) sound->PlaySound();
    // The position is read after the wait, so blast and drops appear where the enemy is by then,
    // not where it was hit.
    engine::Transform& self = transform();
    if (crashExplore) {
        if (engine::GameObject* blast =
                world().Instantiate(crashExplore, self.position(), self.eulerAngles()))
            world().Destroy(blast, 1);
    }
    // itemFool shifts the number of choices: with 3 entries and -1, the draw covers 0 and 1 and
    // the last entry cannot drop. With a single entry the count becomes 0, which still yields that
    // entry.
    if (!itemDrops.empty()) DropItems(static_cast<int32_t>(itemDrops.size()) + PlayerCtrol::itemFool);
    if (!itemWeaponDrops.empty() && !PlayerCtrol::itemWeaponFool)
        DropItemsWeapon(static_cast<int32_t>(itemWeaponDrops.size()));
    // Comes last because the blast and the drops above still read this object's transform and
    // lists.
    world().Destroy(&gameObject());
}

void EnemyControllor::ReportKill() {
    const GameNames& names = GameNames::Get();
    engine::GameObject* director = world().FindWithTag(names.gameController);
    // Without a director nothing is given, experience included.
    if (!director || score == 0) return;
    world().SendMessage(director, names.addScore, engine::Arg(score));
    world().SendMessage(director, names.addCount, engine::Arg(count));
    if (ScoreTextCtrl* text = ScoreTextCtrl::instance.get())
        text->ScoreTextPosition(score, transform().position());
    if (!playerIn) return;  // kills made while the player's aircraft is inactive give no experience
    // Experience goes to the object with the player tag, whatever targetTag this enemy hunts.
    if (engine::GameObject* player = world().FindWithTag(names.player)) {
        if (PlayerStatus* status = player->GetComponent<PlayerStatus>())
            status->status.exp += static_cast<float>(expGive);
    }
}

engine::Routine EnemyControllor::GetDamageColor(float time) {
    co_await engine::WaitSeconds{time};
    // Restores a fixed colour instead of remembering the one before the hit, so overlapping
    // flashes cannot leave the sprite stuck in damageColor.
    if (engine::SpriteRenderer* sprite = sprite_.get()) sprite->color = defultColor;
}

engine::Routine EnemyControllor::WaitASec(float time) {
    co_await engine::WaitSeconds{time};
}

void EnemyControllor::DropItems(int32_t itemCount) {
    if (const KORVATH::ItemDrop* drop = PickDrop(world().random(), itemCount, itemDrops))
        world().Instantiate(drop->item, transform().position(), engine::Vec3{});
}

void EnemyControllor::DropItemsWeapon(int32_t itemCount) {
    if (const KORVATH::ItemWeapon* drop = PickDrop(world().random(), itemCount, itemWeaponDrops))
        world().Instantiate(drop->itemWeaponTemplate, transform().position(), engine::Vec3{});
}

}  // namespace game
