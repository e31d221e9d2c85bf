/*
 * Turns a pulse into a whole number of milliseconds, at most 1000, and asks the browser to
 * vibrate.
 */
#include "platform/web/WebVibration.h"

#include <emscripten/html5.h>

#include <cmath>

namespace platform {

void WebVibration::Pulse(float strength, float seconds) {
    // The negated comparisons also refuse NaN.
    if (!(strength > 0) || !(seconds > 0)) return;
    const int ms = static_cast<int>(std::lround(std::fmin(seconds, 1.0f) * 1000.0f));
    if (ms > 0) emscripten_vibrate(ms);
}

}  // namespace platform
