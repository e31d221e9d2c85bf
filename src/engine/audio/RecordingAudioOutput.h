#pragma once
// A headless audio output: keeps a list of the plays instead of making sound. Plays made
// while muted are recorded too, flagged, so that a trace shows every cue the game asked for.
// The list holds the latest plays only (at least kKept of them), so that a run of any length
// (a soak flies battles for hours) stays in bounded memory; CountOf counts every play since the
// last Clear.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

class RecordingAudioOutput : public AudioOutput {
  public:
    struct Played {
        std::string clip;  // Clip::name
        float volume;      // as asked, clamped to 0..1
        bool muted;        // the output was muted: nothing would have been heard
    };
    using Listener = std::function<void(const Played&)>;

    void Play(const Clip& clip, float volume) override;
    void SetMuted(bool muted) override { muted_ = muted; }

    static constexpr size_t kKept = 4096;

    bool muted() const { return muted_; }
    // Oldest first; the earliest plays of a long run are gone.
    const std::vector<Played>& plays() const { return plays_; }
    size_t CountOf(std::string_view clip) const;
    // Keeps the buffers and the clip names seen (counted from 0 again), so that a harness that
    // clears every frame allocates nothing here.
    void Clear() {
        plays_.clear();
        for (auto& entry : counts_) entry.second = 0;
    }
    // Called after each recorded play (the headless runner writes its trace line here).
    void SetListener(Listener listener) { listener_ = std::move(listener); }

  private:
    std::vector<Played> plays_;
    std::map<std::string, size_t, std::less<>> counts_;  // one entry per clip name
    Listener listener_;
    bool muted_ = false;
};

}  // namespace engine
