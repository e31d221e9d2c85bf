/*
 * Builds a class description that holds only a name, with no fields or operations.
 */
#include "game/screens/NewBehaviourScript.h"

namespace game {

const engine::ClassInfo& NewBehaviourScript::Describe() {
    static const engine::ClassInfo info =
        engine::ClassBuilder<NewBehaviourScript>("NewBehaviourScript").Build();
    return info;
}

}  // namespace game
