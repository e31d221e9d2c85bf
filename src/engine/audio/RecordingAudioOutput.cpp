/*
 * Appends each play to a list in call order, tagged with the mute state of that moment, and then
 * passes the new entry to the listener.
 */
#include "engine/audio/RecordingAudioOutput.h"

#include <algorithm>

namespace engine {

void RecordingAudioOutput::Play(const Clip& clip, float volume) {
    plays_.push_back({clip.name, std::clamp(volume, 0.0f, 1.0f), muted_});
    // The listener receives a reference into the list, which a later Play or Clear can invalidate.
    if (listener_) listener_(plays_.back());
}

size_t RecordingAudioOutput::CountOf(std::string_view clip) const {
    return static_cast<size_t>(
        std::count_if(plays_.begin(), plays_.end(), [&](const Played& p) { return p.clip == clip; }));
}

}  // namespace engine
