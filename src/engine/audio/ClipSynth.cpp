/*
 * Renders ClipSettings into samples and converts samples to 16 bits. Synthesise clamps each voice,
 * sizes one buffer to the latest voice end, lets RenderVoice add each voice at its delay, and then
 * scales the sum to the clip's peak and hashes the result. Within a voice, each sample runs from
 * the oscillator through the white-noise mix and the low-pass to the envelope's gain. Generators,
 * filter and envelope are made afresh for each voice and the noise is seeded from the settings, so
 * repeating a synthesis gives the same samples.
 */
#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = Clip::kSampleRate;

// xorshift32 with a splitmix-style seed scramble: tiny, fast and the same everywhere.
class NoiseGenerator {
  public:
    explicit NoiseGenerator(uint64_t seed) {
        uint64_t z = seed + 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        state_ = static_cast<uint32_t>(z) | 1u;  // xorshift must never hold 0
    }
    // Uniform in [−1, 1).
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Uses the upper 24 bits, which a float holds exactly: 0 gives −1, 8388608 gives 0, and
        // 16777215 ends just below 1.
        return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }

  private:
    uint32_t state_;
};

// sin(2π·phase) for phase in [0, 1): folded to a quarter wave and a Taylor polynomial to x^11
// (error below 1e-6, far under 16-bit resolution); several times cheaper than std::sin.
double SineOfPhase(double phase) {
    // Phase 0.1 gives q = 0.4, folded to 0.1; phase 0.9 gives −0.4, folded to −0.1. The polynomial
    // thus never sees more than a quarter turn.
    double q = 0.5 - phase;  // sin(2π·phase) = sin(2π·q), q in (−0.5, 0.5]
    if (q > 0.25)
        q = 0.5 - q;
    else if (q < -0.25)
        q = -0.5 - q;
    const double x = 2.0 * kPi * q, x2 = x * x;
    return x * (1.0 +
                x2 * (-1.0 / 6 +
                      x2 * (1.0 / 120 + x2 * (-1.0 / 5040 + x2 * (1.0 / 362880 + x2 * (-1.0 / 39916800))))));
}

