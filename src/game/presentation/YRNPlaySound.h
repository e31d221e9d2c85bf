#pragma once
// Plays one clip, picked at random from `audioList`, once before the first frame, through the audio
// source of the first object tagged `audioSourceTag`. The clip sounds on that other object, so
// removing this component's object (an explosion copy, say) does not cut it off.
// Nothing plays when the tag or the list is empty, when no active object has the tag, when that
// object has no audio source, or when the picked clip is unset.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "game/GameNames.h"

namespace YRN {

class YRNPlaySound : public engine::Component {
    ENGINE_COMPONENT(YRNPlaySound)
  public:
    std::vector<engine::ClipRef> audioList;
    std::string audioSourceTag{game::kTagGameController};

    // Runs once before the first frame; may also be called directly (described as "Start").
    // Draws one random value, only when it has a source to play through.
    void Start() override;

    // The index picked by a draw r in [0, 1] among `count` > 0 clips: floor(r * count), with r = 1
    // (and anything that rounds up to `count`) giving the last clip.
    static size_t ClipIndex(float r, size_t count);
};

}  // namespace YRN
