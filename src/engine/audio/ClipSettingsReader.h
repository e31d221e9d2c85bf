#pragma once
// Reads a sound file (data/sounds/NAME.yaml) into ClipSettings, checking every field.
//
// One voice:                          Several voices (layers), summed:
//   wave: square                        seed: 4
//   pitch: [880, 220]                   volume: 1
//   duration: 0.12                      layers:
//   envelope: {attack: 0.002, decay: 0.04, sustain: 0.3, release: 0.06}
//   volume: 0.6                           - {wave: noise, pitch: [3000, 200], duration: 0.9, ...}
//                                         - {wave: sine, pitch: [90, 40], duration: 0.5, delay: 0.01}
// Voice fields: wave (sine|square|saw|triangle|noise), pitch (Hz, or [start, end] to slide; noise:
// rate of new values, default white), duty, duration, envelope {attack, decay, sustain, release},
// noise (share of white noise), lowpass (cutoff Hz or [start, end]), vibrato {rate, depth},
// arpeggio {steps: [semitones...], step: seconds}; in layers also volume and delay.
// Clip fields: seed, volume (of the whole clip; the peak is Clip::kPeakLimit × volume).
//
// Every failure throws DataError "FILE:LINE:COLUMN: FIELD.PATH: message" (1-based line and column).
#include <string>
#include <string_view>

#include "engine/audio/ClipSettings.h"

namespace engine {

class ClipSettingsReader {
  public:
    // `fileName` is the path that messages name.
    static ClipSettings Parse(std::string_view text, const std::string& fileName);
    // Reads and parses a file; a file that cannot be read is reported as "FILE: cannot read: why".
    static ClipSettings ReadFile(const std::string& path);
};

}  // namespace engine
