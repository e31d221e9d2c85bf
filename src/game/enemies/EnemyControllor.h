#pragma once
// An enemy aircraft: steers toward its target (or random waypoints), keeps its nose on the target,
// mounts a weapon, takes hits on a shield and then on health, hurts the target on contact, and on
// death reports score, count, floating score and experience, then explodes and drops one pickup
// (and one item weapon while the player holds none).
//
// Contract with the rest of the battle:
// - Messages received: DamageShield(float), ChangeHealth(float, negative damages).
// - Messages sent: ChangeHealth(-meleeDamage) to a touched object tagged `targetTag`; AddScore and
//   AddCount to the object tagged "GameController".
// - Direct calls: ScoreTextCtrl::instance (floating score), SoundManager::instance (explosion cue),
//   PlayerStatus of the active "Player" (experience), PlayerCtrol's static drop flags.
// - `targetTag` is read when the enemy starts; later changes to it are not seen.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Names.h"
#include "engine/core/Refs.h"
#include "engine/render/SpriteRenderer.h"
#include "game/GameNames.h"
#include "game/enemies/ItemDrop.h"
#include "game/enemies/ItemWeapon.h"

namespace game {

class EnemyControllor : public engine::Component {
    ENGINE_COMPONENT(EnemyControllor)
  public:
    // ---- template data ----
    std::string targetTag{kTagPlayer};
    bool lookAtTarget = false;                // initial heading from the target; heading added to the tilt
    bool chaseTarget = true;                  // steer toward the destination inside the chase band
    engine::Vec2 chaseRange{100, 100};        // x: chasing starts below; y: chasing stops above
    bool randomWaypoint = false;              // head for random points in waypointArea
    float waypointTime = 3;                   // seconds between waypoints
    engine::Rect waypointArea{-8, -4, 8, 4};  // width and height are sizes (x .. x + width)
    float speed = 3;                          // world units per second
    float health = 0;
    float shield = 10;           // absorbs whole hits while above 0; never recharges
    float removeDeadTime = 0;    // seconds between death and removal
    float meleeDamage = 1;       // dealt on contact (twice by a ramming enemy)
    bool oneHitMelee = false;    // destroys itself on contact
    engine::TemplateRef weapon;  // mounted as a child at start
    std::vector<KORVATH::ItemDrop> itemDrops;
    std::vector<KORVATH::ItemWeapon> itemWeaponDrops;
    int32_t score = 10;  // 0 also withholds count, floating score, experience
    int32_t count = 1;
    int32_t expGive = 0;
    engine::TemplateRef crashExplore;       // shown for 1 s at removal
    engine::Color damageColor{0, 0, 0, 0};  // sprite colour during the 0.1 s hit flash
    engine::Color defultColor{0, 0, 0, 0};  // sprite colour after the flash

    // ---- run state (read by tests and other components) ----
    engine::ObjectRef enemyTarget;  // the target found at start; empty once it is removed
    bool isChasing = false;
    float waypointTimeCount = 0;
    engine::Vec3 currentWaypoint{};  // z stays 0
    float rotationTarget = 0;        // heading of travel, degrees, 0 = +x, counter-clockwise
    float healthMax = 0;             // `health` at start
    bool isDead = false;             // set once, by the hit that first takes health to 0

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(const engine::ContactInfo& contact) override;

    void DamageShield(float damageValue);
    engine::Routine ChangeHealth(float changeValue);
    engine::Routine GetDamageColor(float time);
    void DropItems(int32_t itemCount);
    void DropItemsWeapon(int32_t itemCount);
    engine::Routine WaitASec(float time);

  private:
    void ChooseWaypoint();
    void ReportKill();  // score, count, floating score and experience, given at the moment of death

    bool playerIn = false;  // an active target existed in the latest frame
    engine::ComponentRef<engine::SpriteRenderer> sprite_;
    engine::NameId targetTagId_{};
};

}  // namespace game
