/*
 * Turns YAML text into ClipSettings and stops at the first problem with a DataError. ReadFile
 * loads the bytes and hands them to Parse, which builds the node tree; a Reader then walks it from
 * ReadClip through ReadVoice to the small typed readers. Each level passes down the dotted path of
 * its field, so that a message can say where it failed. A voice must have a duration and, unless
 * it is noise, a pitch; its other fields may be left out and then keep the defaults of
 * VoiceSettings.
 */
#include "engine/audio/ClipSettingsReader.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include <yaml-cpp/yaml.h>

#include "engine/audio/Clip.h"
#include "engine/core/LoadContext.h"

namespace engine {
namespace {

// Prints limits with the stream's default format, so 0.001 reads as 0.001, where std::to_string
// would give 0.001000.
std::string Short(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

class Reader {
  public:
    explicit Reader(const std::string& file) : file_(file) {}

    [[noreturn]] void Fail(const YAML::Mark& m, const std::string& path, const std::string& message) const {
        int line = m.line >= 0 ? m.line + 1 : 1;
        int column = m.column >= 0 ? m.column + 1 : 1;
        std::string text = file_ + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
        if (!path.empty()) text += path + ": ";
        throw DataError(text + message);
    }
    [[noreturn]] void Fail(const YAML::Node& n, const std::string& path, const std::string& message) const {
        Fail(n.Mark(), path, message);
    }

    // Fails on the first key that is not in `known`.
    void CheckKeys(const YAML::Node& map, const std::string& prefix,
                   std::initializer_list<const char*> known) const {
        // A misspelt field has to fail here, since the readers look up only the names they know
        // and would leave the default in place without a word.
        for (auto it = map.begin(); it != map.end(); ++it) {
            std::string key = it->first.IsScalar() ? it->first.Scalar() : std::string("?");
            bool found = false;
            for (const char* k : known) found = found || key == k;
            if (found) continue;
            std::string list;
            for (const char* k : known) list += (list.empty() ? "" : ", ") + std::string(k);
            Fail(it->first, Join(prefix, key), "unknown field (known: " + list + ")");
        }
    }

    // "layers[0]" and "pitch" give "layers[0].pitch"; at the root the prefix is empty and the key
    // stands alone.
    static std::string Join(const std::string& prefix, const std::string& key) {
        return prefix.empty() ? key : prefix + "." + key;
    }

    // Both limits are inclusive. A conversion error from yaml-cpp is turned into a DataError, so
    // callers have one exception type to handle.
    double Number(const YAML::Node& n, const std::string& path, double lo, double hi) const {
        double v = 0;
        if (!n.IsScalar()) Fail(n, path, "expected a number");
        try {
            v = n.as<double>();
        } catch (const YAML::Exception&) {
            Fail(n, path, "expected a number, got \"" + n.Scalar() + "\"");
        }
        // Must come before the range test: NaN compares false with both limits and would pass it.
        if (!std::isfinite(v)) Fail(n, path, "expected a finite number, got \"" + n.Scalar() + "\"");
        if (v < lo || v > hi) Fail(n, path, n.Scalar() + " is outside " + Short(lo) + ".." + Short(hi));
        return v;
    }
    float Float(const YAML::Node& n, const std::string& path, double lo, double hi) const {
        return static_cast<float>(Number(n, path, lo, hi));
    }

    // A number, or [start, end] for a value that slides over the voice.
    Slide ReadSlide(const YAML::Node& n, const std::string& path, double lo, double hi) const {
        if (n.IsSequence()) {
            if (n.size() != 2) Fail(n, path, "expected a number or [start, end]");
            // Both ends are held to the same range, and the index goes into the path, so a bad
            // second value is reported as pitch[1].
            return {Float(n[0], path + "[0]", lo, hi), Float(n[1], path + "[1]", lo, hi)};
        }
        if (!n.IsScalar()) Fail(n, path, "expected a number or [start, end]");
        float v = Float(n, path, lo, hi);
        return {v, v};
    }

    Waveform ReadWave(const YAML::Node& n, const std::string& path) const {
        if (!n.IsScalar()) Fail(n, path, "expected a waveform name");
        const std::string& s = n.Scalar();
        if (s == "sine") return Waveform::Sine;
        if (s == "square") return Waveform::Square;
        if (s == "saw") return Waveform::Saw;
        if (s == "triangle") return Waveform::Triangle;
        if (s == "noise") return Waveform::Noise;
        Fail(n, path, "unknown waveform \"" + s + "\" (sine, square, saw, triangle, noise)");
    }

    void RequireMap(const YAML::Node& n, const std::string& path, const char* what) const {
        if (!n.IsMap()) Fail(n, path, std::string("expected a map of ") + what);
    }

    // With `layered` false, n is the root of the file: ReadClip has checked its keys, and a volume
    // there belongs to the clip, so neither is handled here.
    VoiceSettings ReadVoice(const YAML::Node& n, const std::string& prefix, bool layered) const {
        if (layered)
            CheckKeys(n, prefix,
                      {"wave", "pitch", "duty", "duration", "envelope", "noise", "lowpass", "vibrato",
                       "arpeggio", "volume", "delay"});
        VoiceSettings v;
        // The wave is read before the pitch because it decides whether a missing pitch is allowed.
        // Looking up an absent key in a const node adds nothing and tests false; a key with an
        // empty value does exist, and is rejected by its reader.
        if (const YAML::Node w = n["wave"]) v.wave = ReadWave(w, Join(prefix, "wave"));
        if (const YAML::Node p = n["pitch"]) {
            // The lower limit of 1 keeps both ends above zero, which an exponential slide needs.
            v.pitch = ReadSlide(p, Join(prefix, "pitch"), 1, Clip::kSampleRate);
        } else if (v.wave == Waveform::Noise) {
            v.pitch = {static_cast<float>(Clip::kSampleRate), static_cast<float>(Clip::kSampleRate)};
        } else {
            Fail(n, Join(prefix, "pitch"), "missing (every tone needs one; only noise may leave it out)");
        }
        if (const YAML::Node d = n["duty"]) v.duty = Float(d, Join(prefix, "duty"), 0.01, 0.99);
        // Read before the envelope, whose release is checked against it.
        const YAML::Node dur = n["duration"];
        if (!dur) Fail(n, Join(prefix, "duration"), "missing");
        v.duration = Float(dur, Join(prefix, "duration"), 0.001, 10);
        if (const YAML::Node e = n["envelope"]) {
            std::string ep = Join(prefix, "envelope");
            RequireMap(e, ep, "envelope stages (attack, decay, sustain, release)");
            CheckKeys(e, ep, {"attack", "decay", "sustain", "release"});
            if (const YAML::Node a = e["attack"]) v.attack = Float(a, ep + ".attack", 0, 10);
            if (const YAML::Node d = e["decay"]) v.decay = Float(d, ep + ".decay", 0, 10);
            if (const YAML::Node s = e["sustain"]) v.sustain = Float(s, ep + ".sustain", 0, 1);
            if (const YAML::Node r = e["release"]) {
                v.release = Float(r, ep + ".release", 0, 10);
                // The release starts at duration − release, so a release of 0.2 in a voice of 0.1
                // would have to begin before the voice does.
                if (v.release > v.duration)
                    Fail(r, ep + ".release",
                         r.Scalar() + " is longer than the duration " + Short(v.duration));
            }
        }
        if (const YAML::Node x = n["noise"]) v.noise = Float(x, Join(prefix, "noise"), 0, 1);
        if (const YAML::Node l = n["lowpass"]) {
            // Giving a cutoff is what switches the filter on. The highest one accepted is half the
            // sample rate, 24000 Hz.
            v.lowpass = true;
            v.cutoff = ReadSlide(l, Join(prefix, "lowpass"), 20, Clip::kSampleRate / 2);
        }
        if (const YAML::Node vib = n["vibrato"]) {
            std::string vp = Join(prefix, "vibrato");
            RequireMap(vib, vp, "rate and depth");
            CheckKeys(vib, vp, {"rate", "depth"});
            // Either part may be left out, but it then stays 0, and RenderVoice applies vibrato
            // only when both are above 0.
            if (const YAML::Node r = vib["rate"]) v.vibratoRate = Float(r, vp + ".rate", 0, 100);
            if (const YAML::Node d = vib["depth"]) v.vibratoDepth = Float(d, vp + ".depth", 0, 24);
        }
        if (const YAML::Node arp = n["arpeggio"]) {
            std::string ap = Join(prefix, "arpeggio");
            RequireMap(arp, ap, "steps and step");
            CheckKeys(arp, ap, {"steps", "step"});
            const YAML::Node steps = arp["steps"];
            if (!steps) Fail(arp, ap + ".steps", "missing");
            if (!steps.IsSequence() || steps.size() == 0)
                Fail(steps, ap + ".steps", "expected a non-empty list of semitones");
            for (size_t i = 0; i < steps.size(); ++i)
                v.arpeggio.push_back(Float(steps[i], ap + ".steps[" + std::to_string(i) + "]", -48, 48));
            const YAML::Node step = arp["step"];
            // Required because the default of 0 would make RenderVoice hold the first step for the
            // whole voice.
            if (!step) Fail(arp, ap + ".step", "missing");
            v.arpeggioStep = Float(step, ap + ".step", 0.001, 10);
        }
        if (layered) {
            if (const YAML::Node vol = n["volume"]) v.volume = Float(vol, Join(prefix, "volume"), 0, 1);
            if (const YAML::Node d = n["delay"]) v.delay = Float(d, Join(prefix, "delay"), 0, 10);
        }
        return v;
    }

    ClipSettings ReadClip(const YAML::Node& root) const {
        if (!root.IsMap()) Fail(root, "", "expected a map of sound settings");
        ClipSettings clip;
        if (const YAML::Node s = root["seed"]) {
            // Kept as a double, which holds each 32-bit whole number exactly; a float would turn
            // 16777217 into 16777216.
            double v = Number(s, "seed", 0, 4294967295.0);
            if (v != std::floor(v)) Fail(s, "seed", "expected a whole number, got \"" + s.Scalar() + "\"");
            clip.seed = static_cast<uint32_t>(v);
        }
        if (const YAML::Node vol = root["volume"]) clip.volume = Float(vol, "volume", 0, 1);
        if (const YAML::Node layers = root["layers"]) {
            // With layers, voice fields at the root are errors: they would belong to no voice.
            CheckKeys(root, "", {"seed", "volume", "layers"});
            if (!layers.IsSequence() || layers.size() == 0)
                Fail(layers, "layers", "expected a non-empty list of voices");
            for (size_t i = 0; i < layers.size(); ++i) {
                std::string p = "layers[" + std::to_string(i) + "]";
                RequireMap(layers[i], p, "voice settings");
                clip.voices.push_back(ReadVoice(layers[i], p, true));
            }
        } else {
            // This branch has no layers, but the list is also what the message prints, so the name
            // is offered there.
            CheckKeys(root, "",
                      {"seed", "volume", "wave", "pitch", "duty", "duration", "envelope", "noise", "lowpass",
                       "vibrato", "arpeggio", "layers"});
            clip.voices.push_back(ReadVoice(root, "", false));
        }
        return clip;
    }

  private:
    // A reference, not a copy: the string must outlive the Reader, as the argument of Parse does.
    const std::string& file_;
};

}  // namespace

ClipSettings ClipSettingsReader::Parse(std::string_view text, const std::string& fileName) {
    Reader reader(fileName);
    YAML::Node root;
    try {
        root = YAML::Load(std::string(text));
    } catch (const YAML::ParserException& e) {
        // Fail does not return, so ReadClip is reached only with a parsed tree.
        reader.Fail(e.mark, "", "bad YAML: " + e.msg);
    }
    // Empty text loads as a null node, which ReadClip rejects because it is not a map.
    return reader.ReadClip(root);
}

ClipSettings ClipSettingsReader::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(path + ": cannot read: " + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

}  // namespace engine
