#pragma once
// A trigger zone at the edge of the battle field that removes every cloud ("Cloud" tag) touching
// it; anything else passes through. Needs a collider on the same object.
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"

namespace game {

class DestroyPanel : public engine::Component {
    ENGINE_COMPONENT(DestroyPanel)
  public:
    void OnTriggerEnter2D(const engine::ContactInfo& contact) override;
};

}  // namespace game
