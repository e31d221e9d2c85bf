#pragma once
// A fatal error of a player's run is also shown in a message box (SDL's), since the game is often
// started from a desktop icon with no terminal to read. The box waits for the player, so it opens
// only where one can close it: a windowed play (not timed --frames runs, not the pilot's soaks)
// with a display to show it on (not SDL's dummy or offscreen drivers). The stderr line is written
// either way, first.
//
// On Linux SDL tries zenity first, then draws its own box with Xlib, which needs the X core fonts
// (xfonts-base); without either there is no box, and the reason SDL gives is the first one's
// ("zenity reported error"), since its own box fails in a child process that cannot report back.
#include <functional>
#include <string>

#include "app/Options.h"

namespace sortie {

class FatalBox {
  public:
    using Environment = std::function<const char*(const char* name)>;
    static bool Wanted(const Options& o, const Environment& env);
    // Opens the box and waits until it is closed; says on stderr when there is none.
    static void Show(const std::string& message);
};

}  // namespace sortie
