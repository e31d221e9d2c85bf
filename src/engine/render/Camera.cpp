/*
 * Converts points between screen pixels and the world through a Viewport built afresh on every
 * call, so changes to camera or screen size count at once.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Viewport.h"

namespace engine {

const ClassInfo& Camera::Describe() {
    // shakeOffset is not registered here, as it is run state.
    static const ClassInfo info = ClassBuilder<Camera>("Camera")
                                      .Field<&Camera::orthographicSize>("orthographicSize")
                                      .Field<&Camera::backgroundColor>("backgroundColor")
                                      .Build();
    return info;
}

Camera* Camera::main() {
    World* w = World::Current();
    if (!w) return nullptr;
    GameObject* o = w->FindWithTag("MainCamera");
    // Null means no current world, no tagged object, or a tagged object without a Camera, so
    // callers must check.
    return o ? o->GetComponent<Camera>() : nullptr;
}

namespace {
Viewport ViewOf(const Camera& cam) {
    Viewport v;
    v.SetScreenSize(cam.world().screenWidth(), cam.world().screenHeight());
    v.SetCameraPosition(cam.transform().position());
    v.SetOrthographicSize(cam.orthographicSize);
    return v;
}
}  // namespace

Vec3 Camera::ScreenToWorldPoint(Vec3 pixel) const {
    return ViewOf(*this).ScreenToWorldPoint(pixel);
}
Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return ViewOf(*this).WorldToScreenPoint(world);
}

}  // namespace engine
