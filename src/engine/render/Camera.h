#pragma once
// An orthographic camera. The main camera is the first active one on an object tagged "MainCamera".
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Component {
    ENGINE_COMPONENT(Camera)
  public:
    float orthographicSize = 5;  // half-height of the view, world units
    Color backgroundColor{0.35f, 0.62f, 0.86f, 1};
    // Run state: how far a shake has moved the camera off its rest (set by whatever shakes it).
    // Play reads the camera where it is; a player who turned screen shake off is shown the view
    // from the rest position (UiSystem::SetScreenShake), so play is the same either way.
    Vec3 shakeOffset{};

    static Camera* main();
    // Pixel (origin bottom-left of the output, current screen size, letterboxed 16:9 view) → world.
    Vec3 ScreenToWorldPoint(Vec3 pixel) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
};

}  // namespace engine
