// Slider clamping, the scroll bar's value and drag, animator states, text alignment and outline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/LoadContext.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTestKit.h"

namespace {

using uitest::UiGame;

TEST(Slider, ClampsToItsRangeAndItsFillShowsTheFraction) {
    UiGame g;
    g.Load(R"(objects:
  - name: Bar
    components:
      - type: Slider
        fields: {minValue: 1, maxValue: 11, initialValue: 40, fill: Bar/Fill}
    children:
      - name: Fill
        components: [{type: RectTransform, fields: {anchorMin: [0, 0], anchorMax: [1, 1]}}]
)");
    auto* s = g.Get<engine::Slider>("Bar");
    auto* fill = g.Get<engine::RectTransform>("Bar/Fill");
    EXPECT_EQ(s->value(), 11);  // the data's starting value is clamped too
    struct Case {
        float set, value, fraction;
    };
    for (Case c : {Case{-5, 1, 0}, Case{6, 6, 0.5f}, Case{11, 11, 1}, Case{99, 11, 1}}) {
        s->SetValue(c.set);
        EXPECT_EQ(s->value(), c.value) << c.set;
        EXPECT_FLOAT_EQ(fill->anchorMax.x, c.fraction) << c.set;
    }
    s->SetValue(6);
    s->SetMaxValue(4);  // re-clamps
    EXPECT_EQ(s->value(), 4);
    s->SetMinValue(5);  // an empty range rests at its minimum
    EXPECT_EQ(s->value(), 5);
    EXPECT_EQ(s->fraction(), 0);
}

const char* kScroll = R"(objects:
  - name: Canvas
    components: [{type: Canvas}]
    children:
      - name: View
        components: [{type: RectTransform, fields: {sizeDelta: [400, 400], anchoredPosition: [-340, -60]}}]
      - name: List
        components: [{type: RectTransform, fields: {anchoredPosition: [10, -20]}}]
      - name: Bar
        components:
          - type: RectTransform
            fields: {sizeDelta: [20, 400], anchoredPosition: [-30, -60]}
          - type: Scrollbar
            fields: {content: Canvas/List, viewport: Canvas/View, contentTravel: 400, value: 0.5}
)";

TEST(Scrollbar, TheValueMovesTheContentFromItsDataPosition) {
    UiGame g;
    g.Load(kScroll);
    auto* bar = g.Get<engine::Scrollbar>("Canvas/Bar");
    auto* list = g.Get<engine::RectTransform>("Canvas/List");
    EXPECT_EQ(list->anchoredPosition, (engine::Vec2{10, 180}));  // data value 0.5: half way down
    struct Case {
        float set, value, y;
    };
    for (Case c :
         {Case{1, 1, -20}, Case{0, 0, 380}, Case{0.25f, 0.25f, 280}, Case{1.5f, 1, -20}, Case{-1, 0, 380}}) {
        bar->SetValue(c.set);
        EXPECT_EQ(bar->value(), c.value) << c.set;
        EXPECT_EQ(list->anchoredPosition, (engine::Vec2{10, c.y})) << c.set;
    }
    bar->vertical = false;  // horizontal: 0 is the start, higher values move the content left
    bar->SetValue(0.25f);
    EXPECT_EQ(list->anchoredPosition, (engine::Vec2{-90, -20}));
}

// The wheel over the list scrolls it a step a notch (up the list when turned away); elsewhere it
// does nothing. Reveal scrolls just far enough to show a rect of the content.
TEST(Scrollbar, TheWheelOverTheListScrollsItAndRevealShowsAnItem) {
    UiGame g;
    g.Load(kScroll);
    auto* bar = g.Get<engine::Scrollbar>("Canvas/Bar");
    bar->wheelStep = 40;  // a tenth of the 400 travel
    g.game.Step();
    g.game.Wheel(200, 200, -1);  // towards the player: down the list
    g.game.Step();
    EXPECT_FLOAT_EQ(bar->value(), 0.4f);
    g.game.Wheel(200, 200, 2.5f);
    g.game.Step();
    EXPECT_FLOAT_EQ(bar->value(), 0.65f);
    g.game.Wheel(900, 600, -3);  // beside the list
    g.game.Step();
    EXPECT_FLOAT_EQ(bar->value(), 0.65f);

    // The viewport is (100, 100)-(500, 500).
    bar->Reveal({120, 20, 50, 40});  // 80 below its foot: the value drops by 80 / 400
    EXPECT_FLOAT_EQ(bar->value(), 0.45f);
    bar->Reveal({120, 540, 50, 40});  // 80 above its top
    EXPECT_FLOAT_EQ(bar->value(), 0.65f);
    bar->Reveal({120, 300, 50, 40});  // already in view
    EXPECT_FLOAT_EQ(bar->value(), 0.65f);
}

