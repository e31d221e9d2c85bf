#pragma once
// The battle's pause button: bound in scene data to TogglePause. The platform keeps the pause
// (engine::PauseControl); where there is none (headless runs) the button does nothing.
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"

namespace game {

class PauseButton : public engine::Component {
    ENGINE_COMPONENT(PauseButton)
  public:
    void TogglePause();
};

}  // namespace game
