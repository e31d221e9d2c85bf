#pragma once
// Shakes the main camera (not its own object): for `shakeTime` seconds the camera is put at a
// random offset within ±`strength` of `cameraOrigin` every frame, the amplitude shrinking by
// `decay` once per frame (per frame, not per second), and is then put back exactly on
// `cameraOrigin`. By default it shakes once when its object begins, after `delay` seconds.
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class ShakeCamera : public engine::Component {
    ENGINE_COMPONENT(ShakeCamera)
  public:
    engine::Vec3 cameraOrigin{};  // rest position of the main camera
    engine::Vec3 strength{};      // current amplitude per axis
    float decay = 0.8f;           // applied to `strength` once per shaken frame
    float shakeTime = 1;          // remaining shake time, seconds
    bool playOnAwake = true;
    float delay = 0;  // seconds before the first shake
    bool isShaking = false;

    void Start() override;
    void Update() override;

    // Restarts at full amplitude and full length, also while a shake is running.
    void StartShake();
    engine::Routine WaitASec(float time);

  private:
    engine::Routine Begin();  // Start's timed part: remembers the defaults, then the first shake

    engine::Vec3 strengthDefault{};
    float shakeTimeDefault = 0;
};

}  // namespace game
