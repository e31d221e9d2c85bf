/*
 * Offers one handler, callable by name, that sets the Toggle beside it to on; a repeated call
 * leaves it on, because the state is set rather than flipped.
 */
#include "game/screens/ToggleIsOn.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Toggle.h"

namespace game {

void ToggleIsOn::ToggleOn() {
    if (auto* t = gameObject().GetComponent<engine::Toggle>()) t->SetIsOn(true);
}

const engine::ClassInfo& ToggleIsOn::Describe() {
    static const engine::ClassInfo info =
        engine::ClassBuilder<ToggleIsOn>("ToggleIsOn").Op<&ToggleIsOn::ToggleOn>("ToggleOn").Build();
    return info;
}

}  // namespace game
