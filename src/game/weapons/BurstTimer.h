#pragma once
// The burst rhythm both weapon mounts keep: after `burstDelay` seconds, volleys `shotRate` seconds
// apart until the burst is over; the frame after the last volley ends the burst and the delay
// starts again. Counters count up by the frame time and go back to 0 when they fire. The shot-rate
// counter does not run during the delay; in the frame the delay runs out it already takes that
// frame's time.
//
// The counters stay the mount's own fields (scene data and tests read and set them by name); the
// timer works on them in place.
#include <cstdint>

namespace game {

struct BurstTimer {
    float& burstDelayCount;
    int32_t& burstShotsCount;
    float& shotRateCount;

    // Advances one frame of `dt`; true when a volley fires in this frame (already counted).
    // `burstShots` is a whole or a real number: the burst is over once it is not greater than the
    // volleys fired (a real 2.5 gives three volleys).
    template <class Shots>
    bool Step(float dt, float burstDelay, Shots burstShots, float shotRate) {
        burstDelayCount += dt;
        if (burstDelayCount < burstDelay) return false;
        if (!(burstShots > static_cast<Shots>(burstShotsCount))) {
            burstShotsCount = 0;
            burstDelayCount = 0;
            return false;
        }
        shotRateCount += dt;
        if (shotRateCount < shotRate) return false;
        burstShotsCount += 1;
        shotRateCount = 0;
        return true;
    }
};

}  // namespace game
