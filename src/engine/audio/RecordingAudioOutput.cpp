#include "engine/audio/RecordingAudioOutput.h"

#include <algorithm>
#include <cstddef>

namespace engine {

void RecordingAudioOutput::Play(const Clip& clip, float volume) {
    // Dropping the older half at twice the kept length costs one move per play on average.
    if (plays_.size() >= 2 * kKept)
        plays_.erase(plays_.begin(), plays_.begin() + static_cast<std::ptrdiff_t>(kKept));
    plays_.push_back({clip.name, std::clamp(volume, 0.0f, 1.0f), muted_});
    auto it = counts_.find(clip.name);
    if (it == counts_.end()) it = counts_.emplace(clip.name, 0).first;
    ++it->second;
    if (listener_) listener_(plays_.back());
}

size_t RecordingAudioOutput::CountOf(std::string_view clip) const {
    const auto it = counts_.find(clip);
    return it == counts_.end() ? 0 : it->second;
}

}  // namespace engine
