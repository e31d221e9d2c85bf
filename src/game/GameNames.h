#pragma once
// The tags that mark the battle's objects by role, and the messages the game's components send
// each other by name, spelled once for the whole game. Scene and template data carry the same
// texts (tags on objects, message names in pickups' effects).
#include <string_view>

#include "engine/core/Names.h"

namespace game {

// Tags.
inline constexpr std::string_view kTagPlayer = "Player";                  // the player's aircraft
inline constexpr std::string_view kTagEnemy = "Enemy";                    // every enemy
inline constexpr std::string_view kTagEnemyShot = "EnemyShot";            // enemy projectiles
inline constexpr std::string_view kTagGameController = "GameController";  // the wave director's object
inline constexpr std::string_view kTagTarget = "Target";                  // the target marker
inline constexpr std::string_view kTagCloud = "Cloud";                    // background clouds
inline constexpr std::string_view kTagCanvasText = "CanvasText";          // parent of floating texts

// Messages sent by name.
inline constexpr std::string_view kMsgAddScore = "AddScore";          // int, to the wave director
inline constexpr std::string_view kMsgAddCount = "AddCount";          // int, to the wave director
inline constexpr std::string_view kMsgDamageShield = "DamageShield";  // float damage
inline constexpr std::string_view kMsgChangeHealth = "ChangeHealth";  // float, negative damages
inline constexpr std::string_view kMsgSetSpawnArea = "SetSpawnArea";  // rectangle, to the player's craft

// The names above as interned ids, interned together on first use.
struct GameNames {
    engine::NameId player, enemy, enemyShot, gameController, target, cloud, canvasText;
    engine::NameId addScore, addCount, damageShield, changeHealth, setSpawnArea;

    static const GameNames& Get();
};

}  // namespace game
