// SDL's events as the game reads them: one pointer from mouse or primary touch, made-up events
// ignored, the bars and the press filter dropping whole gestures, positions in output pixels with
// the origin bottom-left, keys held.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/SdlInput.h"

namespace platform {
using engine::InputState;
using engine::Key;
using engine::PointerState;
using engine::Vec2;
namespace {

SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id = 1, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

struct Rig {
    SdlInput input;
    SdlInput::Commands commands;
    explicit Rig(int ww = 1280, int wh = 720, int ow = 1280, int oh = 720) {
        input.SetGeometry(ww, wh, ow, oh);
    }
    void operator()(const SDL_Event& e) { input.Handle(e, commands); }
    PointerState Frame() { return input.ConsumeFrame().pointer; }
};

TEST(SdlInput, HighDpiMousePositionsAreOutputPixelsFromTheBottomLeft) {
    Rig rig(640, 360, 1280, 720);  // a 2× output
    rig(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    PointerState p = rig.Frame();
    EXPECT_TRUE(p.pressed);
    EXPECT_FLOAT_EQ(p.x, 21);        // (10 + 0.5) × 2
    EXPECT_FLOAT_EQ(p.y, 720 - 41);  // (20 + 0.5) × 2 from the top
    rig(Mouse(SDL_MOUSEBUTTONUP, 639, 359));
    p = rig.Frame();
    EXPECT_TRUE(p.released);
    EXPECT_FLOAT_EQ(p.x, 1279);
    EXPECT_FLOAT_EQ(p.y, 1);
}

TEST(SdlInput, TouchIsThePointerAndMadeUpEventsAreIgnored) {
    Rig rig;
    // SDL's mouse events made from a touch, and touches made from the mouse: never the game's.
    rig(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_TOUCH_MOUSEID));
    rig(Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 1, SDL_MOUSE_TOUCHID));
    EXPECT_FALSE(rig.Frame().pressed);
    EXPECT_FALSE(rig.input.gestureActive());

    rig(Finger(SDL_FINGERDOWN, 0.25f, 0.75f));
    PointerState p = rig.Frame();
    EXPECT_TRUE(p.pressed);
    EXPECT_FLOAT_EQ(p.x, 320);
    EXPECT_FLOAT_EQ(p.y, 180);
    // While the finger is down the mouse and other fingers are someone else's gesture.
    rig(Mouse(SDL_MOUSEBUTTONUP, 5, 5));
    rig(Mouse(SDL_MOUSEMOTION, 5, 5));
    rig(Finger(SDL_FINGERDOWN, 0.9f, 0.9f, 2));
    rig(Finger(SDL_FINGERUP, 0.9f, 0.9f, 2));
    p = rig.Frame();
    EXPECT_FALSE(p.pressed || p.released);
    EXPECT_TRUE(p.held);
    EXPECT_FLOAT_EQ(p.x, 320);
    rig(Finger(SDL_FINGERMOTION, 0.5f, 0.5f));
    rig(Finger(SDL_FINGERUP, 0.5f, 0.5f));
    p = rig.Frame();
    EXPECT_TRUE(p.released);
    EXPECT_FLOAT_EQ(p.x, 640);
}

TEST(SdlInput, AGestureThatBeginsInALetterboxBarIsDroppedWhole) {
    Rig rig(1000, 1000, 1000, 1000);            // the 16:9 view is 562.5 px tall, bars above and below
    rig(Finger(SDL_FINGERDOWN, 0.5f, 0.05f));   // in the top bar
    rig(Finger(SDL_FINGERMOTION, 0.5f, 0.5f));  // into the view
    rig(Finger(SDL_FINGERUP, 0.5f, 0.5f));
    for (int i = 0; i < 2; ++i) {
        PointerState p = rig.Frame();
        EXPECT_FALSE(p.pressed || p.released || p.held);
    }
    rig(Mouse(SDL_MOUSEBUTTONDOWN, 500, 990));  // the mouse in the bottom bar, likewise
    EXPECT_FALSE(rig.Frame().pressed);
    rig(Mouse(SDL_MOUSEBUTTONUP, 500, 500));
    EXPECT_FALSE(rig.Frame().released);
    // A gesture that starts in the view is the game's even when it ends in a bar.
    rig(Finger(SDL_FINGERDOWN, 0.5f, 0.5f));
    rig(Finger(SDL_FINGERUP, 0.5f, 0.99f));
    EXPECT_TRUE(rig.Frame().pressed);
    EXPECT_TRUE(rig.Frame().released);
}

TEST(SdlInput, ThePressFilterSeesEveryPressAndTakesWholeGestures) {
    Rig rig(1000, 1000, 1000, 1000);
    std::vector<Vec2> offered;
    bool take = true;
    rig.input.SetPressFilter([&](float x, float y) {
        offered.push_back({x, y});
        return take;
    });
    rig.input.SetAcceptingPresses(false);  // a full-screen ad holds the game: its close button still works
    rig(Mouse(SDL_MOUSEBUTTONDOWN, 990, 10));  // in the top bar
    rig(Mouse(SDL_MOUSEBUTTONUP, 990, 10));
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_FLOAT_EQ(offered[0].y, 1000 - 10.5f);
    EXPECT_FALSE(rig.Frame().pressed);

    take = false;
    rig.input.SetAcceptingPresses(true);
    rig(Mouse(SDL_MOUSEBUTTONDOWN, 500, 500));
    EXPECT_TRUE(rig.Frame().pressed);
    // Paused mid-gesture: the gesture ends normally, a new one is not the game's.
    rig.input.SetAcceptingPresses(false);
    rig(Mouse(SDL_MOUSEBUTTONUP, 500, 500));
    EXPECT_TRUE(rig.Frame().released);
    rig(Mouse(SDL_MOUSEBUTTONDOWN, 500, 500));
    rig.input.SetAcceptingPresses(true);
    rig(Mouse(SDL_MOUSEBUTTONUP, 500, 500));
    PointerState p = rig.Frame();
    EXPECT_FALSE(p.pressed || p.released);
}

TEST(SdlInput, LosingFocusReleasesThePointerAndTheKeys) {
    Rig rig;
    rig(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    rig(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_D));
    EXPECT_TRUE(rig.input.ConsumeFrame().KeyHeld(Key::D));
    rig.input.ReleaseAll();
    InputState in = rig.input.ConsumeFrame();
    EXPECT_TRUE(in.pointer.released);
    EXPECT_FALSE(in.KeyHeld(Key::D));
}

TEST(SdlInput, KeysAreHeldAndTheWindowKeysGiveCommandsOnce) {
    Rig rig;
    // Down and up between two frames: the next frame still sees it held, once.
    rig(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_D));
    rig(KeyEvent(SDL_KEYUP, SDL_SCANCODE_D));
    EXPECT_TRUE(rig.input.ConsumeFrame().KeyHeld(Key::D));
    EXPECT_FALSE(rig.input.ConsumeFrame().KeyHeld(Key::D));

