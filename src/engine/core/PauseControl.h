#pragma once
// The player's pause, as the platform keeps it (game time stops, sound mutes). Game code reaches it
// through World::GetService<PauseControl>() — a pause button in a scene — without knowing the
// platform; the headless runner has none.
namespace engine {

class PauseControl {
  public:
    virtual ~PauseControl() = default;
    virtual bool pausedByPlayer() const = 0;
    virtual void SetPaused(bool paused) = 0;
};

}  // namespace engine
