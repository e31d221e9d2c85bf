#pragma once
// Removes its own object once `removeAfter` seconds have run down. The field itself is counted
// down, so changing it while it runs changes the remaining lifetime; 0 or less removes the object
// in its first frame.
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"

namespace game {

class RemoveAfter : public engine::Component {
    ENGINE_COMPONENT(RemoveAfter)
  public:
    float removeAfter = 1;  // seconds of life left

    void Update() override;
};

}  // namespace game
