#pragma once
// A phone's own vibration in the browser (the Vibration API, through emscripten). Browsers that
// have none, or that refuse it (no user gesture yet, a desktop), ignore the call; the page needs
// no permission. The API has no strength: a pulse of any strength above zero vibrates for its length.
#include "engine/input/Haptics.h"

namespace platform {

class WebVibration final : public engine::Haptics {
  public:
    // Pulses come clamped from SdlHaptics (strength 0..1, at most a second).
    void Pulse(float strength, float seconds) override;
};

}  // namespace platform
