#include "platform/sdl/FrameClock.h"

#include <algorithm>
#include <cmath>

namespace platform {

FrameClock::FrameClock(double stepSeconds, int maxSteps)
    : step_(stepSeconds > 0 ? stepSeconds : 1.0 / 60.0), maxSteps_(std::max(1, maxSteps)) {}

int FrameClock::Advance(double realSeconds) {
    if (realSeconds > 0 && std::isfinite(realSeconds)) accumulated_ += realSeconds;
    // A step may run up to kSlack of a step early (the accumulator then goes below zero and the
    // next step is later by as much): display periods measured a hair either side of the step must
    // give one step per display frame, not none and then two.
    const double slack = kSlack * step_;
    const double due = std::floor((accumulated_ + slack) / step_);
    if (due <= 0) return 0;
    if (due > maxSteps_) {
        dropped_ += static_cast<uint64_t>(due) - static_cast<uint64_t>(maxSteps_);
        accumulated_ = 0;
        return maxSteps_;
    }
    accumulated_ -= due * step_;
    return static_cast<int>(due);
}

}  // namespace platform
