#pragma once
// A background cloud: drifts along its own x axis (as turned by its rotation) at `randomVec` times
// a speed drawn once between 0.1 and 2 units per second. Clean-up zones remove it.
#include <cstdint>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"

namespace game {

class Cloud : public engine::Component {
    ENGINE_COMPONENT(Cloud)
  public:
    int32_t randomVec = 0;  // direction and multiplier along the local x axis; 0 stands still

    void Start() override;
    void Update() override;

    float driftSpeed() const { return speed; }

  private:
    float speed = 0;  // drawn in Start
};

}  // namespace game
