#pragma once
// SDL's input events made into what the logic frames read (InputState) and into the window's own
// commands (pause, mute, fullscreen, debug overlay, quit).
//
// Pointer: the mouse's left button or the primary touch, one gesture at a time. A gesture belongs
// to the device that began it: while a finger is down the mouse is ignored and the other way round,
// and mouse events that SDL makes up from touches (SDL_TOUCH_MOUSEID), like touches made up from the
// mouse (SDL_MOUSE_TOUCHID), are ignored altogether. Every press is offered to the press filter
// first (the ad overlay), wherever it lands and paused or not. A gesture is dropped whole, from its
// press to its release, when the filter takes it, when its press falls in the letterbox bars
// on nothing of the interface (the widget test says what is interface there), or when presses are
// not accepted (the game is paused). Positions are output pixels with
// the origin at the bottom-left, at the centre of the pixel: SDL's window coordinates are scaled by
// output/window size, so a high-DPI output gets full-resolution positions.
//
// Keys: D, Escape, P, M, F3, F11, Space, Enter and the arrows are read as held; the player's three
// bound keys (Q, E and W unless changed in the options) count as Left, Right and Up (turning and
// flying without the arrows). A bound key is never one of the fixed keys, so never D, which clears
// the progress on the results screen. A key that went down and up again between two logic frames still counts
// as held for the next one. Escape and P toggle the pause, M the sound, F11 fullscreen and F3 the debug
// overlay, on the key's first down (not on repeats).
//
// The mouse wheel's notches since the last frame go to the pointer's `wheel` (scrolling lists).
//
// Game pads (SDL's game controller API, opened as they are plugged in and closed as they go): the
// d-pad or the left stick held left or right is Left or Right, held up or down Up or Down (so both
// move a menu's focus; the stick counts as up or down only while it leans more that way than
// sideways), the A button is Enter (it flies, and clicks in menus), and Start toggles the pause.
#include <SDL.h>

#include <bitset>
#include <functional>
#include <vector>

#include "engine/input/InputState.h"
#include "engine/render/Viewport.h"
#include "platform/sdl/PointerLatch.h"

namespace platform {

class SdlInput {
  public:
    struct Commands {
        bool togglePause = false;
        bool toggleMute = false;
        bool toggleFullscreen = false;
        bool toggleDebug = false;
        bool quit = false;
    };

    // Window size in SDL's window coordinates and output size in pixels (they differ on high DPI).
    void SetGeometry(int windowWidth, int windowHeight, int outputWidth, int outputHeight);
    // Offered every press first (output pixels, bottom-left); true takes it.
    using PressFilter = std::function<bool(float x, float y)>;
    void SetPressFilter(PressFilter filter) { filter_ = std::move(filter); }
    // Whether a press at output pixel (x, y) lands on a widget: such presses are kept in the bars.
    void SetWidgetTest(PressFilter test) { widgetTest_ = std::move(test); }
    // While false, new presses start dropped gestures; a gesture already under way ends normally.
    void SetAcceptingPresses(bool accepting) { accepting_ = accepting; }

    // Reads one event; adds any command it gives to `commands`.
    void Handle(const SDL_Event& event, Commands& commands);
    // Ends the gesture under way as a release where it is, and lets go of every key (the window lost
    // focus: its ups may never come).
    void ReleaseAll();

    // What the next logic frame sees.
    engine::InputState ConsumeFrame();

    // Output pixels (bottom-left origin) of a point in window coordinates.
    engine::Vec2 WindowToPixels(float windowX, float windowY) const;
    bool gestureActive() const { return source_ != Source::None; }
    const PointerLatch& pointer() const { return latch_; }

    // The game's fixed key for an SDL scancode; false for keys it does not read.
    static bool MapKey(SDL_Scancode code, engine::Key* key);
    // The keys the player chose beside the arrows.
    struct Bindings {
        SDL_Scancode turnLeft = SDL_SCANCODE_Q, turnRight = SDL_SCANCODE_E, fly = SDL_SCANCODE_W;
    };
    // A key the player may bind: a plain key that is none of the fixed ones.
    static bool Bindable(SDL_Scancode code);
    void SetBindings(const Bindings& b);
    const Bindings& bindings() const { return bindings_; }
    // The fixed keys and the bound ones.
    bool KeyFor(SDL_Scancode code, engine::Key* key) const;
    // Game pads open now.
    size_t padCount() const { return pads_.size(); }
    // The one way the left stick leans now, for a menu's focus: Up or Down while it leans more that
    // way than sideways, else Left or Right; false while it rests within the dead zone.
    bool StickLean(engine::Key* way) const;
    ~SdlInput();

  private:
    enum class Source { None, Mouse, Touch };
    void Press(Source source, SDL_FingerID finger, engine::Vec2 pixel);
    void Motion(Source source, SDL_FingerID finger, engine::Vec2 pixel);
    void Release(Source source, SDL_FingerID finger, engine::Vec2 pixel);

    PointerLatch latch_;
    engine::Viewport view_;
    int windowW_ = 1280, windowH_ = 720, outputW_ = 1280, outputH_ = 720;
    PressFilter filter_;
    PressFilter widgetTest_;
    bool accepting_ = true;
    Source source_ = Source::None;
    SDL_FingerID finger_ = 0;
    bool dropped_ = false;  // the gesture under way is not the game's
    engine::Vec2 last_{};
    float wheel_ = 0;  // notches since the last frame
    Bindings bindings_;
    std::bitset<static_cast<size_t>(engine::Key::Count)> held_, heldSinceFrame_;
    void PadEvent(const SDL_Event& e, Commands& commands);
    void SetPadKey(engine::Key key);  // from the pad inputs' state
    std::vector<SDL_GameController*> pads_;
    int stickX_ = 0, stickY_ = 0;  // the left stick's last axis values
    bool stickUp_ = false, stickDown_ = false;
    bool stickLeft_ = false, stickRight_ = false, padLeft_ = false, padRight_ = false, padUp_ = false,
         padDown_ = false, padA_ = false;
};

}  // namespace platform
