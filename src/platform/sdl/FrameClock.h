#pragma once
// The fixed logic step against the display's own rate. Real time accumulates; every whole step in
// it is one logic frame, so the game plays at the same speed on a 60 Hz and a 120 Hz display (a
// 120 Hz display runs a logic frame on about every other display frame). At most `maxSteps` run
// per display frame: after a stall (a slow frame, a dragged window, a breakpoint) the backlog
// beyond that is dropped instead of being caught up, so one stall never makes the next frames
// slower still. Pure arithmetic, no clock of its own: the caller passes the real seconds.
#include <cstdint>

namespace platform {

class FrameClock {
  public:
    // `stepSeconds` > 0; `maxSteps` >= 1.
    explicit FrameClock(double stepSeconds, int maxSteps = kDefaultMaxSteps);

    // Adds `realSeconds` (negative counts as 0) and returns how many logic frames are due now.
    // The remainder below one step is kept for the next call; a backlog beyond maxSteps is dropped.
    int Advance(double realSeconds);
    // Forgets the accumulated time (after a pause, so that resuming does not burst).
    void Reset() { accumulated_ = 0; }

    double stepSeconds() const { return step_; }
    int maxSteps() const { return maxSteps_; }
    // Time waiting for the next step, in [-kSlack, 1 - kSlack) steps.
    double accumulated() const { return accumulated_; }
    // Logic frames that were due but dropped so far.
    uint64_t droppedSteps() const { return dropped_; }

    static constexpr int kDefaultMaxSteps = 4;
    // How early, in steps, a step may run to absorb the jitter of measured display periods.
    static constexpr double kSlack = 0.1;

  private:
    double step_;
    int maxSteps_;
    double accumulated_ = 0;
    uint64_t dropped_ = 0;
};

}  // namespace platform
