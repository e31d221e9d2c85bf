#pragma once
// The help panel's handlers and a decoration hook. Before its first frame it takes the Animator of
// the object at "Canvas/manualPanel" (none there: the panel handlers do nothing). ManualDown and
// ManualUp set that animator's flag "manualDown 0" to true and false; what the flag shows is the
// animator's data. AddGold adds its argument to the saved "decoration"; only data calls it.
#include <cstdint>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Refs.h"
#include "engine/ui/Animator.h"

namespace game {

class UIControl : public engine::Component {
    ENGINE_COMPONENT(UIControl)
  public:
    engine::ComponentRef<engine::Animator> panelanim;  // found in Start

    void Start() override;
    void ManualDown();
    void ManualUp();
    void AddGold(int32_t addCount);
};

}  // namespace game
