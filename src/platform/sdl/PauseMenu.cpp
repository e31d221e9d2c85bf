/*
 * Lays out and draws the pause menu, and turns presses and keys into actions that the caller
 * carries out. Build fills items_ and volumeBar_ from the given state; Press and KeyPress answer
 * from that last layout, so input matches the screen only after a Build. No setting is changed
 * here: a Result just names what was chosen. focus_ counts the focusable items alone, not
 * positions in items_.
 */
#include "platform/sdl/PauseMenu.h"

#include <algorithm>
#include <cmath>

namespace platform {
using engine::Color;
using engine::DrawLayer;
using engine::DrawList;
using engine::Rect;
using engine::TextAlign;
using engine::Vec2;
namespace {

constexpr Color kDim{0, 0, 0, 0.55f};
constexpr Color kPanel{0.06f, 0.09f, 0.16f, 0.96f};
constexpr Color kButton{0.16f, 0.36f, 0.78f, 1};
constexpr Color kPlay{0.18f, 0.62f, 0.3f, 1};
constexpr Color kRow{0.1f, 0.14f, 0.24f, 1};
constexpr Color kFocus{1, 0.82f, 0.3f, 1};
constexpr Color kText{1, 1, 1, 1};
constexpr Color kCaption{0.6f, 0.74f, 0.94f, 1};
constexpr Color kFill{1, 0.82f, 0.3f, 1};
// The menu stacks from kOrder to kOrder + 3: the dimming and the panel, the item boxes, their
// labels and outlines, and on top the filled part of the volume bar.
constexpr int32_t kOrder = 1 << 29;

bool Inside(Vec2 p, const Rect& r) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

// Four strips just outside r. Two of them are longer by w at both ends, which fills the corners.
void Outline(DrawList& list, const Rect& r, float w, Color c) {
    list.AddRect(DrawLayer::ScreenCanvas, {r.x - w, r.y - w, r.width + 2 * w, w}, c, kOrder + 2);
    list.AddRect(DrawLayer::ScreenCanvas, {r.x - w, r.y + r.height, r.width + 2 * w, w}, c, kOrder + 2);
    list.AddRect(DrawLayer::ScreenCanvas, {r.x - w, r.y, w, r.height}, c, kOrder + 2);
    list.AddRect(DrawLayer::ScreenCanvas, {r.x + r.width, r.y, w, r.height}, c, kOrder + 2);
}

}  // namespace

void PauseMenu::Build(DrawList& list, Vec2 canvas, const State& state) {
    // A text of the strings file, or its English here where there is none.
    auto T = [&](const char* key, const char* english) {
        return std::string(state.strings && state.strings->Has(key) ? state.strings->Get(key) : english);
    };
    list.Clear();
    items_.clear();
    // Two columns: the run and the sound on the left, the controls on the right.
    const float columnW = 480, rowH = 62, gap = 12;
    const float panelW = 40 + columnW + 60 + columnW + 40;
    const int buttons = state.runActions ? 3 : 1;
    // The left column has four rows besides its buttons. With run actions that makes 7 rows and a
    // panel 96 + 7 * 74 + 16 = 630 units high; without them both columns have 5.
    const int rows = std::max(buttons + 4, 5);  // the controls: a caption, three keys, the pad
    const float panelH = 96 + static_cast<float>(rows) * (rowH + gap) + 16;
    const Rect panel{(canvas.x - panelW) * 0.5f, (canvas.y - panelH) * 0.5f, panelW, panelH};
    list.AddRect(DrawLayer::ScreenCanvas, {0, 0, canvas.x, canvas.y}, kDim, kOrder);
    list.AddRect(DrawLayer::ScreenCanvas, panel, kPanel, kOrder);
    list.AddText(DrawLayer::ScreenCanvas, T("pause.title", "PAUSED"), 56, kText, TextAlign::MiddleCenter,
                 {panel.x, panel.y + panel.height - 88, panel.width, 72}, kOrder + 1, false, true);

    float x = panel.x + 40;
    // y grows upwards, so top is the lower edge of the first row, and next() steps down by
    // subtracting.
    const float w = columnW, top = panel.y + panel.height - 96 - rowH;
    float y = top;
    // Hands out the next row. It holds x and y by reference, so setting them again below starts
    // the second column.
    auto next = [&] {
        const Rect r{x, y, w, rowH};
        y -= rowH + gap;
        return r;
    };
    items_.push_back({Action::Resume, T("pause.resume", "RESUME"), next()});
    if (state.runActions) {
        items_.push_back({Action::Restart, T("pause.restart", "RESTART"), next()});
        items_.push_back({Action::Hangar, T("pause.hangar", "HANGAR"), next()});
    }
    // Kept by name because the − and + buttons and the bar are placed inside this row further
    // down.
    const Rect volumeRow = next();
    items_.push_back({Action::SetVolume, T("pause.volume", "VOLUME"), volumeRow});
    items_.push_back({Action::ToggleMute,
                      state.muted ? T("pause.soundOff", "SOUND: OFF") : T("pause.soundOn", "SOUND: ON"),
                      next()});
    items_.push_back({Action::ToggleShake,
                      state.screenShake ? T("pause.shakeOn", "SCREEN SHAKE: ON")
                                        : T("pause.shakeOff", "SCREEN SHAKE: OFF"),
                      next()});
    items_.push_back({Action::ToggleLanguage, T("pause.language", "LANGUAGE: ENGLISH"), next()});
    // The controls.
    x = panel.x + 40 + columnW + 60;
    y = top;
    list.AddText(DrawLayer::ScreenCanvas, T("pause.controls", "CONTROLS  (ARROWS ALWAYS WORK)"), 22, kCaption,
                 TextAlign::MiddleLeft, next(), kOrder + 2, false, true);
    // The row that waits for its key shows the prompt in place of the key's name.
    auto bindLabel = [&](Action a, const std::string& what, const std::string& key) {
        return what + (waiting_ == a ? T("pause.pressKey", "PRESS A KEY  (ESC: KEEP)") : key);
    };
    items_.push_back({Action::BindTurnLeft,
                      bindLabel(Action::BindTurnLeft, T("pause.turnLeft", "TURN LEFT: "), state.turnLeft),
                      next()});
    items_.push_back({Action::BindTurnRight,
                      bindLabel(Action::BindTurnRight, T("pause.turnRight", "TURN RIGHT: "), state.turnRight),
                      next()});
    items_.push_back(
        {Action::BindFly, bindLabel(Action::BindFly, T("pause.fly", "FLY AHEAD: "), state.fly), next()});
    list.AddText(DrawLayer::ScreenCanvas, T("pause.pad", "PAD: STICK OR D-PAD TURNS, A FLIES, START PAUSES"),
                 18, kCaption, TextAlign::MiddleLeft, next(), kOrder + 2, false, false);
    // The volume row: its caption, −, the bar, +.
    const Rect minus{volumeRow.x + 150, volumeRow.y + 6, rowH - 12, rowH - 12};
    const Rect plus{volumeRow.x + volumeRow.width - (rowH - 12) - 6, volumeRow.y + 6, rowH - 12, rowH - 12};
    // Measured from the row's left edge, − ends at 200 and + begins at 424; with 14 units free on
    // both sides the bar runs from 214 to 410, 196 wide. Subtracting 9, half its height, centres
    // it on the row.
    volumeBar_ = {minus.x + minus.width + 14, volumeRow.y + rowH * 0.5f - 9,
                  plus.x - 14 - (minus.x + minus.width + 14), 18};
    items_.push_back({Action::VolumeDown, "-", minus, false});
    items_.push_back({Action::VolumeUp, "+", plus, false});

    // The two volume buttons at the end take no focus, so the last focus index is size - 3: 9 of
    // 12 items with run actions, 7 of 10 without. The clamp matters when Restart and Hangar are
    // gone since the last Build.
    focus_ = std::clamp(focus_, 0, static_cast<int>(items_.size()) - 3);
    int index = 0;
    for (const Item& it : items_) {
        const bool big =
            it.action == Action::Resume || it.action == Action::Restart || it.action == Action::Hangar;
        // waiting_ is None when no row waits, and no item has that action, so then nothing is
        // drawn as waiting.
        const Color fill = it.action == Action::Resume ? kPlay
                           : waiting_ == it.action     ? Color{0.45f, 0.3f, 0.08f, 1}
                                                       : (big || !it.focusable ? kButton : kRow);
        list.AddRect(DrawLayer::ScreenCanvas, it.rect, fill, kOrder + 1);
        const bool caption = it.action == Action::SetVolume;
        // The caption ends at 16 + 130 = 146, short of the − button at 150.
        const Rect textRect = caption ? Rect{it.rect.x + 16, it.rect.y, 130, it.rect.height} : it.rect;
        list.AddText(DrawLayer::ScreenCanvas, it.label, big ? 30 : 24, kText,
                     caption ? TextAlign::MiddleLeft : TextAlign::MiddleCenter, textRect, kOrder + 2, false,
                     big);
        // index leaves out items without focus, the same count KeyPress uses to find the focused
        // one.
        if (it.focusable && index == focus_) Outline(list, it.rect, 4, kFocus);
        if (it.focusable) ++index;
    }
    list.AddRect(DrawLayer::ScreenCanvas, volumeBar_, {0.02f, 0.03f, 0.06f, 1}, kOrder + 2);
    const float v = std::clamp(state.volume, 0.0f, 1.0f);
    list.AddRect(DrawLayer::ScreenCanvas,
                 {volumeBar_.x, volumeBar_.y, volumeBar_.width * v, volumeBar_.height},
                 state.muted ? Color{0.5f, 0.5f, 0.55f, 1} : kFill, kOrder + 3);
    list.Sort();
}

PauseMenu::Result PauseMenu::Activate(const Item& item, Vec2 at) const {
    Result r{item.action, 0};
    // SetVolume is the one action that depends on where the press fell; the others pass through
    // with volume 0.
    if (item.action == Action::SetVolume) {
        // On the row, only the bar sets the volume (by where it is pressed).
        const Rect hit{volumeBar_.x - 8, volumeBar_.y - 20, volumeBar_.width + 16, volumeBar_.height + 40};
        // The hit area is larger than the thin bar, by 8 units at the ends and 20 above and below.
        // The width test also keeps the division below from dividing by zero.
        if (!Inside(at, hit) || volumeBar_.width <= 0) return {};
        // In a bar 196 wide, a press 98 units in gives 0.5; one in the margin left of the bar
        // gives 0.
        r.volume = std::clamp((at.x - volumeBar_.x) / volumeBar_.width, 0.0f, 1.0f);
    }
    return r;
}

PauseMenu::Result PauseMenu::Press(Vec2 p) const {
    // The − and + lie on the volume row: they come last and are tested first.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (Inside(p, it->rect)) return Activate(*it, p);
    return {};
}

PauseMenu::Result PauseMenu::KeyPress(Key key) {
    int count = 0;
    for (const Item& it : items_) count += it.focusable ? 1 : 0;
    // No items before the first Build; leaving here also keeps the % below from dividing by zero.
    if (count == 0) return {};
    const Item* focused = nullptr;
    int index = 0;
    for (const Item& it : items_) {
        if (!it.focusable) continue;
        if (index++ == focus_) focused = &it;
    }
    switch (key) {
        case Key::Up:
            // Adding count - 1 steps back without going negative: from 0 with 10 rows it goes to
            // 9.
            focus_ = (focus_ + count - 1) % count;
            return {};
        case Key::Down:
            focus_ = (focus_ + 1) % count;
            return {};
        case Key::Left:
        case Key::Right:
            // On the volume row the arrows give a step without a value; the caller works out the
            // new volume.
            if (focused && focused->action == Action::SetVolume)
                return {key == Key::Left ? Action::VolumeDown : Action::VolumeUp, 0};
            return {};
        case Key::Activate:
            // Enter on the volume row does nothing, as a key has no place on the bar to set it by.
            if (!focused || focused->action == Action::SetVolume) return {};
            return {focused->action, 0};
    }
    return {};
}

}  // namespace platform
