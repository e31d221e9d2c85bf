#pragma once
// Haptics in the window: rumble on every connected game pad that has motors (SDL's game
// controller API), and the device's own vibration where the platform offers one (a phone's: the
// platform hands it in, e.g. over the browser's vibration call; SDL has none of its own). Pads are
// looked for at each pulse, so one plugged in mid-game rumbles from its first pulse on, and one
// pulled out is let go. Without SDL's game-controller subsystem (it failed to start) or without
// pads, only the device vibrates; with neither, pulses do nothing.
#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/input/Haptics.h"

namespace platform {

class SdlHaptics : public engine::Haptics {
  public:
    // Every pulse reaches `vibration` too (when given), clamped like the pads' (see Pulse).
    explicit SdlHaptics(std::unique_ptr<engine::Haptics> vibration = nullptr);
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    // Strength clamped to 0..1 and length to at most a second (a stuck caller cannot leave a device
    // buzzing); a pulse of no length, or of a strength that is not a number, is ignored.
    void Pulse(float strength, float seconds) override;
    size_t padCount() const { return pads_.size(); }

  private:
    void RefreshPads();

    std::unique_ptr<engine::Haptics> vibration_;
    bool started_ = false;
    std::vector<SDL_GameController*> pads_;
};

}  // namespace platform
