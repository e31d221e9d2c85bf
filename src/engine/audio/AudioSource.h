#pragma once
// Plays clips once on the world's audio output; one-shots overlap freely and are never cut off,
// also when the source's object is removed.
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"

namespace engine {

struct ClipTag {
    static constexpr const char* kKind = "clip";
};
using ClipRef = AssetRef<ClipTag>;

class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource)
  public:
    float volume = 1;
    void PlayOneShot(ClipRef clip, float volumeScale = 1);
};

}  // namespace engine
