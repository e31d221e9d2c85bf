#pragma once
// A sound clip: mono float PCM made once at load by ClipSynth. Immutable after that; a
// ClipLibrary owns its clips for its whole life, so `const Clip&` handed to an AudioOutput stays
// valid as long as the library does.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Clip {
    // Every clip is made at this rate; outputs convert to their device's rate.
    static constexpr int kSampleRate = 48000;
    // Headroom rule: each clip is normalised so that its peak is kPeakLimit × its volume setting
    // (volume ≤ 1), i.e. never above −6 dBFS before the mixer. The mixer then gives each channel
    // at most kMixHeadroom, so four clips whose peaks coincide exactly still sum to full scale at
    // most; overlaps of different, decaying clips sit well below it.
    static constexpr float kPeakLimit = 0.5f;
    static constexpr float kMixHeadroom = 0.5f;

    std::string name;            // the library name ("explosion_1"), used by traces and caches
    std::vector<float> samples;  // mono, kSampleRate, each in [−kPeakLimit, kPeakLimit]
    float peak = 0;              // max |sample|
    uint64_t contentHash = 0;    // a 64-bit hash of the samples: equal hash ⇔ (practically) equal sound

    double seconds() const { return static_cast<double>(samples.size()) / kSampleRate; }
};

}  // namespace engine
