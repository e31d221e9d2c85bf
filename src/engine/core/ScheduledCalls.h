#pragma once
// Calls of components' 0-argument operations by time (Invoke, InvokeRepeating): frame step 8.
// Held by the World. The calls due in a step run ordered by due time, then by when they were
// scheduled; calls scheduled during the step wait for the next one. A repeating call with rate 0
// runs once a frame.
#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

class Component;

class ScheduledCalls {
  public:
    // `op` is the operation's index in the component's class.
    void Add(const Component& c, int16_t op, double due, float rate, bool repeating);
    // op < 0: every call of the component.
    void Cancel(const Component& c, int16_t op);
    bool IsPending(const Component& c, int16_t op) const;
    // Runs the calls due at `time` (with the frame time `dt`).
    void RunDue(double time, float dt);
    void Clear() { calls_.clear(); }

  private:
    struct Call {
        SlotId component;
        int16_t op;
        double due;
        float rate;
        bool repeating;
        bool cancelled;
        uint64_t seq;
    };
    std::vector<Call> calls_;
    std::vector<uint32_t> due_;  // this step's due calls, in the order they run
    uint64_t nextSeq_ = 0;
};

}  // namespace engine
