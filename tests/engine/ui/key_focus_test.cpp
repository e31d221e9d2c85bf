// Menus by keys: the arrows move a focus between the buttons a tap could reach, Enter clicks it.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTestKit.h"

namespace {

using uitest::UiGame;

// A bar that only holds presses off (top left), buttons A and B side by side, C under A, and a
// dialog's shade with its Close button, switched on later.
const char* kMenu = R"(objects:
  - name: Canvas
    components: [{type: Canvas, fields: {keyFocus: true}}]
    children:
      - name: Bar
        components:
          - {type: RectTransform, fields: {sizeDelta: [1280, 80], anchoredPosition: [0, 320]}}
          - type: Button
      - name: A
        components:
          - {type: RectTransform, fields: {sizeDelta: [200, 80], anchoredPosition: [-200, 100]}}
          - {type: Recorder, fields: {label: A}}
          - {type: Button, fields: {onClick: [{target: Canvas/A, operation: Ping}]}}
      - name: B
        components:
          - {type: RectTransform, fields: {sizeDelta: [200, 80], anchoredPosition: [200, 100]}}
          - {type: Recorder, fields: {label: B}}
          - {type: Button, fields: {onClick: [{target: Canvas/B, operation: Ping}]}}
      - name: C
        components:
          - {type: RectTransform, fields: {sizeDelta: [200, 80], anchoredPosition: [-200, -100]}}
          - {type: Recorder, fields: {label: C}}
          - {type: Button, fields: {onClick: [{target: Canvas/C, operation: Ping}]}}
      - name: Shade
        active: false
        components:
          - {type: RectTransform, fields: {anchorMin: [0, 0], anchorMax: [1, 1]}}
          - {type: Recorder, fields: {label: Shade}}
          - {type: Button, fields: {onClick: [{target: Canvas/Shade, operation: Ping}]}}
        children:
          - name: Close
            components:
              - {type: RectTransform, fields: {sizeDelta: [200, 80], anchoredPosition: [0, -200]}}
              - {type: Recorder, fields: {label: Close}}
              - {type: Button, fields: {onClick: [{target: Canvas/Shade/Close, operation: Ping}]}}
)";

TEST(KeyFocus, ArrowsMoveToTheNearestReachableButtonAndEnterClicksIt) {
    UiGame g;
    g.Load(kMenu);
    auto press = [&](engine::Key k) {
        g.game.SetKey(k, true);
        g.game.Step();
        g.game.SetKey(k, false);
        g.game.Step();
    };
    auto focused = [&] {
        const engine::GameObject* f = g.game.world().GetService<engine::UiSystem>()->focused();
        return f ? f->name() : std::string("none");
    };
    g.game.Step();
    EXPECT_EQ(focused(), "none");
    press(engine::Key::Enter);  // the first key only shows the focus: top left, not the bar
    EXPECT_EQ(focused(), "A");
    EXPECT_TRUE(g.calls.empty());
    press(engine::Key::Right);
    EXPECT_EQ(focused(), "B");
    press(engine::Key::Right);  // nothing further that way
    EXPECT_EQ(focused(), "B");
    press(engine::Key::Down);
    EXPECT_EQ(focused(), "C");
    press(engine::Key::Enter);
    press(engine::Key::Space);
    EXPECT_EQ(g.calls, (std::vector<std::string>{"C.Ping()", "C.Ping()"}));

    // Under the dialog's shade only its own button can be reached (the shade, closing it by a press
    // beside the dialog, is a backdrop).
    g.game.world().FindByPath("Canvas/Shade")->SetActive(true);
    g.calls.clear();
    press(engine::Key::Up);
    EXPECT_EQ(focused(), "Close");
    press(engine::Key::Up);
    press(engine::Key::Left);
    EXPECT_EQ(focused(), "Close");
    press(engine::Key::Enter);
    EXPECT_EQ(g.calls, (std::vector<std::string>{"Close.Ping()"}));
}

}  // namespace
