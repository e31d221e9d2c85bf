#include "engine/render/Viewport.h"

#include <cmath>

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr float kHalfWidth = 5 * 16.0f / 9.0f;  // 8.888…: the default view's half-width
// Serves for world units and pixels alike. Near 1280 neighbouring floats are about 0.00012 apart,
// so the tolerance leaves room for a few rounding steps.
constexpr float kTol = 1e-3f;

struct ScreenCase {
    const char* name;
    int width, height;
    Vec2 screen;  // pixels, origin bottom-left
    Vec2 world;
    // Whether the pixel belongs to the view: the left and lower edges do, the right and upper
    // edges and the bars do not.
    bool inside;
};

class ScreenToWorldTest : public ::testing::TestWithParam<ScreenCase> {};

// Default camera: at the origin, half-height 5. The view's corners map to the field's corners in
// every window shape; points in the bars map outside the field.
TEST_P(ScreenToWorldTest, MapsThroughTheLetterbox) {
    const ScreenCase& c = GetParam();
    Viewport v;
    v.SetScreenSize(c.width, c.height);
    Vec3 w = v.ScreenToWorldPoint({c.screen.x, c.screen.y, 0});
    EXPECT_NEAR(w.x, c.world.x, kTol);
    EXPECT_NEAR(w.y, c.world.y, kTol);
    EXPECT_FLOAT_EQ(w.z, -10);  // depth is measured from the camera, at z −10 by default
    EXPECT_EQ(v.IsInsideView(c.screen.x, c.screen.y), c.inside);
    // The way back must return the starting pixel even from inside a bar, so neither direction may
    // clamp to the view.
    Vec3 back = v.WorldToScreenPoint(w);
    EXPECT_NEAR(back.x, c.screen.x, kTol);
    EXPECT_NEAR(back.y, c.screen.y, kTol);
    EXPECT_NEAR(back.z, 0, kTol);
}

