#pragma once
// Spawns the target marker that the player's aircraft flies to (see PlayerRotate). Singleton: the
// first TargetObj created while `instance` holds no live component becomes it.
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Refs.h"

namespace game {

class PlayerRotate;

class TargetObj : public engine::Component {
    ENGINE_COMPONENT(TargetObj)
  public:
    // Empty once the serving component is removed (with its scene or on its own).
    static engine::ComponentRef<TargetObj> instance;

    engine::TemplateRef targetObject;  // the marker; its copies carry the tag "Target"

    void Awake() override;

    // Spawns a marker at `pos` (world, unrotated); when one was spawned, ends the aircraft's move
    // mode. Without a "Player" at creation it only spawns.
    void TargetPosition(engine::Vec3 pos);
    // Bindable for scene data. `targetObject` names a template, not a scene object, so there is
    // nothing in the scene for it to remove: it does nothing.
    void DestroyObj();

  private:
    engine::ComponentRef<PlayerRotate> player;  // on the first object tagged "Player" at creation
};

}  // namespace game
