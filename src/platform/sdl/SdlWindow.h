#pragma once
// The game's window and its renderer: resizable, high-DPI aware (everything is drawn in output
// pixels, SDL_GetRendererOutputSize, which on a high-DPI screen is larger than the window size),
// fullscreen on the desktop's resolution when asked, vsync when asked and available.
//
// Owns a share of SDL's video subsystem (SDL_InitSubSystem is counted), the window and the
// renderer; everything that holds textures of this renderer (TextCache) must go first.
#include <SDL.h>

#include <string>

namespace platform {

class SdlWindow {
  public:
    struct Options {
        std::string title = "Sortie";
        int width = 1280, height = 720;  // window size in window coordinates
        // Where the top-left corner goes; centred when unset or when that place is on no display
        // any more (a monitor unplugged since).
        bool placed = false;
        int x = 0, y = 0;
        bool fullscreen = false;
        bool vsync = true;
    };
    // Throws std::runtime_error with SDL's reason when there is no display or no renderer. SDL's
    // off-screen drivers count as no display unless SDL_VIDEODRIVER names them.
    explicit SdlWindow(const Options& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    uint32_t id() const { return SDL_GetWindowID(window_); }

    // Output size in pixels (what is drawn in), and window size in SDL's window coordinates (what
    // mouse events are in). Neither is ever below 1.
    void OutputSize(int* width, int* height) const;
    void WindowSize(int* width, int* height) const;
    void Position(int* x, int* y) const { SDL_GetWindowPosition(window_, x, y); }

    // False (with the reason in the log) when the change did not happen.
    bool SetFullscreen(bool fullscreen);
    bool fullscreen() const;
    bool SetVsync(bool vsync);
    bool vsync() const { return vsync_; }
    // The display's refresh rate in Hz, 60 when it is not known.
    int RefreshRate() const;
    // Which SDL renderer runs ("opengl", "software", ...).
    std::string RendererName() const;

    // Writes what has been drawn since the last Present to a PNG file. Call before Present.
    // Throws std::runtime_error naming the file when it cannot be read back or written.
    void SavePng(const std::string& path) const;
    void Present() { SDL_RenderPresent(renderer_); }

  private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool vsync_ = false;
};

}  // namespace platform
