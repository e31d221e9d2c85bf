// A whole run played without touch or mouse: from the hangar to a battle and on to the results,
// once with the keyboard and once with a game pad (SDL's virtual joystick). The input goes
// through SdlInput, as in the window, into the headless game frame by frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UiSystem.h"
#include "game/GameClasses.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/sdl/SdlInput.h"

namespace platform {
using engine::GameObject;
using engine::InputState;
using engine::Key;
using engine::UiSystem;
namespace {

HeadlessGame::Options Shipped() {
    HeadlessGame::Options o;
    o.dataRoots = {std::getenv("SORTIE_DATA") ? std::getenv("SORTIE_DATA") : SORTIE_TEST_DATA};
    o.registerClasses = game::RegisterGameClasses;
    return o;
}

// The keyboard's or the pad's side of a run: `Hold` holds one of the game's meanings (a key or a
// pad button), `Frame` runs one logic frame with what SdlInput reads of it.
class Player {
  public:
    virtual ~Player() = default;
    virtual void Hold(Key key, bool held) = 0;

    explicit Player(HeadlessGame& g) : game_(g) {}
    void Frame() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) input_.Handle(e, commands_);
        const InputState in = input_.ConsumeFrame();
        for (size_t k = 0; k < static_cast<size_t>(Key::Count); ++k)
            game_.SetKey(static_cast<Key>(k), in.KeyHeld(static_cast<Key>(k)));
        game_.Step();
    }
    void Press(Key key) {
        Hold(key, true);
        Frame();
        Hold(key, false);
        Frame();
    }
    std::string Focused() {
        const GameObject* f = game_.world().GetService<UiSystem>()->focused();
        return f ? f->name() : "";
    }
    // Moves the focus with `way` until it is on `name` (or gives up after a screenful of moves).
    bool FocusOn(const std::string& name, std::initializer_list<Key> ways) {
        for (Key way : ways)
            for (int i = 0; i < 12 && Focused() != name; ++i) Press(way);
        return Focused() == name;
    }

  protected:
    HeadlessGame& game_;
    SdlInput input_;
    SdlInput::Commands commands_;
};

class Keyboard : public Player {
  public:
    using Player::Player;
    void Hold(Key key, bool held) override {
        SDL_Scancode code = SDL_SCANCODE_UNKNOWN;
        switch (key) {
            case Key::Left:
                code = SDL_SCANCODE_LEFT;
                break;
            case Key::Right:
                code = SDL_SCANCODE_RIGHT;
                break;
            case Key::Up:
                code = SDL_SCANCODE_UP;
                break;
            case Key::Down:
                code = SDL_SCANCODE_DOWN;
                break;
            case Key::Enter:
                code = SDL_SCANCODE_RETURN;
                break;
            default:
                FAIL() << "no key for this";
        }
        SDL_Event e{};
        e.type = held ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        SDL_PushEvent(&e);
    }
};

class Pad : public Player {
  public:
    explicit Pad(HeadlessGame& g) : Player(g) {
        index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        joy_ = index_ >= 0 ? SDL_JoystickOpen(index_) : nullptr;
    }
    ~Pad() override {
        if (joy_) SDL_JoystickClose(joy_);
        if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    }
    bool ready() {
        Frame();  // the game sees it plugged in
        return joy_ && input_.padCount() == 1;
    }
    void Hold(Key key, bool held) override {
        if (key == Key::Left || key == Key::Right) {  // the stick
            SDL_JoystickSetVirtualAxis(joy_, SDL_CONTROLLER_AXIS_LEFTX,
                                       held ? (key == Key::Left ? -32000 : 32000) : 0);
        } else {
            const int button = key == Key::Up     ? SDL_CONTROLLER_BUTTON_DPAD_UP
                               : key == Key::Down ? SDL_CONTROLLER_BUTTON_DPAD_DOWN
                                                  : SDL_CONTROLLER_BUTTON_A;
            SDL_JoystickSetVirtualButton(joy_, button, held ? 1 : 0);
        }
        SDL_GameControllerUpdate();
    }

  private:
    int index_ = -1;
    SDL_Joystick* joy_ = nullptr;
};

// Hangar by keys to the start button, a battle flown by turning and flying to markers until the
// craft is shot down, the results screen, and by keys back to the hangar.
void PlayARun(HeadlessGame& g, Player& p) {
    g.LoadScene("main");
    p.Frame();
    EXPECT_EQ(p.Focused(), "");  // no focus shown until a key is pressed
    p.Press(Key::Down);
    EXPECT_NE(p.Focused(), "");
    ASSERT_TRUE(p.FocusOn("StartButton", {Key::Down, Key::Right}));
    p.Press(Key::Enter);
    for (int i = 0; i < 120 && g.world().sceneName() != "game"; ++i) p.Frame();
    ASSERT_EQ(g.world().sceneName(), "game");
    // Circle and keep flying to markers ahead until shot down.
    p.Hold(Key::Left, true);
    for (int frame = 0; frame < 60 * 60 * 10 && g.world().sceneName() == "game"; ++frame) {
        if (frame % 90 == 0) p.Hold(Key::Enter, true);
        if (frame % 90 == 2) p.Hold(Key::Enter, false);
        p.Frame();
    }
    p.Hold(Key::Left, false);
    p.Hold(Key::Enter, false);
    ASSERT_EQ(g.world().sceneName(), "GameOver");
    for (int i = 0; i < 180; ++i) p.Frame();  // the results count up
    p.Press(Key::Down);
    EXPECT_NE(p.Focused(), "");
    const std::string results = g.world().sceneName();
    // Every widget of the results screen leads on: Enter on the first focused one leaves.
    p.Press(Key::Enter);
    for (int i = 0; i < 120 && g.world().sceneName() == results; ++i) p.Frame();
    EXPECT_NE(g.world().sceneName(), results);
}

TEST(ControlsPlay, ARunFromTheHangarToTheResultsByKeyboardAlone) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    {
        HeadlessGame g(Shipped());
        Keyboard keys(g);
        PlayARun(g, keys);
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST(ControlsPlay, ARunFromTheHangarToTheResultsByGamePadAlone) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    {
        HeadlessGame g(Shipped());
        Pad pad(g);
        ASSERT_TRUE(pad.ready()) << SDL_GetError();
        PlayARun(g, pad);
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
}  // namespace platform
