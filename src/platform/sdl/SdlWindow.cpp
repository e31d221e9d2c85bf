/*
 * Starts SDL's video, opens the window and makes a renderer for it, then reports on that pair and
 * changes it. The constructor goes through fixed stages (hints, subsystem, display check, window,
 * renderer), each needing the ones before it. A stage that fails once video is running undoes the
 * earlier ones before it throws, since the destructor does not run for a half-built object. After
 * construction both handles stay set until the destructor, so the methods use them unchecked.
 * Sizes, fullscreen state and refresh rate are asked of SDL at each call; the vsync state is
 * remembered in vsync_.
 */
#include "platform/sdl/SdlWindow.h"

#include <SDL_image.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "engine/core/Log.h"

namespace platform {
using engine::Log;

SdlWindow::SdlWindow(const Options& o) {
    // The game reads touches itself; mouse events made from them are filtered out by their id, and
    // the mouse must not pose as a touch.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // A minimised window keeps its GPU resources; the app pauses instead.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The hints come before this call because SDL reads some of them, the screensaver one for
    // instance, as video starts.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("cannot open a window (no display?): ") + SDL_GetError());
    // With no display SDL quietly falls back to drawing off screen: a game nobody can see, that
    // never ends. Only when asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // A variable that is set but empty counts as not asked for, the same as an unset one.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && *asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error(
            "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset); set "
            "SDL_VIDEODRIVER=offscreen to run without one");
    }

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (o.placed) {
        // The title bar's corner must be on a display, or the window could not be reached.
        const SDL_Point corner{o.x + 40, o.y + 20};
        // With a single 1920x1080 display at 0,0, an x of 1900 tests pixel 1940, which is off the
        // display, so the window is centred; an x of -30 tests pixel 10 and is kept.
        for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
            SDL_Rect bounds;
            if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_PointInRect(&corner, &bounds)) {
                x = o.x;
                y = o.y;
                break;
            }
        }
    }
    window_ = SDL_CreateWindow(o.title.c_str(), x, y, o.width, o.height, flags);
    if (!window_) {
        // The reason is copied first, because the clean-up calls may replace SDL's error text.
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot open a window: " + why);
    }
    SDL_SetWindowMinimumSize(window_, 320, 180);

    const Uint32 vsyncFlag = o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsyncFlag);
    if (!renderer_) {
        Log::Warning(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software",
                     {"notice.softwareDrawing"});
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | vsyncFlag);
    }
    if (!renderer_) {
        std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot draw in the window: " + why);
    }
    SDL_RendererInfo info;
    // A renderer can come up without the vsync it was asked for, so the flag is read back instead
    // of copied from the options; if the query fails, vsync counts as off.
    vsync_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlWindow::~SdlWindow() {
    // The renderer belongs to the window, so it goes first, and the subsystem both depend on goes
    // last.
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::OutputSize(int* width, int* height) const {
    int w = 0, h = 0;
    // If the renderer cannot tell, the window's size stands in; on a high-DPI screen that is
    // smaller than the real output.
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) SDL_GetWindowSize(window_, &w, &h);
    *width = std::max(1, w);
    *height = std::max(1, h);
}

void SdlWindow::WindowSize(int* width, int* height) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    *width = std::max(1, w);
    *height = std::max(1, h);
}

bool SdlWindow::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("cannot ") + (on ? "enter" : "leave") + " fullscreen: " + SDL_GetError(),
                     {on ? "notice.noFullscreen" : "notice.noWindowed"});
        return false;
    }
    return true;
}

bool SdlWindow::fullscreen() const {
    // Asks SDL for the current flags, so a change made by other means than SetFullscreen shows
    // here too.
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

bool SdlWindow::SetVsync(bool on) {
    if (SDL_RenderSetVSync(renderer_, on ? 1 : 0) != 0) {
        Log::Warning(std::string("cannot turn vsync ") + (on ? "on: " : "off: ") + SDL_GetError(),
                     {"notice.noVsync"});
        return false;
    }
    // Reached after SDL accepted the change, so a refusal leaves vsync() telling the old, still
    // valid state.
    vsync_ = on;
    return true;
}

int SdlWindow::RefreshRate() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_);
    // SDL gives a refresh rate of 0 when the display does not state one, which also ends in the
    // fallback below.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

std::string SdlWindow::RendererName() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "unknown";
}

void SdlWindow::SavePng(const std::string& path) const {
    int w = 0, h = 0;
    OutputSize(&w, &h);
    // Held by a smart pointer so that the throws below free it. Its format matches the one asked
    // of SDL_RenderReadPixels, so the pixels land in it directly, row by row at the surface's own
    // pitch.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24), SDL_FreeSurface);
    if (!surface) throw std::runtime_error("screenshot " + path + ": " + SDL_GetError());
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, surface->pixels, surface->pitch) != 0)
        throw std::runtime_error("screenshot " + path + ": cannot read the frame back: " + SDL_GetError());
    if (IMG_SavePNG(surface.get(), path.c_str()) != 0)
        throw std::runtime_error("screenshot " + path + ": cannot write the file: " + IMG_GetError());
}

}  // namespace platform
