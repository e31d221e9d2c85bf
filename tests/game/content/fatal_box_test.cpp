// The fatal error's message box opens only where a player can close it: a windowed play with a
// display, never a timed run, the pilot's soak, another command, or SDL's headless drivers.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/FatalBox.h"

namespace sortie {
namespace {

TEST(FatalBox, OpensOnlyForAWindowedPlayWithADisplay) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> env;
        const char* command;
        bool frames;
        const char* pilot;
        bool wanted;
    } cases[] = {
        {"a desktop play on X", {{"DISPLAY", ":0"}}, "play", false, "", true},
        {"a desktop play on Wayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, "play", false, "", true},
        {"no display", {}, "play", false, "", false},
        {"an empty DISPLAY", {{"DISPLAY", ""}}, "play", false, "", false},
        {"a timed run", {{"DISPLAY", ":0"}}, "play", true, "", false},
        {"the pilot's soak", {{"DISPLAY", ":0"}}, "play", false, "soak", false},
        {"a headless sim", {{"DISPLAY", ":0"}}, "sim", false, "", false},
        {"SDL's dummy driver", {{"DISPLAY", ":0"}, {"SDL_VIDEODRIVER", "dummy"}}, "play", false, "", false},
        {"SDL's offscreen driver",
         {{"DISPLAY", ":0"}, {"SDL_VIDEODRIVER", "offscreen"}},
         "play",
         false,
         "",
         false},
        {"SDL told to use X", {{"DISPLAY", ":0"}, {"SDL_VIDEODRIVER", "x11"}}, "play", false, "", true},
    };
    for (const Case& c : cases) {
        Options o;
        o.command = c.command;
        o.framesGiven = c.frames;
        o.pilot = c.pilot;
        const auto env = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(FatalBox::Wanted(o, env), c.wanted) << c.what;
    }
}

}  // namespace
}  // namespace sortie
