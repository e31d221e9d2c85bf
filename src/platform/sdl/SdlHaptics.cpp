/*
 * Turns a pulse into rumble on the attached game pads and a call on the optional device vibration.
 * Pulse does the work: it clamps its input, passes it to vibration_, then brings pads_ up to date
 * and rumbles each pad. started_ records whether SDL's controller subsystem came up and so whether
 * the pad half runs.
 */
#include "platform/sdl/SdlHaptics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace platform {
using engine::Haptics;
using engine::Log;
namespace {
constexpr float kLongestPulse = 1.0f;  // seconds
}

SdlHaptics::SdlHaptics(std::unique_ptr<Haptics> vibration) : vibration_(std::move(vibration)) {
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started_) Log::Info(std::string("no game pad rumble: ") + SDL_GetError());
}

// Pads are closed while the subsystem still runs. SDL counts starts and quits, so only a start
// that succeeded is paired with a quit.
SdlHaptics::~SdlHaptics() {
    for (SDL_GameController* p : pads_) SDL_GameControllerClose(p);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlHaptics::RefreshPads() {
    pads_.erase(std::remove_if(pads_.begin(), pads_.end(),
                               [](SDL_GameController* p) {
                                   if (SDL_GameControllerGetAttached(p)) return false;
                                   SDL_GameControllerClose(p);
                                   return true;
                               }),
                pads_.end());
    const int n = SDL_NumJoysticks();
    for (int i = 0; i < n; ++i) {
        if (!SDL_IsGameController(i)) continue;
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        // Index i shifts as pads come and go, so an open pad is recognised by its instance id.
        const bool open = std::any_of(pads_.begin(), pads_.end(), [id](SDL_GameController* p) {
            return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == id;
        });
        if (open) continue;
        if (SDL_GameController* p = SDL_GameControllerOpen(i)) pads_.push_back(p);
    }
}

void SdlHaptics::Pulse(float strength, float seconds) {
    // Written as a negation so that a NaN length is turned away too.
    if (!(seconds > 0) || std::isnan(strength)) return;
    const float s = std::clamp(strength, 0.0f, 1.0f);
    const float length = std::min(seconds, kLongestPulse);
    if (vibration_) vibration_->Pulse(s, length);
    if (!started_) return;
    RefreshPads();
    // Strength 0.5 gives 32768, and 0.25 seconds give 250 ms.
    const auto level = static_cast<Uint16>(std::lround(s * 65535.0f));
    const auto ms = static_cast<Uint32>(std::lround(length * 1000.0f));
    // A pad without motors answers -1; that is not worth a word.
    for (SDL_GameController* p : pads_) SDL_GameControllerRumble(p, level, level, ms);
}

}  // namespace platform
