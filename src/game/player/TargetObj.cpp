/*
 * Spawns the target marker on request and takes the aircraft out of move mode. Awake claims the
 * singleton slot and looks up the craft's PlayerRotate; TargetPosition relies on that stored
 * reference, so a craft that appears later is not picked up.
 */
#include "game/player/TargetObj.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/GameNames.h"
#include "game/player/PlayerRotate.h"

namespace game {

engine::ComponentRef<TargetObj> TargetObj::instance;

const engine::ClassInfo& TargetObj::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<TargetObj>("TargetObj")
                                              .Field<&TargetObj::targetObject>("targetObject")
                                              .Op<&TargetObj::TargetPosition>("TargetPosition")
                                              .Op<&TargetObj::DestroyObj>("DestroyObj")
                                              .Build();
    return info;
}

void TargetObj::Awake() {
    if (!instance) instance = this;
    if (engine::GameObject* craft = world().FindWithTag(GameNames::Get().player))
        player = craft->GetComponent<PlayerRotate>();
}

void TargetObj::TargetPosition(engine::Vec3 pos) {
    // A failed spawn returns before touching `click`, so a move mode already running goes on.
    if (!world().Instantiate(targetObject, pos, engine::Vec3{})) return;
    if (PlayerRotate* rotate = player.get()) rotate->click = false;
}

void TargetObj::DestroyObj() {}

}  // namespace game
