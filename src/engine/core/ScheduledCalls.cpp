/*
 * Keeps timed calls in one unsorted list and runs the due ones once per step. Cancelling only
 * marks an entry; RunDue erases marked entries at its end, so the indexes it gathered stay right
 * while operations add or cancel calls.
 */
#include "engine/core/ScheduledCalls.h"

#include <algorithm>

#include "engine/core/Arg.h"
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {
namespace {
constexpr double kTimeEpsilon = 1e-7;  // accumulated double time
}

void ScheduledCalls::Add(const Component& c, int16_t op, double due, float rate, bool repeating) {
    calls_.push_back({c.slot(), op, due, rate, repeating, false, nextSeq_++});
}

void ScheduledCalls::Cancel(const Component& c, int16_t op) {
    for (Call& s : calls_)
        if (s.component == c.slot() && (op < 0 || s.op == op)) s.cancelled = true;
}

bool ScheduledCalls::IsPending(const Component& c, int16_t op) const {
    for (const Call& s : calls_)
        if (!s.cancelled && s.component == c.slot() && (op < 0 || s.op == op)) return true;
    return false;
}

void ScheduledCalls::RunDue(double time, float dt) {
    const uint64_t limit = nextSeq_;  // calls scheduled from here on wait for the next frame
    due_.clear();
    for (uint32_t i = 0; i < calls_.size(); ++i) {
        const Call& s = calls_[i];
        if (!s.cancelled && s.seq < limit && s.due <= time + kTimeEpsilon) due_.push_back(i);
    }
    std::sort(due_.begin(), due_.end(), [this](uint32_t a, uint32_t b) {
        const Call& x = calls_[a];
        const Call& y = calls_[b];
        return x.due != y.due ? x.due < y.due : x.seq < y.seq;
    });
    // Entries are looked up by index each time, since an operation that schedules a call can make
    // the list reallocate.
    for (uint32_t i : due_) {
        if (calls_[i].cancelled) continue;
        // A removed component's handle no longer resolves.
        auto* c = static_cast<Component*>(World::slots().Resolve(calls_[i].component));
        if (!c) {
            calls_[i].cancelled = true;
            continue;
        }
        // Updated before the call, so a repeating operation can cancel itself and a single call no
        // longer counts as pending while it runs.
        if (calls_[i].repeating) {
            const float rate = calls_[i].rate;
            // Stepping from the old due time keeps lateness from adding up: due 1.0 with rate 0.5,
            // run at 1.1, is next due at 1.5. Rate 0 aims half a frame ahead.
            calls_[i].due = rate > 0 ? calls_[i].due + rate : time + dt * 0.5;
        } else {
            calls_[i].cancelled = true;
        }
        const OpInfo& op = c->Class().ops()[static_cast<size_t>(calls_[i].op)];
        op.call(c, Arg(), op);
    }
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& s) { return s.cancelled; }),
                 calls_.end());
}

}  // namespace engine
