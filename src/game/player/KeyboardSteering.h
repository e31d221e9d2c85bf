#pragma once
// Steering by keys or a game pad (which the platform reads as the same keys): Left and Right held
// turn the craft at `turnSpeed` degrees per second, as a drag would (PlayerRotate::TurnBy); a
// press of Up or Enter (a pad's A) drops a target marker `flyDistance` world units ahead of the nose, kept
// inside the craft's `moveArea` (PlayerCtrol), and puts the craft in move mode, as a double tap there would.
// A press while a marker is out does nothing. D is never a steering key: it clears the progress on
// the results screen, where a player may still hold it.
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Refs.h"

namespace game {

class PlayerRotate;
class PlayerCtrol;

class KeyboardSteering : public engine::Component {
    ENGINE_COMPONENT(KeyboardSteering)
  public:
    float turnSpeed = 150;  // degrees per second
    float flyDistance = 3;  // world units ahead of the nose

    void Start() override;
    void Update() override;

  private:
    engine::ComponentRef<PlayerRotate> rotate_;
    engine::ComponentRef<PlayerCtrol> craft_;
    bool upHeld_ = false;
};

}  // namespace game
