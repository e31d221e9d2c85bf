#pragma once
// ToggleOn switches on the Toggle on this component's own object (none there: nothing happens).
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"

namespace game {

class ToggleIsOn : public engine::Component {
    ENGINE_COMPONENT(ToggleIsOn)
  public:
    void ToggleOn();
};

}  // namespace game
