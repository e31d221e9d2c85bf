/*
 * Decides whether a fatal message deserves a box, and shows it. RunApp asks Wanted first and calls
 * Show only on a yes. Builds without SDL, and Emscripten builds, compile Show down to nothing.
 */
#include "app/FatalBox.h"

#include <cstdio>
#include <string_view>

#if defined(SORTIE_HAS_SDL) && !defined(__EMSCRIPTEN__)
#include <SDL.h>
#endif

namespace sortie {

bool FatalBox::Wanted(const Options& o, const Environment& env) {
    if (o.command != "play" || o.framesGiven || !o.pilot.empty()) return false;
    // An empty variable counts as unset, so on Linux an empty DISPLAY with no WAYLAND_DISPLAY
    // means no box.
    const auto set = [&](const char* name) {
        const char* v = env(name);
        return v != nullptr && *v != '\0';
    };
    // Naming another driver does not settle it: the display test below still applies.
    if (const char* driver = env("SDL_VIDEODRIVER")) {
        const std::string_view d = driver;
        if (d == "dummy" || d == "offscreen" || d == "evdev") return false;
    }
#if defined(__linux__)
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
#else
    (void)set;
    return true;
#endif
}

void FatalBox::Show(const std::string& message) {
#if defined(SORTIE_HAS_SDL) && !defined(__EMSCRIPTEN__)
    const std::string text = "Sortie cannot go on:\n\n" + message;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Sortie", text.c_str(), nullptr) != 0)
        std::fprintf(stderr,
                     "sortie: no message box either (SDL: %s; it needs zenity or the X core fonts of "
                     "xfonts-base)\n",
                     SDL_GetError());
#else
    (void)message;
#endif
}

}  // namespace sortie
