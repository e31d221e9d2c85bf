#pragma once
// The browser owns the loop: the game's display frames run in its animation frames (one
// requestAnimationFrame each), through SdlApp::RunDisplayFrame, so the logic keeps its fixed step
// against real time exactly as on the desktop (a 120 Hz phone runs one logic frame every other
// display frame, a 30 Hz one two per display frame).
//
// The page's life: when the page is hidden (another tab, the phone locked, the tab closing) the
// store commits at once, the page copies the files to IndexedDB and the game pauses as if the
// player had paused it; a tap on the page's return plays on and is not seen by the game.
#include <memory>

#include "platform/sdl/SdlApp.h"
#include "platform/sdl/Settings.h"

namespace platform {

class WebLoop {
  public:
    // What must live as long as the page. The app refers to the settings and the host.
    struct Session {
        std::unique_ptr<Settings> settings;
        std::unique_ptr<SdlApp::Host> host;
        std::unique_ptr<SdlApp> app;
    };

    // Loads the first scene and hands the display frames to the browser; returns at once. The
    // session is kept until the page goes (the runtime does not exit when main returns). A scene
    // that fails to load, then or later, is shown on the page and stops the loop.
    static void Start(std::unique_ptr<Session> session);
};

}  // namespace platform
