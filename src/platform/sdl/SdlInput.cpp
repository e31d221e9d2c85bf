/*
 * Folds SDL events into state that a logic frame collects. Handle sorts each event: pointer events
 * go through Press, Motion and Release into latch_, pad events through PadEvent and SetPadKey into
 * the held_ bits that the keyboard also sets, and window commands into the caller's Commands.
 * source_, finger_ and dropped_ describe the one gesture under way and decide which later events
 * belong to it. ConsumeFrame hands out pointer, wheel and keys. SetGeometry has to follow the
 * window's size, since pointer positions and the bars test rest on it.
 */
#include "platform/sdl/SdlInput.h"

#include <cstdlib>

namespace platform {
using engine::InputState;
using engine::Key;
using engine::Vec2;

// Sizes of zero or less become 1, so the divisions in WindowToPixels stay defined. The view is
// given output pixels, the units in which Press tests for the bars.
void SdlInput::SetGeometry(int windowWidth, int windowHeight, int outputWidth, int outputHeight) {
    windowW_ = windowWidth > 0 ? windowWidth : 1;
    windowH_ = windowHeight > 0 ? windowHeight : 1;
    outputW_ = outputWidth > 0 ? outputWidth : 1;
    outputH_ = outputHeight > 0 ? outputHeight : 1;
    view_.SetScreenSize(outputW_, outputH_);
}

// Adding 0.5 aims at the middle of the window unit before scaling, and subtracting from the height
// turns SDL's downward y up. With a 1280x720 window on a 2560x1440 output, window point (0, 0)
// becomes (1, 1439).
Vec2 SdlInput::WindowToPixels(float windowX, float windowY) const {
    const float sx = static_cast<float>(outputW_) / static_cast<float>(windowW_);
    const float sy = static_cast<float>(outputH_) / static_cast<float>(windowH_);
    return {(windowX + 0.5f) * sx, static_cast<float>(outputH_) - (windowY + 0.5f) * sy};
}

bool SdlInput::MapKey(SDL_Scancode code, Key* key) {
    switch (code) {
        case SDL_SCANCODE_D:
            *key = Key::D;
            return true;
        case SDL_SCANCODE_ESCAPE:
            *key = Key::Escape;
            return true;
        case SDL_SCANCODE_P:
            *key = Key::P;
            return true;
        case SDL_SCANCODE_M:
            *key = Key::M;
            return true;
        case SDL_SCANCODE_F3:
            *key = Key::F3;
            return true;
        case SDL_SCANCODE_F11:
            *key = Key::F11;
            return true;
        case SDL_SCANCODE_SPACE:
            *key = Key::Space;
            return true;
        case SDL_SCANCODE_LEFT:
            *key = Key::Left;
            return true;
        case SDL_SCANCODE_RIGHT:
            *key = Key::Right;
            return true;
        case SDL_SCANCODE_UP:
            *key = Key::Up;
            return true;
        case SDL_SCANCODE_DOWN:
            *key = Key::Down;
            return true;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            *key = Key::Enter;
            return true;
        default:
            return false;
    }
}

// Modifiers begin at LCTRL in SDL's numbering, so the upper limit shuts out them and whatever is
// numbered after them; Application and Power lie below it and are named one by one. Q passes,
// while Left fails because MapKey knows it.
bool SdlInput::Bindable(SDL_Scancode code) {
    Key fixed;
    // Tab moves the pause menu's focus; the modifiers and the system keys are not for steering.
    return code != SDL_SCANCODE_UNKNOWN && code != SDL_SCANCODE_TAB && !MapKey(code, &fixed) &&
           code < SDL_SCANCODE_LCTRL && code != SDL_SCANCODE_APPLICATION && code != SDL_SCANCODE_POWER;
}

// Bindings are looked at before the fixed keys and in this order, so a code bound twice counts as
// its first match. On false, *key is left as it was.
bool SdlInput::KeyFor(SDL_Scancode code, Key* key) const {
    if (code == bindings_.turnLeft)
        *key = Key::Left;
    else if (code == bindings_.turnRight)
        *key = Key::Right;
    else if (code == bindings_.fly)
        *key = Key::Up;
    else
        return MapKey(code, key);
    return true;
}

void SdlInput::SetBindings(const Bindings& b) {
    bindings_ = b;
    held_.reset();  // what a changed key held is let go
}

// Decides the fate of the whole gesture at its press; Motion and Release only follow dropped_. A
// dropped gesture still occupies source_, so another finger or the mouse cannot begin one until it
// ends.
void SdlInput::Press(Source source, SDL_FingerID finger, Vec2 p) {
    if (source_ != Source::None) return;  // one gesture at a time
    source_ = source;
    finger_ = finger;
    last_ = p;
    // The filter sees every press, also in the bars and while paused: a full-screen ad holds the
    // game and must still get its close button's press.
    const bool taken = filter_ && filter_(p.x, p.y);
    const bool inBars = !view_.IsInsideView(p.x, p.y);
    dropped_ = taken || !accepting_ || (inBars && !(widgetTest_ && widgetTest_(p.x, p.y)));
    if (!dropped_) latch_.Down(p.x, p.y);
}

void SdlInput::Motion(Source source, SDL_FingerID finger, Vec2 p) {
    if (source_ == Source::None) {
        // A hovering mouse still moves the pointer the game reads; a finger cannot hover.
        if (source == Source::Mouse) {
            last_ = p;
            latch_.Move(p.x, p.y);
        }
        return;
    }
    // With finger 7 holding the gesture, a move of finger 9 changes nothing. The mouse has one
    // pointer, so its finger id is not compared.
    if (source != source_ || (source == Source::Touch && finger != finger_)) return;
    last_ = p;
    if (!dropped_) latch_.Move(p.x, p.y);
}

void SdlInput::Release(Source source, SDL_FingerID finger, Vec2 p) {
    if (source != source_ || (source == Source::Touch && finger != finger_)) return;
    if (!dropped_) latch_.Up(p.x, p.y);
    source_ = Source::None;
    dropped_ = false;
    last_ = p;
}

// No position comes with a lost focus, so the gesture ends at last_, the latest point seen. A real
// up that arrives afterwards is ignored by Release, because source_ is already None.
void SdlInput::ReleaseAll() {
    if (source_ != Source::None) {
        if (!dropped_) latch_.Up(last_.x, last_.y);
        source_ = Source::None;
        dropped_ = false;
    }
    held_.reset();
    padLeft_ = padRight_ = padUp_ = padDown_ = padA_ = stickLeft_ = stickRight_ = false;
}

SdlInput::~SdlInput() {
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
}

bool SdlInput::StickLean(Key* way) const {
    // Up and down are asked first because PadEvent sets them only when they outweigh the sideways
    // lean, while a sideways flag may be set at the same time. At x = 20000, y = -25000 both
    // stickRight_ and stickUp_ are set, and the answer is Up.
    if (stickUp_ || stickDown_) {
        *way = stickUp_ ? Key::Up : Key::Down;
        return true;
    }
    if (stickLeft_ || stickRight_) {
        *way = stickLeft_ ? Key::Left : Key::Right;
        return true;
    }
    return false;
}

// Works the key out from the pad flags, so callers must update those first. Letting go of the
// d-pad's left while the stick still leans left keeps Left held.
void SdlInput::SetPadKey(Key key) {
    // A key is held by the pad while any of its pad inputs is.
    bool held = false;
    switch (key) {
        case Key::Left:
            held = padLeft_ || stickLeft_;
            break;
        case Key::Right:
            held = padRight_ || stickRight_;
            break;
        case Key::Up:
            held = padUp_ || stickUp_;
            break;
        case Key::Down:
            held = padDown_ || stickDown_;
            break;
        case Key::Enter:
            held = padA_;
            break;
        default:
            return;
    }
    const size_t bit = static_cast<size_t>(key);
    held_.set(bit, held);
    // Lets a tap shorter than a frame reach ConsumeFrame, since a release leaves this bit alone.
    if (held) heldSinceFrame_.set(bit);
}

void SdlInput::PadEvent(const SDL_Event& e, Commands& commands) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, as SDL_GameControllerOpen expects; in the removal
            // event it is an instance id, hence the lookup there.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(pad);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (auto it = pads_.begin(); it != pads_.end(); ++it)
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
                    SDL_GameControllerClose(*it);
                    pads_.erase(it);
                    break;
                }
            // What it held is let go.
            padLeft_ = padRight_ = padUp_ = padDown_ = padA_ = false;
            stickLeft_ = stickRight_ = stickUp_ = stickDown_ = false;
            stickX_ = stickY_ = 0;
            for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down, Key::Enter}) SetPadKey(k);
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                    padLeft_ = down;
                    SetPadKey(Key::Left);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                    padRight_ = down;
                    SetPadKey(Key::Right);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    padUp_ = down;
                    SetPadKey(Key::Up);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    padDown_ = down;
                    SetPadKey(Key::Down);
                    break;
                case SDL_CONTROLLER_BUTTON_A:
                    padA_ = down;
                    SetPadKey(Key::Enter);
                    break;
                case SDL_CONTROLLER_BUTTON_START:
                    if (down) commands.togglePause = true;
                    break;
                default:
                    break;
            }
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // An event carries a single axis, so the last value of both is kept and the two are
            // judged together.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                stickX_ = e.caxis.value;
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                stickY_ = e.caxis.value;
            else
                return;
            // Left and right past about half way; up and down likewise, and only while the stick
            // leans more up or down than sideways, so a turn held a little high does not fly.
            constexpr int kDeadZone = 16000;
            const int x = stickX_, y = stickY_;
            stickLeft_ = x < -kDeadZone;
            stickRight_ = x > kDeadZone;
            // At x = 30000, y = -17000 the stick is past the dead zone both ways, yet only Right
            // is set. On an exact diagonal the strict comparison leaves up and down off.
            stickUp_ = y < -kDeadZone && -y > std::abs(x);
            stickDown_ = y > kDeadZone && y > std::abs(x);
            for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down}) SetPadKey(k);
            return;
        }
        default:
            return;
    }
}

