/*
 * Flips the player's pause through the world's PauseControl service.
 */
#include "game/screens/PauseButton.h"

#include "engine/core/PauseControl.h"
#include "engine/core/World.h"

namespace game {

const engine::ClassInfo& PauseButton::Describe() {
    static const engine::ClassInfo info =
        engine::ClassBuilder<PauseButton>("PauseButton").Op<&PauseButton::TogglePause>("TogglePause").Build();
    return info;
}

void PauseButton::TogglePause() {
    // The new value is the opposite of pausedByPlayer, so the button holds no state.
    if (auto* pause = world().GetService<engine::PauseControl>()) pause->SetPaused(!pause->pausedByPlayer());
}

}  // namespace game
