#pragma once
// The player's sound switch, as the platform keeps it (saved with the player's settings, applied
// at once). Game code reaches it through World::GetService<SoundControl>() — a speaker button in
// a scene — without knowing the platform; the headless runner has none.
namespace engine {

class SoundControl {
  public:
    virtual ~SoundControl() = default;
    virtual bool soundMuted() const = 0;
    virtual void SetSoundMuted(bool muted) = 0;
};

}  // namespace engine
