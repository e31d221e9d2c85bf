// Pointer routing: a press and release on an interactable widget clicks it; the gameplay pointer
// still sees the press; layout puts rects where anchors say.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "platform/headless/HeadlessGame.h"

namespace {

platform::HeadlessGame::Options Screen(int w, int h) {
    platform::HeadlessGame::Options o;
    o.screenWidth = w;
    o.screenHeight = h;
    return o;
}

struct Ui {
    platform::HeadlessGame game{Screen(1280, 720)};
    engine::Button* button = nullptr;
    int clicks = 0;
    Ui() {
        auto& w = game.world();
        auto* canvas = w.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* b = w.CreateObject("Start");
        b->transform().SetParent(&canvas->transform(), false);
        auto* rt = b->AddComponent<engine::RectTransform>();
        rt->anchorMin = rt->anchorMax = {1, 0};  // bottom-right corner
        rt->pivot = {1, 0};
        rt->sizeDelta = {200, 100};
        rt->anchoredPosition = {-20, 20};
        button = b->AddComponent<engine::Button>();
        button->AddListener([this] { ++clicks; });
    }
};

TEST(UiRouting, LayoutFollowsAnchorsPivotAndPosition) {
    Ui ui;
    ui.game.Step(1);
    auto* rt = ui.button->gameObject().GetComponent<engine::RectTransform>();
    EXPECT_EQ(rt->rect, (engine::Rect{1060, 20, 200, 100}));
}

TEST(UiRouting, PressAndReleaseOnAButtonClicksItAndTheGameStillSeesThePress) {
    Ui ui;
    ui.game.Step(1);
    ui.game.PointerDown(1100, 50);  // pixels == canvas units at 1280×720
    ui.game.Step(1);
    EXPECT_TRUE(ui.game.world().input().pointer.pressed);
    EXPECT_EQ(ui.clicks, 0);
    // Released 10 pixels from the press and still on the button: a click allows a little movement.
    ui.game.PointerUp(1100, 60);
    ui.game.Step(1);
    EXPECT_EQ(ui.clicks, 1);
}

TEST(UiRouting, ReleaseElsewhereOrNotInteractableDoesNotClick) {
    Ui ui;
    ui.game.Step(1);
    ui.game.PointerDown(1100, 50);
    ui.game.Step(1);
    ui.game.PointerUp(100, 600);
    ui.game.Step(1);
    EXPECT_EQ(ui.clicks, 0);
    // This time press and release both lie on the button, so the flag alone has to stop the click.
    ui.button->interactable = false;
    ui.game.PointerDown(1100, 50);
    ui.game.Step(1);
    ui.game.PointerUp(1100, 50);
    ui.game.Step(1);
    EXPECT_EQ(ui.clicks, 0);
}

TEST(UiRouting, LetterboxedWindowMapsThePointerIntoTheView) {
    platform::HeadlessGame game(Screen(1000, 1000));
    auto& w = game.world();
    auto* canvas = w.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* b = w.CreateObject("Centre");
    b->transform().SetParent(&canvas->transform(), false);
    b->AddComponent<engine::RectTransform>()->sizeDelta = {100, 100};
    int clicks = 0;
    b->AddComponent<engine::Button>()->AddListener([&] { ++clicks; });
    game.Step(1);
    game.PointerDown(500, 500);
    game.Step(1);
    game.PointerUp(500, 500);
    game.Step(1);
    EXPECT_EQ(clicks, 1);
}

}  // namespace

#include "engine/ui/RectMask2D.h"

