#pragma once
// Where the engine's sound goes. Implemented by the platform (SDL_mixer in a window) and by
// RecordingAudioOutput (headless runs and tests). Called on the frame thread only.
#include "engine/audio/Clip.h"

namespace engine {

class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    // Starts one playing of `clip`, overlapping whatever already plays; nothing already playing
    // is cut off unless every voice of the output is busy. `volume` is 0..1 (clamped). The clip
    // must stay alive while it plays (a ClipLibrary keeps its clips for its whole life).
    virtual void Play(const Clip& clip, float volume) = 0;
    // Muted: plays are dropped and nothing is heard until unmuted.
    virtual void SetMuted(bool muted) = 0;
};

}  // namespace engine
