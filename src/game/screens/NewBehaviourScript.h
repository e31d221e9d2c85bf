#pragma once
// A component with no behaviour that scenes may carry; it exists so that such data loads.
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"

namespace game {

class NewBehaviourScript : public engine::Component {
    ENGINE_COMPONENT(NewBehaviourScript)
};

}  // namespace game