namespace {

TEST(UiRouting, ADragIsNotATapAndAMaskHidesWhatLiesOutsideIt) {
    Ui ui;
    ui.game.Step(1);
    ui.game.PointerDown(1100, 50);
    ui.game.Step(1);
    ui.game.PointerMove(1100, 100);
    ui.game.Step(1);
    ui.game.PointerUp(1190, 100);  // still on the button, but it travelled: a drag
    ui.game.Step(1);
    EXPECT_EQ(ui.clicks, 0);
    // A mask on the canvas's child that holds the button, smaller than the button's place.
    auto& w = ui.game.world();
    auto* view = w.CreateObject("View");
    view->transform().SetParent(&w.FindByPath("Canvas")->transform(), false);
    auto* vr = view->AddComponent<engine::RectTransform>();
    vr->anchorMin = {0, 0};
    // The anchors span the left half of the canvas at full height and the zero sizeDelta adds
    // nothing, so the mask covers x 0 to 640.
    vr->anchorMax = {0.5f, 1};
    vr->sizeDelta = {0, 0};
    view->AddComponent<engine::RectMask2D>();
    // The button's anchor (1, 0) now means the View's bottom-right corner, (640, 0). With position
    // (150, 20) its pivot lands at (790, 20) and it spans x 590 to 790, of which only 590 to 640
    // lies inside the mask.
    ui.button->gameObject().transform().SetParent(&view->transform(), false);
    ui.button->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition = {150, 20};  // x 570…770
    ui.game.Step(1);
    ui.game.PointerDown(700, 50);  // on the button, but past the mask's right edge (x 640)
    ui.game.Step(1);
    ui.game.PointerUp(700, 50);
    ui.game.Step(1);
    EXPECT_EQ(ui.clicks, 0);
    // Inside the strip that the mask leaves visible, so the same button takes the click.
    ui.game.PointerDown(600, 50);
    ui.game.Step(1);
    ui.game.PointerUp(600, 50);
    ui.game.Step(1);
    EXPECT_EQ(ui.clicks, 1);
}

}  // namespace

namespace {

// Widgets anchored to corners follow the window's corners, inside its insets; a centred one stays
// centred. Canvas units scale with the short side (with the width on 4:3).
TEST(UiRouting, CornerWidgetsFollowTheWindowsCornersInsideItsInsets) {
    struct Case {
        int w, h;
        engine::ScreenInsets insets;
        engine::Rect cornerPixels;  // the 200 × 100 button 20 units in from the bottom-right
    };
    const Case cases[] = {
        {1280, 720, {}, {1060, 20, 200, 100}},
        {2400, 1080, {}, {2070, 30, 300, 150}},            // 21:9: 1.5 px per unit
        {1024, 768, {}, {848, 16, 160, 80}},               // 4:3: 0.8 px per unit, canvas 1280 × 960
        {1280, 770, {0, 0, 0, 50}, {1060, 20, 200, 100}},  // a banner's strip on top
        {1400, 720, {60, 0, 60, 0}, {1060 + 60, 20, 200, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        platform::HeadlessGame game(Screen(c.w, c.h));
        game.world().SetScreenInsets(c.insets);
        auto* canvas = game.world().CreateObject("Canvas");
        auto* cv = canvas->AddComponent<engine::Canvas>();
        auto* b = game.world().CreateObject("Corner");
        b->transform().SetParent(&canvas->transform(), false);
        auto* rt = b->AddComponent<engine::RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {1, 0};
        rt->sizeDelta = {200, 100};
        rt->anchoredPosition = {-20, 20};
        int clicks = 0;
        b->AddComponent<engine::Button>()->AddListener([&] { ++clicks; });
        game.Step(1);
        const engine::Vec2 a = cv->CanvasToScreen({rt->rect.x, rt->rect.y});
        const engine::Vec2 z =
            cv->CanvasToScreen({rt->rect.x + rt->rect.width, rt->rect.y + rt->rect.height});
        EXPECT_NEAR(a.x, c.cornerPixels.x, 0.01f);
        EXPECT_NEAR(a.y, c.cornerPixels.y, 0.01f);
        EXPECT_NEAR(z.x - a.x, c.cornerPixels.width, 0.01f);
        EXPECT_NEAR(z.y - a.y, c.cornerPixels.height, 0.01f);
        const float x = c.cornerPixels.x + c.cornerPixels.width / 2,
                    y = c.cornerPixels.y + c.cornerPixels.height / 2;
        game.PointerDown(x, y);
        game.Step(1);
        game.PointerUp(x, y);
        game.Step(1);
        EXPECT_EQ(clicks, 1);
    }
}

// A button that keeps its press owns the whole gesture: the game sees no press, hold or release.
TEST(UiRouting, AButtonThatKeepsItsPressHidesTheGestureFromTheGame) {
    Ui ui;
    ui.button->keepsPress = true;
    ui.game.Step(1);
    const engine::PointerState& p = ui.game.world().input().pointer;
    ui.game.PointerDown(1100, 50);
    ui.game.Step(1);
    EXPECT_FALSE(p.pressed || p.held);
    ui.game.Step(1);
    EXPECT_FALSE(p.held);
    ui.game.PointerUp(1100, 50);
    ui.game.Step(1);
    EXPECT_FALSE(p.released);
    EXPECT_EQ(ui.clicks, 1);
    // The next gesture, elsewhere, is the game's again.
    ui.game.PointerDown(300, 300);
    ui.game.Step(1);
    EXPECT_TRUE(p.pressed && p.held);
}

}  // namespace
