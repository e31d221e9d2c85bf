#pragma once
// Haptics on the desktop: rumble on every connected game pad that has motors (SDL's game
// controller API). Pads are looked for at each pulse, so one plugged in mid-game rumbles from its
// first pulse on, and one pulled out is let go. Without SDL's game-controller subsystem (it failed
// to start) or without pads, pulses do nothing.
#include <SDL.h>

#include <vector>

#include "engine/input/Haptics.h"

namespace engine {

class SdlHaptics : public Haptics {
  public:
    SdlHaptics();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    void Pulse(float strength, float seconds) override;
    size_t padCount() const { return pads_.size(); }

  private:
    void RefreshPads();

    bool started_ = false;
    std::vector<SDL_GameController*> pads_;
};

}  // namespace engine
