#pragma once
// A battle-start button handler: SceneMove loads the battle scene "game".
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"

namespace game {

class StartCame : public engine::Component {
    ENGINE_COMPONENT(StartCame)
  public:
    void SceneMove();
};

}  // namespace game
