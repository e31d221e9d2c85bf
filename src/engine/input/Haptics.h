#pragma once
// A short rumble of the player's device: a game pad's motors, a phone's vibration. The platform
// installs one as a world service where the device can do it (World::GetService<Haptics>());
// game code that finds none does nothing, so a platform without haptics needs no code at all.
// A pulse never blocks, may be shortened or dropped, and a new one replaces one still running.
namespace engine {

class Haptics {
  public:
    virtual ~Haptics() = default;
    // `strength` 0..1 (values outside are clamped), `seconds` > 0; anything else is ignored.
    virtual void Pulse(float strength, float seconds) = 0;
};

}  // namespace engine