void SdlInput::Handle(const SDL_Event& e, Commands& commands) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            PadEvent(e, commands);
            break;
        case SDL_MOUSEWHEEL:
            // SDL reports a flipped wheel with its sign reversed, so it is multiplied back.
            // Fractions add up until ConsumeFrame, two events of 0.5 making one notch; while
            // presses are not accepted, scrolling is discarded.
            if (e.wheel.which != SDL_TOUCH_MOUSEID && accepting_)
                wheel_ += (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f) * e.wheel.preciseY;
            break;
        case SDL_QUIT:
            commands.quit = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL can repeat a touch as a mouse event; taking that too would feed one tap in
            // twice.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                Press(Source::Mouse, 0,
                      WindowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                Motion(Source::Mouse, 0,
                       WindowToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                Release(Source::Mouse, 0,
                        WindowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch y runs from 0 at the top to 1 at the bottom, so 0.25 on an output 720 high
            // becomes 540.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            // Touch positions are normalised to the window, so they map onto the output directly.
            const Vec2 p{e.tfinger.x * static_cast<float>(outputW_),
                         (1.0f - e.tfinger.y) * static_cast<float>(outputH_)};
            if (e.type == SDL_FINGERDOWN)
                Press(Source::Touch, e.tfinger.fingerId, p);
            else if (e.type == SDL_FINGERMOTION)
                Motion(Source::Touch, e.tfinger.fingerId, p);
            else
                Release(Source::Touch, e.tfinger.fingerId, p);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key key;
            if (!KeyFor(e.key.keysym.scancode, &key)) break;
            const size_t bit = static_cast<size_t>(key);
            const bool down = e.type == SDL_KEYDOWN;
            // SDL repeats the down event while a key is held, and reacting to repeats would switch
            // the pause back and forth. The flags are set rather than flipped, so two downs
            // gathered into one Commands ask for one toggle.
            if (down && !e.key.repeat) {
                if (key == Key::Escape || key == Key::P) commands.togglePause = true;
                if (key == Key::M) commands.toggleMute = true;
                if (key == Key::F11) commands.toggleFullscreen = true;
                if (key == Key::F3) commands.toggleDebug = true;
            }
            held_.set(bit, down);
            if (down) heldSinceFrame_.set(bit);
            break;
        }
        default:
            break;
    }
}

InputState SdlInput::ConsumeFrame() {
    InputState in;
    in.pointer = latch_.Consume();
    in.pointer.wheel = wheel_;
    wheel_ = 0;
    // A key pressed and released since the last frame is in heldSinceFrame_ only: it is reported
    // now and gone the next time. A key still down stays through held_.
    in.keys = held_ | heldSinceFrame_;
    heldSinceFrame_.reset();
    return in;
}

}  // namespace platform