TEST(Scrollbar, DraggingInTheViewportMovesTheContentWithThePointer) {
    UiGame g;
    g.Load(kScroll);
    auto* bar = g.Get<engine::Scrollbar>("Canvas/Bar");
    // The 1280 x 720 output shows the 1280 x 720 reference canvas one to one: the viewport spans
    // pixels (100, 100)-(500, 500) and the bar (600, 100)-(620, 500).
    g.game.Step();
    EXPECT_EQ(g.Get<engine::RectTransform>("Canvas/View")->rect, (engine::Rect{100, 100, 400, 400}));
    EXPECT_EQ(g.Get<engine::RectTransform>("Canvas/Bar")->rect, (engine::Rect{600, 100, 20, 400}));

    g.game.PointerDown(200, 200);
    g.game.Step();
    g.game.PointerMove(200, 300);  // up by 100 = a quarter of the travel
    g.game.Step();
    EXPECT_FLOAT_EQ(bar->value(), 0.25f);
    g.game.PointerMove(200, 900);  // far past the end: clamped
    g.game.Step();
    EXPECT_EQ(bar->value(), 0);
    g.game.PointerUp(200, 900);
    g.game.Step();
    g.game.PointerMove(200, 100);  // released: no longer dragging
    g.game.Step();
    EXPECT_EQ(bar->value(), 0);

    // A press outside both the viewport and the bar never drags.
    bar->SetValue(0.5f);
    g.game.PointerDown(900, 600);
    g.game.Step();
    g.game.PointerMove(900, 100);
    g.game.Step();
    EXPECT_EQ(bar->value(), 0.5f);
    g.game.PointerUp(900, 100);
    g.game.Step();

    // On the bar itself the value follows the pointer along the bar's length.
    g.game.PointerDown(610, 200);
    g.game.Step();
    g.game.PointerMove(610, 300);
    g.game.Step();
    EXPECT_FLOAT_EQ(bar->value(), 0.75f);
}

TEST(Animator, FlagsPickTheStateAndTheObjectGlidesThere) {
    UiGame g;
    g.Load(R"(objects:
  - name: Panel
    components:
      - type: RectTransform
      - type: Animator
        fields:
          transitionTime: 0.5
          states:
            - {name: down, when: [{flag: "manualDown 0", value: true}], position: [0, 0]}
            - {name: up, when: [{flag: "manualDown 0", value: false}], position: [0, -800]}
)");
    auto* anim = g.Get<engine::Animator>("Panel");
    auto* rt = g.Get<engine::RectTransform>("Panel");
    EXPECT_EQ(anim->currentStateName(), "up");  // a flag never set reads false
    g.game.Step();
    EXPECT_EQ(rt->anchoredPosition, (engine::Vec2{0, -800}));  // the opening state without a glide

    anim->SetBool("manualDown 0", true);
    EXPECT_TRUE(anim->GetBool("manualDown 0"));
    EXPECT_EQ(anim->currentStateName(), "down");
    g.game.Step(2);  // 0.25 of 0.5 s
    EXPECT_EQ(rt->anchoredPosition, (engine::Vec2{0, -400}));
    g.game.Step(2);
    EXPECT_EQ(rt->anchoredPosition, (engine::Vec2{0, 0}));
    g.game.Step();
    EXPECT_EQ(rt->anchoredPosition, (engine::Vec2{0, 0}));
}

TEST(Text, AlignmentIsReadByNameAndAnythingElseIsALoadError) {
    UiGame g;
    g.Load("objects:\n  - name: L\n    components: [{type: Text, fields: {alignment: right, text: hi}}]\n");
    EXPECT_EQ(g.Get<engine::Text>("L")->alignment, engine::TextAlign::MiddleRight);
    g.dir.Scene("bad",
                "objects:\n  - name: L\n    components: [{type: Text, fields: {alignment: middle}}]\n");
    try {
        g.game.LoadScene("bad");
        FAIL() << "loaded";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(e.what(), g.dir.root() +
                                "/scenes/bad.yaml:3:51: Text.alignment: expected left, center, right or "
                                "upperLeft … lowerRight, found \"middle\"");
    }
}

