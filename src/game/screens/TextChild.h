#pragma once
// Gives a spawned floating text its place and its life: on creation it moves its object under the
// first object tagged "CanvasText" (keeping its world position, rotation and scale) and removes
// the object 0.8 seconds later. Without a "CanvasText" object the text stays where it was spawned,
// at the scene root, and is still removed after 0.8 seconds.
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Refs.h"

namespace game {

class TextChild : public engine::Component {
    ENGINE_COMPONENT(TextChild)
  public:
    static constexpr float kLifetime = 0.8f;  // seconds

    void Awake() override;
    // Removes this component's object kLifetime seconds from now.
    void OnDestroyEvent();

  private:
    engine::ObjectRef canvasText;
};

}  // namespace game
