/*
 * Turns the tag and message texts into ids once and hands each caller the same table.
 */
#include "game/GameNames.h"

namespace game {

const GameNames& GameNames::Get() {
    using engine::Names;
    // Built by the first call and kept until the program ends. The initialisers must follow the
    // order in which the fields are declared, and a field left out here would still compile,
    // holding only a default id.
    static const GameNames names{.player = Names::Intern(kTagPlayer),
                                 .enemy = Names::Intern(kTagEnemy),
                                 .enemyShot = Names::Intern(kTagEnemyShot),
                                 .gameController = Names::Intern(kTagGameController),
                                 .target = Names::Intern(kTagTarget),
                                 .cloud = Names::Intern(kTagCloud),
                                 .canvasText = Names::Intern(kTagCanvasText),
                                 .addScore = Names::Intern(kMsgAddScore),
                                 .addCount = Names::Intern(kMsgAddCount),
                                 .damageShield = Names::Intern(kMsgDamageShield),
                                 .changeHealth = Names::Intern(kMsgChangeHealth),
                                 .setSpawnArea = Names::Intern(kMsgSetSpawnArea)};
    return names;
}

}  // namespace game