// The expected values follow from the size of the view. In the square window the height is 1000 ·
// 9/16 = 562.5, which leaves 437.5 pixels, or 218.75 for each bar, and 562.5 / 10 = 56.25 pixels
// per world unit. Pixel y = 218 is then 0.75 pixels below the view, at -5 - 0.75/56.25. In the
// long window the scale is 900 / 10 = 90, so a bar of 200 pixels is about 2.22 units wide.
INSTANTIATE_TEST_SUITE_P(
    Windows, ScreenToWorldTest,
    ::testing::Values(
        // Exactly 16:9: no bars. The far edges are outside by the half-open rule.
        ScreenCase{"wide_lower_left", 1280, 720, {0, 0}, {-kHalfWidth, -5}, true},
        ScreenCase{"wide_upper_right", 1280, 720, {1280, 720}, {kHalfWidth, 5}, false},
        ScreenCase{"wide_centre", 1280, 720, {640, 360}, {0, 0}, true},
        ScreenCase{
            "wide_last_pixel", 1280, 720, {1279, 719}, {kHalfWidth - 10.0f / 720, 5 - 10.0f / 720}, true},
        // Square: the view is 1000 × 562.5, with bars of 218.75 above and below.
        ScreenCase{"square_view_lower_left", 1000, 1000, {0, 218.75f}, {-kHalfWidth, -5}, true},
        ScreenCase{"square_view_upper_right", 1000, 1000, {1000, 781.25f}, {kHalfWidth, 5}, false},
        ScreenCase{"square_centre", 1000, 1000, {500, 500}, {0, 0}, true},
        ScreenCase{"square_window_corner", 1000, 1000, {0, 0}, {-kHalfWidth, -kHalfWidth}, false},
        ScreenCase{"square_bottom_bar", 1000, 1000, {500, 218}, {0, -5 - 0.75f / 56.25f}, false},
        ScreenCase{"square_top_bar", 1000, 1000, {500, 900}, {0, 5 + 118.75f / 56.25f}, false},
        // Wider than 16:9: the view is 1600 × 900, with bars of 200 left and right.
        ScreenCase{"long_view_lower_left", 2000, 900, {200, 0}, {-kHalfWidth, -5}, true},
        ScreenCase{"long_view_upper_right", 2000, 900, {1800, 900}, {kHalfWidth, 5}, false},
        ScreenCase{"long_centre", 2000, 900, {1000, 450}, {0, 0}, true},
        ScreenCase{"long_window_corner", 2000, 900, {0, 0}, {-kHalfWidth - 200.0f / 90, -5}, false},
        ScreenCase{"long_left_bar", 2000, 900, {199.5f, 450}, {-kHalfWidth - 0.5f / 90, 0}, false},
        ScreenCase{"long_right_bar", 2000, 900, {1800, 450}, {kHalfWidth, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ViewportTest, FollowsTheCameraAndItsSize) {
    Viewport v;
    v.SetScreenSize(1280, 720);
    v.SetCameraPosition({1, 2, -10});
    v.SetOrthographicSize(2.5f);  // 144 pixels per unit
    // The z of 10 is a distance in front of the camera at z -10, so the point lands on the plane z
    // = 0.
    Vec3 centre = v.ScreenToWorldPoint({640, 360, 10});
    EXPECT_NEAR(centre.x, 1, kTol);
    EXPECT_NEAR(centre.y, 2, kTol);
    EXPECT_NEAR(centre.z, 0, kTol);
    Vec3 corner = v.ScreenToWorldPoint({0, 0, 0});
    EXPECT_NEAR(corner.x, 1 - 640.0f / 144, kTol);
    EXPECT_NEAR(corner.y, 2 - 2.5f, kTol);
    EXPECT_FLOAT_EQ(v.PixelsPerWorldUnit(), 144);
    // The half-width is 2.5 · 16/9 ≈ 4.44, so the left edge lies at about -3.44, the same x as the
    // corner found above.
    Rect world = v.WorldRect();
    EXPECT_NEAR(world.x, 1 - 2.5f * 16 / 9, kTol);
    EXPECT_NEAR(world.height, 5, kTol);
    v.SetOrthographicSize(0);  // ignored
    EXPECT_FLOAT_EQ(v.orthographicSize(), 2.5f);
}

TEST(ViewportTest, MinimisedWindowStaysFinite) {
    Viewport v;
    // A window without pixels has no scale to divide by. Only finite results are asked for here,
    // not particular ones.
    v.SetScreenSize(0, 0);
    Vec3 w = v.ScreenToWorldPoint({0, 0, 0});
    EXPECT_TRUE(std::isfinite(w.x) && std::isfinite(w.y));
}

struct CanvasCase {
    int width, height;
    ScreenInsets insets;
    Vec2 canvas;
    Vec2 screen;
};

// The canvas area (window less insets) is scaled so that the 1280 × 720 reference just fits it, with
// the origin at the area's lower left: by the height on wide windows, by the width on narrow ones.
TEST(ViewportTest, CanvasUnitsScaleByTheShortSideUntilTheReferenceWidthFits) {
    const ScreenInsets none{};
    const ScreenInsets banner{0, 0, 0, 50};
    const ScreenInsets notch{80, 0, 40, 0};
    const CanvasCase cases[] = {
        {1280, 720, none, {0, 0}, {0, 0}},
        {1280, 720, none, {1280, 720}, {1280, 720}},
        {1000, 1000, none, {0, 0}, {0, 0}},
        {1000, 1000, none, {1280, 720}, {1000, 562.5f}},
        {2000, 900, none, {0, 0}, {0, 0}},
        {2000, 900, none, {1280, 720}, {1600, 900}},
        {2000, 900, none, {100, 50}, {125, 62.5f}},
        {1280, 770, banner, {1280, 720}, {1280, 720}},
        {1280, 720, banner, {0, 0}, {0, 0}},
        {2120, 900, notch, {0, 0}, {80, 0}},
        {2120, 900, notch, {1280, 720}, {1680, 900}},
    };
    for (const CanvasCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << " canvas " << c.canvas.x << "," << c.canvas.y);
        Viewport v;
        v.SetScreenSize(c.width, c.height);
        v.SetCanvasInsets(c.insets);
        Vec2 s = v.CanvasToScreenPoint(c.canvas);
        EXPECT_NEAR(s.x, c.screen.x, kTol);
        EXPECT_NEAR(s.y, c.screen.y, kTol);
        Vec2 back = v.ScreenToCanvasPoint(c.screen);
        EXPECT_NEAR(back.x, c.canvas.x, kTol);
        EXPECT_NEAR(back.y, c.canvas.y, kTol);
    }
}

// The canvas is the reference or larger, never smaller, and fills the area.
TEST(ViewportTest, CanvasSizeCoversTheAreaAndHoldsTheReference) {
    const struct {
        int w, h;
        ScreenInsets insets;
        Vec2 size;
    } cases[] = {
        {1280, 720, {}, {1280, 720}},
        {1024, 768, {}, {1280, 960}},
        {2400, 1080, {}, {1600, 720}},
        {1688, 780, {0, 0, 0, 90}, {1688.0f * 720 / 690, 720}},
        {540, 960, {}, {1280, 2275.5557f}},
        {100, 100, {80, 80, 80, 80}, {1280, 1280}},  // insets past the window leave a pixel
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        Viewport v;
        v.SetScreenSize(c.w, c.h);
        v.SetCanvasInsets(c.insets);
        const Vec2 size = v.CanvasSize();
        EXPECT_NEAR(size.x, c.size.x, 0.01f);
        EXPECT_NEAR(size.y, c.size.y, 0.01f);
        EXPECT_GT(v.CanvasArea().width, 0);
        EXPECT_GT(v.CanvasArea().height, 0);
    }
}

// Render pixels are screen pixels with y flipped: (x, H − y).
TEST(ViewportTest, RenderMapsAgreeWithScreenPoints) {
    for (auto [w, h] : {std::pair{1280, 720}, {1000, 1000}, {2000, 900}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        Viewport v;
        v.SetScreenSize(w, h);
        v.SetCameraPosition({0.5f, -1, -10});
        PixelMap world = v.WorldToRender(), canvas = v.CanvasToRender();
        // With the camera at y = -1 the view ends at y = 4, so (-8, 4.5) lies above it and the
        // maps are tested beyond the view too.
        for (Vec2 p : {Vec2{0, 0}, Vec2{-8, 4.5f}, Vec2{3, -2}}) {
            Vec3 s = v.WorldToScreenPoint({p.x, p.y, 0});
            Vec2 r = world.Apply(p);
            EXPECT_NEAR(r.x, s.x, kTol);
            // The flip uses the height of the whole window, bars included, not that of the view.
            EXPECT_NEAR(r.y, h - s.y, kTol);
        }
        for (Vec2 p : {Vec2{0, 0}, Vec2{1280, 720}, Vec2{300, 100}}) {
            Vec2 s = v.CanvasToScreenPoint(p);
            Vec2 r = canvas.Apply(p);
            EXPECT_NEAR(r.x, s.x, kTol);
            EXPECT_NEAR(r.y, h - s.y, kTol);
        }
    }
}

TEST(ViewportTest, MappedRectanglesKeepAPositiveSize) {
    Viewport v;
    v.SetScreenSize(1000, 1000);
    Rect r = v.CanvasToRender().Apply(Rect{0, 0, 1280, 720});  // the reference, at the area's foot
    EXPECT_NEAR(r.x, 0, kTol);
    EXPECT_NEAR(r.y, 437.5f, kTol);
    EXPECT_NEAR(r.width, 1000, kTol);
    EXPECT_NEAR(r.height, 562.5f, kTol);
    Rect view = v.ViewRect();
    EXPECT_NEAR(view.y, 218.75f, kTol);
    EXPECT_NEAR(view.height, 562.5f, kTol);
}

}  // namespace
}  // namespace engine
