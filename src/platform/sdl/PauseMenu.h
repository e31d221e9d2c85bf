#pragma once
// The menu over a game the player paused: Resume, Restart and Hangar (while a run can be ended),
// and the options that apply at once: effects volume (a bar with − and +), sound on/off, screen
// shake on/off, the language, and in a second column the controls: the keys that turn left, turn right and
// fly beside the arrows (activating one waits for the key to bind; the window decides which keys may be
// bound) and what the game pad does. The window draws it and hands it the presses and keys that come while
// the player's pause holds; no logic frame runs meanwhile, so the menu is the window's, not a scene's.
//
// Laid out on the screen canvas of the window (canvas units, Viewport::CanvasSize), centred.
// Touch or click picks an item; the keyboard moves a visible focus (Up/Down, or Tab), changes the
// volume on its row (Left/Right) and activates the focused item (Enter or Space).
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Strings.h"

namespace platform {

class PauseMenu {
  public:
    enum class Action {
        None,
        Resume,
        Restart,
        Hangar,
        VolumeDown,
        VolumeUp,
        SetVolume,
        ToggleMute,
        ToggleShake,
        ToggleLanguage,
        BindTurnLeft,
        BindTurnRight,
        BindFly
    };
    struct State {
        float volume = 1;  // 0..1
        bool muted = false;
        bool screenShake = true;
        bool runActions = false;                                 // Restart and Hangar are offered
        std::string turnLeft = "Q", turnRight = "E", fly = "W";  // the bound keys' names
        const engine::Strings* strings = nullptr;  // the texts in the chosen language (English without)
    };
    struct Result {
        Action action = Action::None;
        float volume = 0;  // for SetVolume
    };
    // Volume steps of the − and + buttons and the arrow keys.
    static constexpr float kVolumeStep = 0.1f;

    // Lays the menu out for a canvas of `canvasSize` units with these values and draws it into
    // `list` (cleared first, sorted after).
    void Build(engine::DrawList& list, engine::Vec2 canvasSize, const State& state);
    // A press at a canvas point of the last Build.
    Result Press(engine::Vec2 canvasPoint) const;
    // Keys, as SDL names their meaning: focus moves, Left/Right on the volume row, activation.
    enum class Key { Up, Down, Left, Right, Activate };
    Result KeyPress(Key key);
    // Back to the first item (each pause opens on Resume).
    void ResetFocus() {
        focus_ = 0;
        waiting_ = Action::None;
    }
    // A binding row waiting for its key (drawn so), or None.
    void WaitForKey(Action bind) { waiting_ = bind; }
    Action waitingForKey() const { return waiting_; }

    // The items of the last Build, for tests: label and rect in canvas units.
    struct Item {
        Action action;
        std::string label;
        engine::Rect rect;
        bool focusable = true;  // the volume's − and + are for the pointer; its row takes the keys
    };
    const std::vector<Item>& items() const { return items_; }
    int focus() const { return focus_; }

  private:
    Result Activate(const Item& item, engine::Vec2 at) const;
    std::vector<Item> items_;
    engine::Rect volumeBar_{};
    int focus_ = 0;
    Action waiting_ = Action::None;
};

}  // namespace platform
