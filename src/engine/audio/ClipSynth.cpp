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
        return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }

private:
    uint32_t state_;
};

// Band-limits the jumps of square and saw so high notes do not alias into hiss.
double PolyBlep(double t, double dt) {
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

double SlideAt(const Slide& s, double x) {
    if (s.start == s.end || s.start <= 0 || s.end <= 0) return s.start;
    return s.start * std::pow(static_cast<double>(s.end) / s.start, x);
}

double Envelope(const VoiceSettings& v, double t) {
    auto held = [&](double u) {
        if (u < v.attack) return u / v.attack;
        u -= v.attack;
        if (u < v.decay) {
            double x = 1.0 - u / v.decay;
            return v.sustain + (1.0 - v.sustain) * x * x;
        }
        return static_cast<double>(v.sustain);
    };
    double gateEnd = static_cast<double>(v.duration) - v.release;
    if (t < gateEnd) return held(t);
    if (v.release <= 0) return 0.0;
    double x = std::clamp(1.0 - (t - gateEnd) / v.release, 0.0, 1.0);
    return held(std::max(gateEnd, 0.0)) * x * x;
}

// Trapezoidal state-variable low-pass (Butterworth Q): stable for every cutoff, even sliding.
class LowPass {
public:
    float Process(float in, double cutoff) {
        double fc = std::clamp(cutoff, 20.0, 0.45 * kRate);
        double g = std::tan(kPi * fc / kRate);
        constexpr double k = 1.4142135623730951;
        double a1 = 1.0 / (1.0 + g * (g + k));
        double a2 = g * a1;
        double a3 = g * a2;
        double v3 = in - ic2_;
        double v1 = a1 * ic1_ + a2 * v3;
        double v2 = ic2_ + a2 * ic1_ + a3 * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        return static_cast<float>(v2);
    }

private:
    double ic1_ = 0, ic2_ = 0;
};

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

void RenderVoice(const VoiceSettings& v, uint64_t seed, float* out, size_t count) {
    NoiseGenerator held(seed);
    NoiseGenerator white(seed ^ 0xA5A5A5A5A5A5A5A5ull);
    LowPass filter;
    double phase = 0;
    float holdValue = held.Next();
    double vibratoPhase = 0;
    const double dur = v.duration;
    // The last millisecond always fades to zero so that no voice ends in a click.
    const size_t fade = std::min<size_t>(count, static_cast<size_t>(kRate / 1000));
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double x = std::min(t / dur, 1.0);
        double freq = SlideAt(v.pitch, x);
        if (!v.arpeggio.empty()) {
            size_t step = v.arpeggioStep > 0 ? static_cast<size_t>(t / v.arpeggioStep) : 0;
            step = std::min(step, v.arpeggio.size() - 1);
            freq *= std::exp2(v.arpeggio[step] / 12.0);
        }
        if (v.vibratoDepth > 0 && v.vibratoRate > 0) {
            freq *= std::exp2(v.vibratoDepth * std::sin(2.0 * kPi * vibratoPhase) / 12.0);
            vibratoPhase += v.vibratoRate / kRate;
            vibratoPhase -= std::floor(vibratoPhase);
        }
        const double dt = std::min(freq / kRate, 0.5);
        double s = 0;
        switch (v.wave) {
            case Waveform::Sine: s = std::sin(2.0 * kPi * phase); break;
            case Waveform::Triangle: s = 4.0 * std::abs(phase - 0.5) - 1.0; break;
            case Waveform::Saw: s = 2.0 * phase - 1.0 - PolyBlep(phase, dt); break;
            case Waveform::Square: {
                s = phase < v.duty ? 1.0 : -1.0;
                s += PolyBlep(phase, dt);
                double shifted = phase + 1.0 - v.duty;
                s -= PolyBlep(shifted - std::floor(shifted), dt);
                break;
            }
            case Waveform::Noise: s = holdValue; break;
        }
        phase += freq / kRate;
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            if (v.wave == Waveform::Noise) holdValue = held.Next();
        }
        if (v.noise > 0) s = (1.0 - v.noise) * s + v.noise * white.Next();
        float sample = static_cast<float>(s);
        if (v.lowpass) sample = filter.Process(sample, SlideAt(v.cutoff, x));
        double gain = Envelope(v, t) * v.volume;
        if (i + fade >= count) gain *= static_cast<double>(count - i - 1) / static_cast<double>(fade);
        out[i] += static_cast<float>(sample * gain);
    }
}

uint64_t Fnv1a(const std::vector<float>& samples) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (float f : samples) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        for (int b = 0; b < 4; ++b) {
            h ^= (bits >> (8 * b)) & 0xFFu;
            h *= 0x100000001B3ull;
        }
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
        size_t start = static_cast<size_t>(std::lround(v.delay * kRate));
        size_t length = std::max<size_t>(1, static_cast<size_t>(std::lround(v.duration * kRate)));
        total = std::max(total, start + length);
    }
    clip.samples.assign(total, 0.0f);
    for (size_t i = 0; i < voices.size(); ++i) {
        const VoiceSettings& v = voices[i];
        size_t start = static_cast<size_t>(std::lround(v.delay * kRate));
        size_t length = std::max<size_t>(1, static_cast<size_t>(std::lround(v.duration * kRate)));
        uint64_t voiceSeed = (static_cast<uint64_t>(settings.seed) << 16) ^ (i * 0x9E3779B1ull);
        RenderVoice(v, voiceSeed, clip.samples.data() + start, length);
    }

    float peak = 0;
    for (float s : clip.samples) peak = std::max(peak, std::abs(s));
    const float target = Clip::kPeakLimit * std::clamp(settings.volume, 0.0f, 1.0f);
    if (peak > 0) {
        const float scale = target / peak;
        peak = 0;
        for (float& s : clip.samples) {
            s = std::clamp(s * scale, -target, target);
            peak = std::max(peak, std::abs(s));
        }
    }
    clip.peak = peak;
    clip.contentHash = Fnv1a(clip.samples);
    return clip;
}

std::vector<int16_t> ClipSynth::ToInt16(const std::vector<float>& samples) {
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        float v = std::clamp(samples[i] * 32767.0f, -32768.0f, 32767.0f);
        out[i] = static_cast<int16_t>(std::lround(v));
    }
    return out;
}

}  // namespace engine
