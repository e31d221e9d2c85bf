/*
 * Describes AudioSource and its volume field to the class system, and turns a clip reference into
 * a traced cue and a play on the world's output.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioOutput.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

const ClassInfo& AudioSource::Describe() {
    static const ClassInfo info =
        ClassBuilder<AudioSource>("AudioSource").Field<&AudioSource::volume>("volume").Build();
    return info;
}

void AudioSource::PlayOneShot(ClipRef clip, float volumeScale) {
    if (!clip) return;
    World& w = world();
    auto* library = w.GetService<ClipLibrary>();
    auto* output = w.GetService<AudioOutput>();
    const Clip* c = library ? library->Get(ClipId{clip.id}) : nullptr;
    if (!c) return;
    // Traced before the output is checked, so a world without one still records the cue.
    w.TraceEventNow(TraceKind::SoundCue, gameObject().name(), c->name);
    if (output) output->Play(*c, volume * volumeScale);
}

}  // namespace engine
