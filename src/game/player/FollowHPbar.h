#pragma once
// Keeps the player's health bar beside the aircraft: every frame in which an active "Player"
// exists, switches on the bar's first two children (its visible parts) and puts the bar at the
// aircraft's position plus `offset`. Without an active aircraft the bar stays where it was.
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Refs.h"

namespace game {

class FollowHPbar : public engine::Component {
    ENGINE_COMPONENT(FollowHPbar)
  public:
    engine::Vec3 offset{};  // world-space offset from the aircraft

    void Update() override;

  private:
    engine::ObjectRef Player;  // the aircraft found in the current frame
};

}  // namespace game
