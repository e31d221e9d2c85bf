/*
 * Turns a stored input event into the matching sink call, and a world point into screen pixels.
 * The switch passes world-point events on unconverted and leaves the conversion to the sink.
 */
#include "platform/headless/InputSink.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "platform/headless/InputEvent.h"

namespace platform {
using engine::Camera;
using engine::Vec2;
using engine::World;

void ApplyInputEvent(const InputEvent& e, InputSink& sink) {
    switch (e.type) {
        case InputEvent::Type::Down:
            sink.PointerDown(e.x, e.y);
            break;
        case InputEvent::Type::Move:
            sink.PointerMove(e.x, e.y);
            break;
        case InputEvent::Type::Up:
            sink.PointerUp(e.x, e.y);
            break;
        case InputEvent::Type::DownWorld:
            sink.PointerDownWorld(e.x, e.y);
            break;
        case InputEvent::Type::UpWorld:
            sink.PointerUpWorld(e.x, e.y);
            break;
        case InputEvent::Type::Key:
            sink.SetKey(e.key, e.held);
            break;
        case InputEvent::Type::Click:
            // The result is dropped, so a click that taps nothing goes unreported here.
            sink.ClickPath(e.path);
            break;
    }
}

Vec2 WorldToScreenPixels(const World& world, float x, float y) {
    if (Camera* cam = Camera::main()) return cam->WorldToScreenPoint({x, y, 0}).xy();
    // Ten world units fill the screen height: at 1280 by 720 that is 72 pixels per unit, so (3, 1)
    // lands at (856, 432).
    const float ppu = static_cast<float>(world.screenHeight()) / 10.0f;
    return {world.screenWidth() * 0.5f + x * ppu, world.screenHeight() * 0.5f + y * ppu};
}

}  // namespace platform
