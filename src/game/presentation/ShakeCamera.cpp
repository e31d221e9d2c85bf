/*
 * Shakes the main camera around a fixed rest position and returns it there. Start launches Begin,
 * which remembers the configured strength and length and, if asked to, waits and calls StartShake.
 * StartShake copies those remembered values into the working fields, so it has to come after Begin
 * has stored them. Update then uses the working fields up, frame by frame, until it restores the
 * camera.
 */
#include "game/presentation/ShakeCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace game {

const engine::ClassInfo& ShakeCamera::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<ShakeCamera>("ShakeCamera")
                                              .Field<&ShakeCamera::cameraOrigin>("cameraOrigin")
                                              .Field<&ShakeCamera::strength>("strength")
                                              .Field<&ShakeCamera::decay>("decay")
                                              .Field<&ShakeCamera::shakeTime>("shakeTime")
                                              .Field<&ShakeCamera::playOnAwake>("playOnAwake")
                                              .Field<&ShakeCamera::delay>("delay")
                                              .Field<&ShakeCamera::isShaking>("isShaking")
                                              .Op<&ShakeCamera::StartShake>("StartShake")
                                              .Op<&ShakeCamera::WaitASec>("WaitASec")
                                              .Build();
    return info;
}

void ShakeCamera::Start() {
    StartRoutine(Begin(), "Start");
}

engine::Routine ShakeCamera::Begin() {
    // Update shrinks `strength` and counts `shakeTime` down in place, so later shakes need these
    // untouched copies.
    strengthDefault = strength;
    shakeTimeDefault = shakeTime;
    if (!playOnAwake) co_return;
    // Begin is suspended here until the inner routine has waited out `delay`.
    co_await StartRoutine(WaitASec(delay), "WaitASec");
    StartShake();
}

engine::Routine ShakeCamera::WaitASec(float time) {
    co_await engine::WaitSeconds{time};
}

void ShakeCamera::StartShake() {
    isShaking = true;
    strength = strengthDefault;
    shakeTime = shakeTimeDefault;
}

void ShakeCamera::Update() {
    if (!isShaking) return;
    engine::Camera* camera = engine::Camera::main();
    if (shakeTime > 0) {
        shakeTime -= deltaTime();
        engine::Random& rng = world().random();
        // Drawn x, y, z in that order: runs with the same seed depend on it.
        const float dx = rng.Range(-strength.x, strength.x);
        const float dy = rng.Range(-strength.y, strength.y);
        const float dz = rng.Range(-strength.z, strength.z);
        // The offsets are drawn before this test, so the random sequence advances equally with or
        // without a camera.
        if (camera) {
            camera->transform().SetPosition(cameraOrigin + engine::Vec3{dx, dy, dz});
            camera->shakeOffset = {dx, dy, dz};
        }
        // An amplitude of 1 with decay 0.8 becomes 0.8, then 0.64, so a higher frame rate makes
        // the shake die down sooner in seconds.
        strength = strength * decay;
        // The frame that uses up `shakeTime` still shows its offset; the return to rest waits for
        // the next Update.
        return;
    }
    if (!camera) return;
    engine::Transform& view = camera->transform();
    // Positions closer than 0.00001 units count as already back at rest.
    if ((view.position() - cameraOrigin).Length() < 0.00001f) return;
    shakeTime = 0;
    view.SetPosition(cameraOrigin);
    camera->shakeOffset = {};
    isShaking = false;
}

}  // namespace game
