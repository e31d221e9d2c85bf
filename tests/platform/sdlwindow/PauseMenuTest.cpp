// The pause menu: what it offers, what a press or a key on each item asks for, the focus.
#include <gtest/gtest.h>

#include "platform/sdl/PauseMenu.h"

namespace platform {
using engine::DrawList;
using engine::Rect;
using engine::Strings;
using engine::Vec2;
namespace {

using A = PauseMenu::Action;

Vec2 Centre(const Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// Gives a pointer into the menu's items, or nullptr when none has the action; the next test but
// one relies on nullptr to show that Restart and Hangar are gone.
const PauseMenu::Item* Find(const PauseMenu& m, A action) {
    for (const auto& it : m.items())
        if (it.action == action) return &it;
    return nullptr;
}

TEST(PauseMenu, EveryItemAsksForItsActionAndTheVolumeBarForWhereItIsPressed) {
    // The canvas shapes are 16:9, 4:3 and 21:9; the rect checks below make sure that no item in
    // the list runs off them.
    for (Vec2 canvas : {Vec2{1280, 720}, Vec2{1280, 960}, Vec2{1680, 720}}) {
        SCOPED_TRACE(testing::Message() << canvas.x << "x" << canvas.y);
        PauseMenu m;
        DrawList list;
        m.Build(list, canvas, {0.5f, false, true, true});
        // SetVolume is left out because its result depends on where along the bar the press falls;
        // it gets its own presses further down.
        for (A a : {A::Resume, A::Restart, A::Hangar, A::ToggleMute, A::ToggleShake, A::ToggleLanguage,
                    A::VolumeDown, A::VolumeUp, A::BindTurnLeft, A::BindTurnRight, A::BindFly}) {
            const PauseMenu::Item* it = Find(m, a);
            ASSERT_NE(it, nullptr);
            EXPECT_GE(it->rect.x, 0);
            EXPECT_LE(it->rect.x + it->rect.width, canvas.x);
            EXPECT_GE(it->rect.y, 0);
            EXPECT_LE(it->rect.y + it->rect.height, canvas.y);
            EXPECT_EQ(m.Press(Centre(it->rect)).action, a);
        }
        const Rect row = Find(m, A::SetVolume)->rect;
        const Rect minus = Find(m, A::VolumeDown)->rect, plus = Find(m, A::VolumeUp)->rect;
        // The bar starts 14 after the minus button and ends 14 before the plus, so a press a
        // quarter of the way along must read 0.25. With left at 600 and right at 1000, that press
        // is at x = 700. If the menu's gap changes, the 14s here have to follow.
        const float left = minus.x + minus.width + 14, right = plus.x - 14;
        const PauseMenu::Result quarter = m.Press({left + (right - left) * 0.25f, row.y + row.height / 2});
        EXPECT_EQ(quarter.action, A::SetVolume);
        EXPECT_NEAR(quarter.volume, 0.25f, 0.01f);
        EXPECT_EQ(m.Press({row.x + 10, row.y + row.height / 2}).action, A::None);  // the caption
        EXPECT_EQ(m.Press({1, 1}).action, A::None);                                // beside the panel
    }
}

TEST(PauseMenu, KeysMoveAVisibleFocusAndActivateOrChangeTheVolume) {
    PauseMenu m;
    DrawList list;
    m.Build(list, {1280, 720}, {0.5f, false, true, true});
    EXPECT_EQ(m.focus(), 0);
    EXPECT_EQ(m.KeyPress(PauseMenu::Key::Activate).action, A::Resume);
    EXPECT_EQ(m.KeyPress(PauseMenu::Key::Up).action, A::None);  // wraps to the last: the fly key
    EXPECT_EQ(m.KeyPress(PauseMenu::Key::Activate).action, A::BindFly);
    for (int i = 0; i < 3; ++i) m.KeyPress(PauseMenu::Key::Up);  // the controls column, the language
    EXPECT_EQ(m.KeyPress(PauseMenu::Key::Activate).action, A::ToggleLanguage);
    m.KeyPress(PauseMenu::Key::Up);
    EXPECT_EQ(m.KeyPress(PauseMenu::Key::Activate).action, A::ToggleShake);
    // Counted from the shake item: language, the two turn keys, the fly key, and the fifth step
    // wraps to Resume. An item added or moved in the menu shifts these counts.
    for (int i = 0; i < 5; ++i) m.KeyPress(PauseMenu::Key::Down);  // past the controls to Resume
    m.KeyPress(PauseMenu::Key::Down);                              // Restart
    m.KeyPress(PauseMenu::Key::Down);                              // Hangar
    EXPECT_EQ(m.KeyPress(PauseMenu::Key::Activate).action, A::Hangar);
    // Left gives nothing here and leaves the focus on Hangar, so the single Down that follows
    // reaches the volume row.
    EXPECT_EQ(m.KeyPress(PauseMenu::Key::Left).action, A::None);  // not on the volume row
    m.KeyPress(PauseMenu::Key::Down);
    EXPECT_EQ(m.KeyPress(PauseMenu::Key::Left).action, A::VolumeDown);
    EXPECT_EQ(m.KeyPress(PauseMenu::Key::Right).action, A::VolumeUp);
    EXPECT_EQ(m.KeyPress(PauseMenu::Key::Activate).action, A::None);

    // Without a run to end, Resume and the options alone; the focus stays on an item.
    m.Build(list, {1280, 720}, {0.5f, true, false, false});
    EXPECT_EQ(Find(m, A::Restart), nullptr);
    EXPECT_EQ(Find(m, A::Hangar), nullptr);
    // The focus stood three steps below Resume when the rebuild took Restart and Hangar away. The
    // check asks that its index stay below 4, not which item it lands on.
    EXPECT_LT(m.focus(), 4);
    EXPECT_EQ(Find(m, A::ToggleMute)->label, "SOUND: OFF");
    EXPECT_EQ(Find(m, A::ToggleShake)->label, "SCREEN SHAKE: OFF");
    EXPECT_EQ(Find(m, A::BindTurnRight)->label, "TURN RIGHT: E");
    // The menu itself remembers the wait: the next Build gets the same four values as the last
    // one, yet the label turns into the prompt.
    m.WaitForKey(A::BindTurnRight);
    m.Build(list, {1280, 720}, {0.5f, true, false, false});
    EXPECT_EQ(Find(m, A::BindTurnRight)->label, "TURN RIGHT: PRESS A KEY  (ESC: KEEP)");

    // In Korean, from the strings.
    Strings strings = Strings::Parse("pause.soundOff: {ko: \"소리: 끔\", en: \"SOUND: OFF\"}", "s.yaml");
    strings.SetLanguage(Strings::Language::Korean);
    PauseMenu::State korean{0.5f, true, false, false};
    // State keeps a pointer, so strings must stay alive until Build has used it.
    korean.strings = &strings;
    m.Build(list, {1280, 720}, korean);
    EXPECT_EQ(Find(m, A::ToggleMute)->label, "소리: 끔");
    EXPECT_EQ(Find(m, A::ToggleShake)->label, "SCREEN SHAKE: OFF");  // a key the file lacks
}

}  // namespace
}  // namespace platform
