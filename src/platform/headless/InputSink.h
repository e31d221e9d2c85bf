#pragma once
// Where recorded or scripted input is applied: the headless game, or the window playing a replay.
// ApplyInputEvent is the one switch from an event to a call, so every player of recorded input
// applies it alike (a click taps the object as the pointer would, see engine/ui/Tap.h).
#include <string>

#include "engine/core/Math.h"
#include "engine/input/InputState.h"

namespace engine {
class World;
}  // namespace engine

namespace platform {

struct InputEvent;

class InputSink {
  public:
    virtual ~InputSink() = default;

    // Pointer in pixels, origin bottom-left.
    virtual void PointerDown(float x, float y) = 0;
    virtual void PointerMove(float x, float y) = 0;
    virtual void PointerUp(float x, float y) = 0;
    // Pointer at a world point (converted through the main camera).
    virtual void PointerDownWorld(float x, float y) = 0;
    virtual void PointerUpWorld(float x, float y) = 0;
    virtual void SetKey(engine::Key k, bool held) = 0;
    // Taps the object at `path`; true when a Button or Toggle was clicked.
    virtual bool ClickPath(const std::string& path) = 0;
};

void ApplyInputEvent(const InputEvent& e, InputSink& sink);

// A world point in screen pixels through the main camera; without one, through the default view
// (half-height 5 around the origin).
engine::Vec2 WorldToScreenPixels(const engine::World& world, float x, float y);

}  // namespace platform
