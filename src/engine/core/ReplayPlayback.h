#pragma once
// Plays a kept run's replay back in place of the player's input, from scene code (the top ten's
// rows), without knowing where replays live. The host that records runs offers it as a world
// service (World::GetService<ReplayPlayback>()); without one, nothing can be played back.
//
// A playback runs on a store of its own (the replay's saved progress as the run began), so nothing
// it does reaches the player's progress, and it ends by loading `returnScene`: when the run's
// battle ends, when the player asks for it (the host's way back), or when the replay is used up.
#include <cstdint>
#include <string_view>

namespace engine {

class ReplayPlayback {
  public:
    virtual ~ReplayPlayback() = default;
    // Whether the replay of run number `run` (> 0) is kept.
    virtual bool CanPlay(int32_t run) const = 0;
    // Starts it at the end of the current frame; false (with a log line saying why) if it cannot.
    virtual bool Play(int32_t run, std::string_view returnScene) = 0;
    virtual bool playing() const = 0;
};

}  // namespace engine