// Band-limits the jumps of square and saw so high notes do not alias into hiss.
double PolyBlep(double t, double dt) {
    // t is the phase and dt its advance per sample; the correction is nonzero only within dt of
    // the wrap. With dt = 0.1, phase 0 gives −1, 0.05 gives −0.25, 0.5 gives 0 and 0.95 gives
    // 0.25.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Per-sample factor of an exponential slide over `count` samples (1 for a fixed value).
double SlideStep(const Slide& s, size_t count) {
    // The root is taken over count − 1 steps so that the last sample lands on the end: 880 to 220
    // over 3 samples has the factor 0.5 and runs 880, 440, 220. The guard also keeps that divisor
    // above zero.
    if (s.start == s.end || s.start <= 0 || s.end <= 0 || count < 2) return 1.0;
    return std::pow(static_cast<double>(s.end) / s.start, 1.0 / static_cast<double>(count - 1));
}

// Attack (linear), decay to the sustain level and release (both easing out), for one voice.
class Envelope {
  public:
    // A stage of zero length gets the inverse 0 instead of a division by zero; Held and At never
    // use it, since they skip such a stage.
    explicit Envelope(const VoiceSettings& v)
        : attack_(v.attack),
          decay_(v.decay),
          sustain_(v.sustain),
          gateEnd_(static_cast<double>(v.duration) - v.release),
          invAttack_(v.attack > 0 ? 1.0 / v.attack : 0),
          invDecay_(v.decay > 0 ? 1.0 / v.decay : 0),
          invRelease_(v.release > 0 ? 1.0 / v.release : 0) {
        // The release falls from the level actually reached, not from the sustain level. With an
        // attack of 0.1 and the gate ending at 0.05 it starts at 0.5, without a jump.
        releaseFrom_ = Held(std::max(gateEnd_, 0.0));
    }
    double At(double t) const {
        if (t < gateEnd_) return Held(t);
        if (invRelease_ == 0) return 0.0;
        // Squared below, so halfway through the release a quarter of the level is left.
        double x = std::clamp(1.0 - (t - gateEnd_) * invRelease_, 0.0, 1.0);
        return releaseFrom_ * x * x;
    }

  private:
    double Held(double u) const {
        if (u < attack_) return u * invAttack_;
        u -= attack_;
        if (u < decay_) {
            double x = 1.0 - u * invDecay_;
            // Halfway through a decay to sustain 0.2 the level is 0.2 + 0.8 × 0.25 = 0.4.
            return sustain_ + (1.0 - sustain_) * x * x;
        }
        return sustain_;
    }
    double attack_, decay_, sustain_, gateEnd_;
    double invAttack_, invDecay_, invRelease_;
    double releaseFrom_ = 0;
};

// Trapezoidal state-variable low-pass (Butterworth Q): stable for every cutoff, even sliding.
class LowPass {
  public:
    // Must run before the first Process, because the coefficients start at 0 and would give
    // silence. The clamp keeps tan away from its pole at half the sample rate: 24000 becomes
    // 21600.
    void SetCutoff(double cutoff) {
        double fc = std::clamp(cutoff, 20.0, 0.45 * kRate);
        double g = std::tan(kPi * fc / kRate);
        constexpr double k = 1.4142135623730951;
        a1_ = 1.0 / (1.0 + g * (g + k));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    float Process(float in) {
        double v3 = in - ic2_;
        double v1 = a1_ * ic1_ + a2_ * v3;
        double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        return static_cast<float>(v2);
    }

  private:
    double a1_ = 0, a2_ = 0, a3_ = 0;
    // The filter's memory between samples. SetCutoff leaves it alone, so a sliding cutoff does not
    // restart the filter.
    double ic1_ = 0, ic2_ = 0;
};

// Gives RenderVoice ranges it can rely on, whoever filled in the settings. The duration is clamped
// first because attack and release are limited by it; pitches of at least 1 keep the slide's ratio
// defined.
VoiceSettings Clamped(VoiceSettings v) {
    v.duration = std::clamp(v.duration, 1.0f / static_cast<float>(kRate), 10.0f);
    v.attack = std::clamp(v.attack, 0.0f, v.duration);
    v.decay = std::max(v.decay, 0.0f);
    v.release = std::clamp(v.release, 0.0f, v.duration);
    v.sustain = std::clamp(v.sustain, 0.0f, 1.0f);
    v.noise = std::clamp(v.noise, 0.0f, 1.0f);
    v.duty = std::clamp(v.duty, 0.01f, 0.99f);
    v.volume = std::clamp(v.volume, 0.0f, 1.0f);
    v.delay = std::clamp(v.delay, 0.0f, 10.0f);
    v.pitch.start = std::max(v.pitch.start, 1.0f);
    v.pitch.end = std::max(v.pitch.end, 1.0f);
    return v;
}

// Adds into `out`, which may already hold other voices; `count` samples from there must lie within
// the buffer.
void RenderVoice(const VoiceSettings& v, uint64_t seed, float* out, size_t count) {
    NoiseGenerator held(seed);
    // A second sequence, so that mixed-in white noise does not follow the held values of a noise
    // voice.
    NoiseGenerator white(seed ^ 0xA5A5A5A5A5A5A5A5ull);
    LowPass filter;
    const Envelope envelope(v);
    constexpr double kInvRate = 1.0 / kRate;
    double phase = 0;
    float holdValue = held.Next();
    double vibratoPhase = 0;
    // The last millisecond always fades to zero so that no voice ends in a click.
    const size_t fade = std::min<size_t>(count, static_cast<size_t>(kRate / 1000));
    // Slides advance by a constant factor per sample; modulation (arpeggio, vibrato) and the
    // filter's coefficients move at a control rate of kControl samples, far above hearing.
    constexpr size_t kControl = 16;
    const double pitchStep = SlideStep(v.pitch, count);
    const double cutoffStep = SlideStep(v.cutoff, count);
    double pitch = v.pitch.start;
    double cutoff = v.cutoff.start;
    double modulation = 1.0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) * kInvRate;
        // True at i = 0 as well, which sets the filter's coefficients before its first sample.
        if (i % kControl == 0) {
            modulation = 1.0;
            if (!v.arpeggio.empty()) {
                size_t step = v.arpeggioStep > 0 ? static_cast<size_t>(t / v.arpeggioStep) : 0;
                // With 3 steps of 0.05 s, t = 0.12 picks index 2, and t = 0.3 would pick 6 but
                // stays at 2.
                step = std::min(step, v.arpeggio.size() - 1);
                modulation *= std::exp2(v.arpeggio[step] / 12.0);
            }
            if (v.vibratoDepth > 0 && v.vibratoRate > 0) {
                modulation *= std::exp2(v.vibratoDepth * std::sin(2.0 * kPi * vibratoPhase) / 12.0);
                vibratoPhase += v.vibratoRate * kControl / kRate;
                vibratoPhase -= std::floor(vibratoPhase);
            }
            if (v.lowpass) filter.SetCutoff(cutoff);
        }
        const double freq = pitch * modulation;
        pitch *= pitchStep;
        cutoff *= cutoffStep;
        const double increment = freq * kInvRate;
        // Capped at half a cycle so that the two correction ranges of PolyBlep do not overlap.
        const double dt = std::min(increment, 0.5);
        double s = 0;
        switch (v.wave) {
            case Waveform::Sine:
                s = SineOfPhase(phase);
                break;
            case Waveform::Triangle:
                s = 4.0 * std::abs(phase - 0.5) - 1.0;
                break;
            case Waveform::Saw:
                s = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
                break;
            case Waveform::Square: {
                s = phase < v.duty ? 1.0 : -1.0;
                s += PolyBlep(phase, dt);
                // Moves the falling edge to phase 0, where PolyBlep expects a jump: with duty
                // 0.25, phase 0.25 becomes 1.0 and wraps to 0.
                double shifted = phase + 1.0 - v.duty;
                s -= PolyBlep(shifted - std::floor(shifted), dt);
                break;
            }
            case Waveform::Noise:
                s = holdValue;
                break;
        }
        phase += increment;
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            // A new value comes once per cycle, so a noise pitch of 12000 Hz holds each for about
            // 4 samples.
            if (v.wave == Waveform::Noise) holdValue = held.Next();
        }
        if (v.noise > 0) s = (1.0 - v.noise) * s + v.noise * white.Next();
        float sample = static_cast<float>(s);
        if (v.lowpass) sample = filter.Process(sample);
        double gain = envelope.At(t) * v.volume;
        // With a fade of 48 samples the factor runs from 47/48 down to 0 on the last one.
        if (i + fade >= count) gain *= static_cast<double>(count - i - 1) / static_cast<double>(fade);
        out[i] += static_cast<float>(sample * gain);
    }
}

