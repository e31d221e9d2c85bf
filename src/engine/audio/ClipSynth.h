#pragma once
// Turns clip settings into PCM, once, at load. Deterministic: the same settings give the same
// samples bit for bit (noise comes from our own generator seeded by ClipSettings::seed, never
// from the standard library's distributions).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/Clip.h"
#include "engine/audio/ClipSettings.h"

namespace engine {

class ClipSynth {
  public:
    // Renders every voice, sums them and normalises the result so that its peak is
    // Clip::kPeakLimit × settings.volume. A silent result stays silent. Settings are expected
    // to be valid (ClipSettingsReader checks ranges); out-of-range values are clamped.
    static Clip Synthesise(const ClipSettings& settings, std::string name);

    // Samples as signed 16-bit, rounded to nearest and clamped to the int16 range.
    static std::vector<int16_t> ToInt16(const std::vector<float>& samples);
};

}  // namespace engine
