#pragma once
// The synthesiser's settings for one clip, as read from data/sounds/NAME.yaml by
// ClipSettingsReader. A clip is one or more voices (layers) summed, then peak-normalised.
// Units: seconds, Hz, semitones; levels 0..1.
#include <cstdint>
#include <vector>

namespace engine {

enum class Waveform { Sine, Square, Saw, Triangle, Noise };

// A value that may slide from `start` to `end` over its voice's duration (exponentially, which
// is linear in musical pitch). A fixed value has start == end.
struct Slide {
    float start = 0;
    float end = 0;
};

struct VoiceSettings {
    Waveform wave = Waveform::Sine;
    // Oscillator pitch in Hz. For noise it is the rate at which new random values are drawn
    // (sample-and-hold): low rates rumble, kSampleRate or more is white noise.
    Slide pitch{440, 440};
    float duty = 0.5f;  // square only: fraction of the cycle spent high
    // Optional arpeggio: the pitch is transposed by each step's semitones in turn, `step` seconds
    // each; the last step holds to the end.
    std::vector<float> arpeggio;
    float arpeggioStep = 0;
    // Envelope. The voice lasts `duration`; the release begins at duration − release.
    float duration = 0.1f;
    float attack = 0;
    float decay = 0;
    float sustain = 1;
    float release = 0;
    float noise = 0;       // 0..1 share of white noise mixed into the oscillator
    bool lowpass = false;  // two-pole low-pass with `cutoff` in Hz (may slide)
    Slide cutoff{20000, 20000};
    float vibratoRate = 0;   // Hz
    float vibratoDepth = 0;  // semitones, peak
    float volume = 1;        // this voice's share before the clip is normalised
    float delay = 0;         // seconds from the clip's start to this voice's start
};

struct ClipSettings {
    std::vector<VoiceSettings> voices;  // at least one
    uint32_t seed = 1;                  // the noise generator's seed; each voice derives its own
    float volume = 1;                   // final peak = Clip::kPeakLimit × volume
};

}  // namespace engine
