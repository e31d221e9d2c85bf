/*
 * Turns replayed events into pointer and key state on an InputState, taking recorded pixels
 * through the canvas and world points through WorldToScreenPixels.
 */
#include "app/ReplaySink.h"

#include "engine/core/World.h"
#include "engine/ui/Tap.h"

namespace sortie {

ReplaySink::ReplaySink(engine::World& world, int recordedWidth, int recordedHeight, engine::InputState& input)
    : world_(world), input_(input) {
    // Both sizes are taken once, so a sink kept across a window resize would go on using the old
    // one.
    recorded_.SetScreenSize(recordedWidth, recordedHeight);
    now_.SetScreenSize(world.screenWidth(), world.screenHeight());
}

void ReplaySink::PointerDownWorld(float x, float y) {
    const engine::Vec2 at = platform::WorldToScreenPixels(world_, x, y);
    input_.pointer.Press(at.x, at.y);
}

void ReplaySink::PointerUpWorld(float x, float y) {
    const engine::Vec2 at = platform::WorldToScreenPixels(world_, x, y);
    input_.pointer.Release(at.x, at.y);
}

bool ReplaySink::ClickPath(const std::string& path) {
    return engine::Tap(world_.FindByPath(path));
}

}  // namespace sortie
