#pragma once
// The player's craft in the battle (object tagged "Player", beside PlayerStatus and the steering).
// Mounts the main weapon and the item weapons as children, keeps the shield, mirrors the health
// that PlayerStatus owns, applies damage and healing with a colour flash, and destroys the craft,
// which hands the battle to the scene flow. Every public operation may arrive as a message.
//
// Health: the craft changes the current health only through ChangeHealth (statusCal.hp of
// PlayerStatus). The destruction check reads the mirror `health`, refreshed once per frame in
// Update: after a hit it runs 0.5 s later against that later mirror; a heal checks at once against
// the last frame's mirror.
//
// Saved keys: reads "PlayerSelect" and the selected row's item-weapon key on creation; SetItemweapon
// with index 0 writes 1 under that key.
#include <cstdint>
#include <vector>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Refs.h"
#include "engine/core/Routine.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
class Transform;
}

namespace game {

class PlayerStatus;

class PlayerCtrol : public engine::Component {
    ENGINE_COMPONENT(PlayerCtrol)
  public:
    // Battle-wide, reset when a craft is created; read by the enemies' drop logic.
    // itemFool: -1 once the main weapon has reached index 3 (drops skip their last entry).
    static int32_t itemFool;
    // itemWeaponFool: true once an item weapon is mounted (enemies drop no item weapons).
    static bool itemWeaponFool;

    int32_t weaponIndex = 0;                      // index into weapons of the mounted main weapon
    std::vector<engine::TemplateRef> weapons;     // one per weapon level, in upgrade order
    std::vector<engine::TemplateRef> weaponItem;  // item weapons mountable beside the main one
    engine::ObjectRef currentWeapon;              // internal: the mounted main weapon's copy
    engine::Rect moveArea{-9, -5, 9, 5};          // flying area; width/height are the far x and y
    engine::Rect spawnArea{};                     // internal: from SetSpawnArea; stored only
    float healthMax = 0;                          // internal: mirror of PlayerStatus::hpMax
    float shield = 10;                            // absorbs whole hits; no maximum, never refilled
    engine::TemplateRef destroyExp;               // explosion spawned at destruction
    engine::Color damageColor;                    // flash colour for 0.1 s on any health change
    engine::Color defultColor;                    // colour restored after the flash

    void Awake() override;
    void Start() override;
    void Update() override;

    // A hit: taken whole by a positive shield, else passed on to ChangeHealth negated.
    void DamageShield(int32_t damageValue);
    // Changes health by the amount (negative: damage), flashes, and checks for destruction.
    engine::Routine ChangeHealth(int32_t changeValue);
    // Steps the main weapon by the amount (truncated) while it stays below the list's end, then
    // mounts the weapon at weaponIndex afresh.
    void ChangeWeapon(float changeValue);
    void SetWeapon(int32_t setValue);
    void SetItemweapon(int32_t setValue);
    void SetSpawnArea(engine::Rect newArea);
    engine::Routine WaitASec(float time);

    float healthMirror() const { return health; }

  private:
    engine::Routine GetDamageColor(float time);
    void ItemWeaponsOn();
    void Explode();

    std::vector<engine::TemplateRef> itemWeapons;  // mounted this battle, in order of mounting
    engine::Transform* thisTransform = nullptr;
    float health = 0;  // mirror of PlayerStatus::statusCal.hp
    engine::ComponentRef<engine::SpriteRenderer> sprit;
    engine::ComponentRef<PlayerStatus> playerStatus;
};

}  // namespace game