uint64_t ContentHash(const std::vector<float>& samples) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (float f : samples) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        h = (h ^ bits) * 0x100000001B3ull;  // a word at a time: only equality matters here
    }
    return h;
}

}  // namespace

Clip ClipSynth::Synthesise(const ClipSettings& settings, std::string name) {
    Clip clip;
    clip.name = std::move(name);
    std::vector<VoiceSettings> voices;
    voices.reserve(settings.voices.size());
    size_t total = 0;
    for (const VoiceSettings& raw : settings.voices) {
        voices.push_back(Clamped(raw));
        const VoiceSettings& v = voices.back();
        // The rendering loop repeats this rounding, and the two must agree or a voice would run
        // past the buffer. A delay of 0.01 and a duration of 0.5 end at 480 + 24000 = 24480
        // samples.
        size_t start = static_cast<size_t>(std::lround(v.delay * kRate));
        size_t length = std::max<size_t>(1, static_cast<size_t>(std::lround(v.duration * kRate)));
        total = std::max(total, start + length);
    }
    clip.samples.assign(total, 0.0f);
    for (size_t i = 0; i < voices.size(); ++i) {
        const VoiceSettings& v = voices[i];
        size_t start = static_cast<size_t>(std::lround(v.delay * kRate));
        size_t length = std::max<size_t>(1, static_cast<size_t>(std::lround(v.duration * kRate)));
        // The index is mixed in so that two noise layers with equal settings do not get the same
        // noise.
        uint64_t voiceSeed = (static_cast<uint64_t>(settings.seed) << 16) ^ (i * 0x9E3779B1ull);
        RenderVoice(v, voiceSeed, clip.samples.data() + start, length);
    }

    float peak = 0;
    for (float s : clip.samples) peak = std::max(peak, std::abs(s));
    const float target = Clip::kPeakLimit * std::clamp(settings.volume, 0.0f, 1.0f);
    // A silent or empty clip is left as it is, which also avoids dividing by zero. Otherwise a sum
    // peaking at 1.6 with volume 0.5 is scaled by 0.25 / 1.6.
    if (peak > 0) {
        const float scale = target / peak;
        peak = 0;
        for (float& s : clip.samples) {
            // The clamp catches rounding in the product, so the measured peak cannot exceed the
            // target.
            s = std::clamp(s * scale, -target, target);
            peak = std::max(peak, std::abs(s));
        }
    }
    clip.peak = peak;
    clip.contentHash = ContentHash(clip.samples);
    return clip;
}

std::vector<int16_t> ClipSynth::ToInt16(const std::vector<float>& samples) {
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // 0.5 becomes 16383.5 and rounds to 16384; values beyond full scale are held at the limit,
        // where the cast would otherwise not fit.
        float v = std::clamp(samples[i] * 32767.0f, -32768.0f, 32767.0f);
        out[i] = static_cast<int16_t>(std::lround(v));
    }
    return out;
}

}  // namespace engine