    struct Case {
        SDL_Scancode code;
        bool SdlInput::Commands::*command;
    } cases[] = {{SDL_SCANCODE_ESCAPE, &SdlInput::Commands::togglePause},
                 {SDL_SCANCODE_P, &SdlInput::Commands::togglePause},
                 {SDL_SCANCODE_M, &SdlInput::Commands::toggleMute},
                 {SDL_SCANCODE_F11, &SdlInput::Commands::toggleFullscreen},
                 {SDL_SCANCODE_F3, &SdlInput::Commands::toggleDebug}};
    for (const Case& c : cases) {
        Rig r;
        r(KeyEvent(SDL_KEYDOWN, c.code, true));  // a repeat alone is not a press
        EXPECT_FALSE(r.commands.*c.command) << c.code;
        r(KeyEvent(SDL_KEYDOWN, c.code));
        EXPECT_TRUE(r.commands.*c.command) << c.code;
        Key k;
        ASSERT_TRUE(SdlInput::MapKey(c.code, &k));
        EXPECT_TRUE(r.input.ConsumeFrame().KeyHeld(k));
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    rig(quit);
    EXPECT_TRUE(rig.commands.quit);
    Key k;
    EXPECT_FALSE(SdlInput::MapKey(SDL_SCANCODE_Z, &k));  // a key the game does not read
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A game pad plugged in while the game runs (SDL's virtual joystick, made a game controller): the
// d-pad and the stick turn, A flies, Start pauses; unplugging it lets go of what it held.
TEST(SdlInput, AGamePadPluggedInTurnsFliesAndPausesAndLetsGoWhenUnplugged) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    SdlInput in;
    SdlInput::Commands commands;
    auto pump = [&] {
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) in.Handle(e, commands);
    };
    pump();
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    pump();
    ASSERT_EQ(in.padCount(), 1u);
    SDL_Joystick* joy = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joy, nullptr);

    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, -30000);
    pump();
    InputState frame = in.ConsumeFrame();
    EXPECT_TRUE(frame.KeyHeld(Key::Enter));
    EXPECT_TRUE(frame.KeyHeld(Key::Left));
    EXPECT_FALSE(frame.KeyHeld(Key::Right));
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, 0);
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
    pump();
    frame = in.ConsumeFrame();
    EXPECT_FALSE(frame.KeyHeld(Key::Enter));
    EXPECT_FALSE(frame.KeyHeld(Key::Left));
    EXPECT_TRUE(frame.KeyHeld(Key::Right));
    EXPECT_FALSE(commands.togglePause);
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_START, 1);
    pump();
    EXPECT_TRUE(commands.togglePause);
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0);

    // The stick: up and down too, but only while it leans more that way than sideways, so a turn
    // held a little high or low does not fly; a menu's focus takes the one way it leans most.
    struct Lean {
        int16_t x, y;
        bool left, right, up, down;
        const char* menu;  // "" within the dead zone
    } leans[] = {
        {0, -30000, false, false, true, false, "up"},
        {0, 30000, false, false, false, true, "down"},
        {-30000, -20000, true, false, false, false, "left"},
        {20000, 30000, false, true, false, true, "down"},
        {30000, 0, false, true, false, false, "right"},
        {0, -10000, false, false, false, false, ""},
        {0, 0, false, false, false, false, ""},
    };
    for (const Lean& l : leans) {
        SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, l.x);
        SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTY, l.y);
        pump();
        in.ConsumeFrame();  // what was held since the last frame goes
        frame = in.ConsumeFrame();
        SCOPED_TRACE(std::to_string(l.x) + ", " + std::to_string(l.y));
        EXPECT_EQ(frame.KeyHeld(Key::Left), l.left);
        EXPECT_EQ(frame.KeyHeld(Key::Right), l.right);
        EXPECT_EQ(frame.KeyHeld(Key::Up), l.up);
        EXPECT_EQ(frame.KeyHeld(Key::Down), l.down);
        Key way = Key::Enter;
        const bool leaning = in.StickLean(&way);
        const std::string menu = !leaning           ? ""
                                 : way == Key::Up   ? "up"
                                 : way == Key::Down ? "down"
                                 : way == Key::Left ? "left"
                                                    : "right";
        EXPECT_EQ(menu, l.menu);
    }
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTY, -30000);
    pump();

    SDL_JoystickDetachVirtual(index);
    pump();
    EXPECT_EQ(in.padCount(), 0u);
    in.ConsumeFrame();
    frame = in.ConsumeFrame();
    EXPECT_FALSE(frame.KeyHeld(Key::Right));
    EXPECT_FALSE(frame.KeyHeld(Key::Up));  // the stick let go too

    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// The player's keys: Q, E and W by default, changed to others; the fixed keys (D above all) can
