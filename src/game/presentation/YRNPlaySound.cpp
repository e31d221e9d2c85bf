/*
 * Plays one random clip through an audio source found by tag. Start works through its checks from
 * the cheapest to the object lookup, and draws a random value once a source is in hand; ClipIndex
 * turns that draw into a list position.
 */
#include "game/presentation/YRNPlaySound.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Names.h"
#include "engine/core/World.h"

namespace YRN {

const engine::ClassInfo& YRNPlaySound::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<YRNPlaySound>("YRNPlaySound")
                                              .Field<&YRNPlaySound::audioList>("audioList")
                                              .Field<&YRNPlaySound::audioSourceTag>("audioSourceTag")
                                              .Op<&YRNPlaySound::Start>("Start")
                                              .Build();
    return info;
}

size_t YRNPlaySound::ClipIndex(float r, size_t count) {
    // The 0 returned here is no valid position in an empty list; Start rules that case out
    // beforehand.
    if (count == 0) return 0;
    if (!(r > 0)) return 0;  // also NaN
    const auto index = static_cast<size_t>(std::floor(static_cast<double>(r) * static_cast<double>(count)));
    // With 3 clips, r = 0.5 gives floor(1.5) = 1, while r = 1 gives 3 and is brought back to 2.
    return index < count ? index : count - 1;
}

void YRNPlaySound::Start() {
    if (audioSourceTag.empty() || audioList.empty()) return;
    // Find, not Intern: a tag nobody carries has no id, and looking it up must not grow the table.
    const engine::NameId tag = engine::Names::Find(audioSourceTag);
    if (tag.empty()) return;
    engine::GameObject* holder = world().FindWithTag(tag);
    if (!holder) return;
    auto* source = holder->GetComponent<engine::AudioSource>();
    if (!source) return;
    const engine::ClipRef clip = audioList[ClipIndex(world().random().Value(), audioList.size())];
    if (clip) source->PlayOneShot(clip);
}

}  // namespace YRN