TEST(Text, AnOutlineIsTheLabelInItsColourAtEightOffsetsDrawnUnderTheLabel) {
    UiGame g;
    g.Load(
        "objects:\n"
        "  - name: C\n"
        "    components: [{type: Canvas, fields: {referenceResolution: [1280, 720]}}]\n"
        "    children:\n"
        "      - name: Plain\n"
        "        components: [{type: RectTransform, fields: {sizeDelta: [100, 40]}}, {type: Text, fields: "
        "{text: a}}]\n"
        "      - name: Ringed\n"
        "        components:\n"
        "          - {type: RectTransform, fields: {sizeDelta: [100, 40]}}\n"
        "          - {type: Text, fields: {text: b, color: [1, 1, 0, 1], outlineColor: [0.2, 0, 0, 1],\n"
        "                                  outlineWidth: 3}}\n");
    g.game.Step();
    engine::DrawList list;
    g.game.world().GetService<engine::UiSystem>()->BuildDrawList(list);
    const auto texts = list.Texts(engine::DrawLayer::ScreenCanvas);
    ASSERT_EQ(texts.size(), 10u);
    EXPECT_EQ(list.TextOf(texts[0]), "a");
    const engine::Rect r = texts[9].rect;
    EXPECT_EQ(list.TextOf(texts[9]), "b");
    EXPECT_EQ(texts[9].color, (engine::Color{1, 1, 0, 1}));
    float furthest = 0;
    for (size_t i = 1; i < 9; ++i) {
        EXPECT_EQ(list.TextOf(texts[i]), "b");
        EXPECT_EQ(texts[i].color, (engine::Color{0.2f, 0, 0, 1}));
        const float dx = texts[i].rect.x - r.x, dy = texts[i].rect.y - r.y;
        EXPECT_NEAR(std::hypot(dx, dy), 3.0f, 1e-3f) << i;
        furthest = std::max({furthest, std::fabs(dx), std::fabs(dy)});
        EXPECT_EQ(texts[i].rect.width, r.width);
    }
    EXPECT_FLOAT_EQ(furthest, 3.0f);

    // No width, or a transparent colour: no outline.
    g.Get<engine::Text>("C/Ringed")->outlineColor.a = 0;
    engine::DrawList none;
    g.game.world().GetService<engine::UiSystem>()->BuildDrawList(none);
    EXPECT_EQ(none.Texts(engine::DrawLayer::ScreenCanvas).size(), 2u);
}

}  // namespace

namespace {

// Seven 100 × 50 cells with 10 between them and 5 of padding: as many to a row as the list is wide,
// the list as tall as its rows, and the scroll bar's travel what the viewport does not show.
const char* kGrid = R"(objects:
  - name: Canvas
    components: [{type: Canvas}]
    children:
      - name: View
        components:
          - type: RectTransform
            fields: {anchorMin: [0, 0], anchorMax: [0, 0], pivot: [0, 0], sizeDelta: [345, 100]}
        children:
          - name: List
            components:
              - type: RectTransform
                fields: {anchorMin: [0, 1], anchorMax: [1, 1], pivot: [0, 1], sizeDelta: [0, 0]}
              - type: GridLayout
                fields: {cellSize: [100, 50], spacing: [10, 10], padding: [5, 5]}
            children:
              - {name: A, components: [{type: RectTransform}]}
              - {name: B, components: [{type: RectTransform}]}
              - {name: Hidden, active: false, components: [{type: RectTransform}]}
              - {name: C, components: [{type: RectTransform}]}
              - {name: D, components: [{type: RectTransform}]}
              - {name: E, components: [{type: RectTransform}]}
              - {name: F, components: [{type: RectTransform}]}
              - {name: G, components: [{type: RectTransform}]}
      - name: Bar
        components:
          - type: RectTransform
          - type: Scrollbar
            fields: {content: Canvas/View/List, viewport: Canvas/View, vertical: true}
)";

TEST(GridLayout, FillsRowsAsWideAsItsRectAndTheScrollTravelFollows) {
    UiGame g;
    g.Load(kGrid);
    g.game.Step();
    // 345 wide: (345 − 10 + 10) / 110 = 3 to a row; seven cells in three rows: 5 + 3 × 60 − 10 + 5.
    auto rect = [&](const char* name) {
        return g.Get<engine::RectTransform>(std::string("Canvas/View/List/") + name)->rect;
    };
    EXPECT_EQ(rect("A"), (engine::Rect{5, 100 - 5 - 50, 100, 50}));
    EXPECT_EQ(rect("C"), (engine::Rect{225, 45, 100, 50}));  // the inactive one takes no cell
    EXPECT_EQ(rect("D"), (engine::Rect{5, -15, 100, 50}));
    EXPECT_EQ(rect("G"), (engine::Rect{5, -75, 100, 50}));
    EXPECT_EQ(g.Get<engine::RectTransform>("Canvas/View/List")->rect.height, 180);
    auto* bar = g.Get<engine::Scrollbar>("Canvas/Bar");
    EXPECT_EQ(bar->travel(), 80);
    bar->SetValue(0);  // the bottom: the last row shows at the viewport's foot
    g.game.Step();
    EXPECT_EQ(rect("G").y, 5);

    // Wider: four to a row, two rows, and less to scroll.
    g.Get<engine::RectTransform>("Canvas/View")->sizeDelta.x = 455;
    g.game.Step();
    g.game.Step();
    EXPECT_EQ(rect("D").x, 335);
    EXPECT_EQ(g.Get<engine::RectTransform>("Canvas/View/List")->rect.height, 120);
    EXPECT_EQ(bar->travel(), 20);
}

}  // namespace
