#include "game/player/PlayerCtrol.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/store/Store.h"
#include "game/presentation/SoundManager.h"
#include "game/progress/PlayerStatus.h"
#include "game/progress/Roster.h"
#include "game/screens/SceneManager.h"

namespace game {

int32_t PlayerCtrol::itemFool = 0;
bool PlayerCtrol::itemWeaponFool = false;

namespace {
constexpr float kFlashTime = 0.1f;         // seconds the damage colour shows
constexpr float kDamageCheckDelay = 0.5f;  // seconds from a hit to its destruction check
constexpr int32_t kItemFoolWeapon = 3;     // main weapon index that takes the last drop entry out
}  // namespace

void PlayerCtrol::Awake() {
    if (PlayerStatus* status = gameObject().GetComponent<PlayerStatus>()) {
        playerStatus = status;
        health = status->statusCal.hp;
        healthMax = status->hpMax;
    }
    itemFool = 0;
    itemWeaponFool = false;
    thisTransform = &transform();

    const engine::Store& store = world().store();
    const auto* row = RosterRowFor(store.GetInt(kKeyPlayerSelect, 0));
    if (!row) return;
    // The first item weapon, once given to this aircraft, comes back in every later battle.
    if (store.GetInt(row->itemWeaponKey, 0) == 1 && !weaponItem.empty()) {
        itemWeapons.push_back(weaponItem.front());
        ItemWeaponsOn();
        itemWeaponFool = true;
    }
}

void PlayerCtrol::Start() {
    weaponIndex = 0;
    SetWeapon(0);
    health = healthMax;
    sprit = gameObject().GetComponent<engine::SpriteRenderer>();
}

void PlayerCtrol::Update() {
    if (const PlayerStatus* status = playerStatus.get()) {
        health = status->statusCal.hp;
        healthMax = status->hpMax;
    }
}

void PlayerCtrol::DamageShield(int32_t damageValue) {
    // The shield takes the whole hit and may go negative; nothing carries over to health.
    if (shield > 0) {
        shield -= static_cast<float>(damageValue);
        return;
    }
    // Negating INT32_MIN is undefined; no real hit comes near it.
    const int32_t change = damageValue == INT32_MIN ? INT32_MAX : -damageValue;
    StartRoutine(ChangeHealth(change), "ChangeHealth");
}

engine::Routine PlayerCtrol::ChangeHealth(int32_t changeValue) {
    if (PlayerStatus* status = playerStatus.get()) status->statusCal.hp += static_cast<float>(changeValue);

    // Healing flashes just as damage does.
    if (engine::SpriteRenderer* s = sprit.get()) s->color = damageColor;
    StartRoutine(GetDamageColor(kFlashTime), "GetDamageColor");

    if (health > healthMax) health = healthMax;

    if (changeValue < 0) {
        engine::RoutineHandle wait = StartRoutine(WaitASec(kDamageCheckDelay), "WaitASec");
        co_await wait;
    }

    // Strictly below 0: a craft at exactly 0 survives.
    if (health < 0) Explode();
}

void PlayerCtrol::Explode() {
    health = 0;
    healthMax = 0;
    world().Instantiate(destroyExp, thisTransform->position(), thisTransform->eulerAngles());
    // Deactivating ends the other pending routines (and the mounted weapons go with the craft), so
    // this runs once.
    gameObject().SetActive(false);
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayerExp();
    if (SceneManager* flow = SceneManager::instance.get()) flow->MoveScene();
}

void PlayerCtrol::ChangeWeapon(float changeValue) {
    // The bound is tested on the exact sum; the step itself is the amount truncated toward zero.
    const double sum = static_cast<double>(weaponIndex) + static_cast<double>(changeValue);
    if (sum < static_cast<double>(weapons.size())) {
        const double next = static_cast<double>(weaponIndex) + std::trunc(static_cast<double>(changeValue));
        weaponIndex = next <= static_cast<double>(INT32_MIN) ? INT32_MIN : static_cast<int32_t>(next);
        if (weaponIndex == kItemFoolWeapon) itemFool = -1;
    }
    // At the top of the list this mounts the same weapon afresh.
    SetWeapon(weaponIndex);
}

void PlayerCtrol::SetWeapon(int32_t setValue) {
    if (weaponIndex < 0 || setValue < 0 || static_cast<size_t>(setValue) >= weapons.size()) return;
    if (engine::GameObject* old = currentWeapon.get()) world().Destroy(old);
    engine::GameObject* copy = world().Instantiate(weapons[static_cast<size_t>(setValue)],
                                                   thisTransform->position(), thisTransform->eulerAngles());
    currentWeapon = copy;
    if (copy) copy->transform().SetParent(thisTransform, true);
}

void PlayerCtrol::SetItemweapon(int32_t setValue) {
    engine::Store& store = world().store();
    const auto* row = RosterRowFor(store.GetInt(kKeyPlayerSelect, 0));
    if (!row) return;
    if (setValue < 0 || static_cast<size_t>(setValue) >= weaponItem.size()) return;
    // Only the first item weapon is remembered for later battles.
    if (setValue == 0) store.SetInt(row->itemWeaponKey, 1);
    itemWeapons.push_back(weaponItem[static_cast<size_t>(setValue)]);
    ItemWeaponsOn();
    itemWeaponFool = true;
}

void PlayerCtrol::ItemWeaponsOn() {
    // Mounts every listed item weapon on each run, earlier ones included.
    for (const engine::TemplateRef& t : itemWeapons) {
        engine::GameObject* copy = world().Instantiate(t, thisTransform->position(), engine::Vec3{});
        if (copy) copy->transform().SetParent(thisTransform, true);
    }
}

void PlayerCtrol::SetSpawnArea(engine::Rect newArea) {
    spawnArea = newArea;
}

engine::Routine PlayerCtrol::WaitASec(float time) {
    co_await engine::WaitSeconds{time};
}

engine::Routine PlayerCtrol::GetDamageColor(float time) {
    co_await engine::WaitSeconds{time};
    if (engine::SpriteRenderer* s = sprit.get()) s->color = defultColor;
}

const engine::ClassInfo& PlayerCtrol::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<PlayerCtrol>("PlayerCtrol")
                                              .Field<&PlayerCtrol::weaponIndex>("weaponIndex")
                                              .Field<&PlayerCtrol::weapons>("weapons")
                                              .Field<&PlayerCtrol::weaponItem>("weaponItem")
                                              .Field<&PlayerCtrol::moveArea>("moveArea")
                                              .Field<&PlayerCtrol::shield>("shield")
                                              .Field<&PlayerCtrol::destroyExp>("destroyExp")
                                              .Field<&PlayerCtrol::damageColor>("damageColor")
                                              .Field<&PlayerCtrol::defultColor>("defultColor")
                                              .Op<&PlayerCtrol::DamageShield>("DamageShield")
                                              .Op<&PlayerCtrol::ChangeHealth>("ChangeHealth")
                                              .Op<&PlayerCtrol::ChangeWeapon>("ChangeWeapon")
                                              .Op<&PlayerCtrol::SetWeapon>("SetWeapon")
                                              .Op<&PlayerCtrol::SetItemweapon>("SetItemweapon")
                                              .Op<&PlayerCtrol::SetSpawnArea>("SetSpawnArea")
                                              .Op<&PlayerCtrol::WaitASec>("WaitASec")
                                              .Op<&PlayerCtrol::GetDamageColor>("GetDamageColor")
                                              .Op<&PlayerCtrol::ItemWeaponsOn>("ItemWeaponsOn")
                                              .Build();
    return info;
}

}  // namespace game
