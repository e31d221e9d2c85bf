/*
 * Keeps timing samples in a fixed ring and turns them into means and percentiles. Add writes over
 * the oldest slot once the ring is full, so the statistics follow recent frames while total_ keeps
 * counting. Percentile pulls one figure out of each sample through Value, and Summary is built on
 * it.
 */
#include "platform/sdl/FrameTimes.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace platform {

void FrameTimes::Add(const Sample& s) {
    ring_[next_] = s;
    next_ = (next_ + 1) % kWindow;
    count_ = std::min(count_ + 1, kWindow);
    ++total_;
}

FrameTimes::Sample FrameTimes::Mean(size_t n) const {
    if (n == 0 || n > count_) n = count_;
    Sample m;
    if (n == 0) return m;
    double period = 0, logic = 0, build = 0, draw = 0, present = 0, frames = 0;
    for (size_t i = 0; i < n; ++i) {
        // next_ is the slot written next, so the newest sample lies one before it. Adding kWindow
        // first keeps the unsigned sum from wrapping: with next_ 0 and i 0 this reads slot 4095.
        const Sample& s = ring_[(next_ + kWindow - 1 - i) % kWindow];
        period += s.periodMs;
        logic += s.logicMs;
        build += s.buildMs;
        draw += s.drawMs;
        present += s.presentMs;
        frames += s.logicFrames;
    }
    const double k = static_cast<double>(n);
    m.periodMs = static_cast<float>(period / k);
    m.logicMs = static_cast<float>(logic / k);
    m.buildMs = static_cast<float>(build / k);
    m.drawMs = static_cast<float>(draw / k);
    m.presentMs = static_cast<float>(present / k);
    m.logicFrames = static_cast<uint16_t>(frames / k + 0.5);
    return m;
}

float FrameTimes::Value(const Sample& s, Field f) const {
    switch (f) {
        case Field::Period:
            return s.periodMs;
        case Field::Logic:
            return s.logicMs;
        case Field::Build:
            return s.buildMs;
        case Field::Draw:
            return s.drawMs;
        case Field::Present:
            return s.presentMs;
        case Field::LogicPerFrame:
            // -1 marks a sample without logic frames for Percentile to leave out; a 0 would pull
            // the median down.
            return s.logicFrames ? s.logicMs / s.logicFrames : -1;
        case Field::Busy:
            // buildMs is not added, because drawMs already contains it.
            return s.logicMs + s.drawMs + s.presentMs;
    }
    return 0;
}

float FrameTimes::Percentile(Field f, float p) const {
    std::vector<float> v;
    v.reserve(count_);
    // Age does not matter here, so the slots are read from 0; until the ring is full the filled
    // ones are 0 to count_ - 1.
    for (size_t i = 0; i < count_; ++i) {
        float x = Value(ring_[i], f);
        if (x >= 0) v.push_back(x);  // display frames without a logic frame have no per-frame cost
    }
    if (v.empty()) return 0;
    // Rounds to the nearest rank: 4 values at p 0.5 give 1.5 + 0.5, index 2, the upper of the
    // middle two.
    const size_t k = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<float>(v.size() - 1) + 0.5f));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

std::string FrameTimes::Summary() const {
    char buf[320];
    std::snprintf(buf, sizeof buf,
                  "%llu display frames; median (95th percentile) in ms: logic frame %.3f (%.3f), "
                  "draw list %.3f (%.3f), draw with submission %.3f (%.3f), present %.3f (%.3f), "
                  "logic+draw+present %.3f (%.3f), display period %.2f",
                  static_cast<unsigned long long>(total_), Median(Field::LogicPerFrame),
                  Percentile(Field::LogicPerFrame, 0.95f), Median(Field::Build),
                  Percentile(Field::Build, 0.95f), Median(Field::Draw), Percentile(Field::Draw, 0.95f),
                  Median(Field::Present), Percentile(Field::Present, 0.95f), Median(Field::Busy),
                  Percentile(Field::Busy, 0.95f), Median(Field::Period));
    return buf;
}

}  // namespace platform