// never be bound, so they keep their one meaning.
TEST(SdlInput, BoundKeysSteerAndTheFixedKeysCannotBeBound) {
    SdlInput in;
    Key k;
    for (auto [code, key] :
         {std::pair{SDL_SCANCODE_Q, Key::Left}, {SDL_SCANCODE_E, Key::Right}, {SDL_SCANCODE_W, Key::Up}}) {
        ASSERT_TRUE(in.KeyFor(code, &k));
        EXPECT_EQ(k, key);
    }
    in.SetBindings({SDL_SCANCODE_J, SDL_SCANCODE_L, SDL_SCANCODE_I});
    EXPECT_FALSE(in.KeyFor(SDL_SCANCODE_Q, &k));
    ASSERT_TRUE(in.KeyFor(SDL_SCANCODE_L, &k));
    EXPECT_EQ(k, Key::Right);
    ASSERT_TRUE(in.KeyFor(SDL_SCANCODE_LEFT, &k));  // the arrows stay
    EXPECT_EQ(k, Key::Left);
    for (SDL_Scancode fixed : {SDL_SCANCODE_D, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_P, SDL_SCANCODE_M,
                               SDL_SCANCODE_F3, SDL_SCANCODE_F11, SDL_SCANCODE_SPACE, SDL_SCANCODE_RETURN,
                               SDL_SCANCODE_UP, SDL_SCANCODE_TAB, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_UNKNOWN})
        EXPECT_FALSE(SdlInput::Bindable(fixed)) << SDL_GetScancodeName(fixed);
    EXPECT_TRUE(SdlInput::Bindable(SDL_SCANCODE_A));
    EXPECT_TRUE(SdlInput::Bindable(SDL_SCANCODE_KP_4));
}

}  // namespace
}  // namespace platform
