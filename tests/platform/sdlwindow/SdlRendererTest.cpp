// The draw list in pixels, on SDL's software renderer over a plain surface (no display needed):
// world and canvas mapping, letterbox bars, clip runs, the ad overlay over everything, text placing.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "platform/sdl/FontFinder.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/TextCache.h"

namespace platform {
using engine::Color;
using engine::DrawLayer;
using engine::DrawList;
using engine::TextAlign;
using engine::Viewport;
namespace {

constexpr Color kSky{0, 0, 1, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};

struct Canvas4x3 {
    // 400 × 300: the 16:9 view is 400 × 225, from y 37.5 to 262.5 (render pixels).
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface{
        SDL_CreateRGBSurfaceWithFormat(0, 400, 300, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface};
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface.get());
    std::unique_ptr<TextCache> text = std::make_unique<TextCache>(sdl, FontFinder::FindKorean());
    SdlRenderer renderer{sdl, *text};
    Viewport view;
    DrawList list;
    Canvas4x3() {
        view.SetScreenSize(400, 300);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    }
    ~Canvas4x3() {
        text.reset();
        SDL_DestroyRenderer(sdl);
    }
    void Draw() {
        list.Sort();
        renderer.BeginFrame(view, kSky);
        renderer.Draw(list, view);
        SDL_RenderPresent(sdl);
    }
    // 'k' black, 'b' sky, 'r' red, 'g' green, '?' anything else.
    char At(int x, int y) const {
        const auto* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
        if (p[0] == 0 && p[1] == 0 && p[2] == 0) return 'k';
        if (p[0] == 0 && p[1] == 0 && p[2] == 255) return 'b';
        if (p[0] == 255 && p[1] == 0 && p[2] == 0) return 'r';
        if (p[0] == 0 && p[1] == 255 && p[2] == 0) return 'g';
        return '?';
    }
};

TEST(SdlRenderer, WorldShapesLandInTheViewAndNeverInTheBars) {
    Canvas4x3 c;
    ASSERT_NE(c.sdl, nullptr) << SDL_GetError();
    // 22.5 px per world unit; the camera at the origin is the output's centre (200, 150).
    c.list.AddRect(DrawLayer::World, {-1, -1, 2, 2}, kRed);
    c.list.AddRect(DrawLayer::World, {5, -20, 1, 40}, kGreen);  // taller than the view
    c.Draw();
    EXPECT_EQ(c.At(200, 150), 'r');
    EXPECT_EQ(c.At(178, 128), 'r');
    EXPECT_EQ(c.At(224, 150), 'b');
    EXPECT_EQ(c.At(200 + 5 * 22.5 + 10, 150), 'g');
    EXPECT_EQ(c.At(200 + 5 * 22.5 + 10, 10), 'k');  // the green bar stops at the top bar
    EXPECT_EQ(c.At(200 + 5 * 22.5 + 10, 290), 'k');
    EXPECT_EQ(c.At(5, 40), 'b');
    EXPECT_EQ(c.At(5, 35), 'k');
    EXPECT_EQ(c.renderer.stats().geometryCalls, 1u);  // one layer of shapes, one submission
}

TEST(SdlRenderer, CanvasClipRunsAndTheAdOverlay) {
    Canvas4x3 c;
    // Canvas units: the 1280 wide reference spans the 400 × 300 window, so the canvas is 1280 × 960
    // with its origin at the window's lower left; the interface may use the bars.
    c.list.PushClip(DrawLayer::ScreenCanvas, {0, 0, 640, 720});
    c.list.AddRect(DrawLayer::ScreenCanvas, {0, 0, 1280, 720}, kGreen);
    c.list.PopClip(DrawLayer::ScreenCanvas);
    c.list.AddRect(DrawLayer::ScreenCanvas, {1200, 0, 80, 80}, kRed);
    c.Draw();
    EXPECT_EQ(c.At(100, 150), 'g');
    EXPECT_EQ(c.At(300, 150), 'b');
    EXPECT_EQ(c.At(395, 295), 'r');  // the canvas's bottom-right corner, in the bar below the view
    EXPECT_EQ(c.At(395, 270), 'k');
    EXPECT_EQ(c.At(100, 295), 'g');  // in the bar, inside the clip

    // The ad overlay may cover the whole output, bars included.
    Canvas4x3 ad;
    ad.list.AddRect(DrawLayer::AdOverlay, {-2000, -2000, 6000, 6000}, kRed);
    ad.Draw();
    EXPECT_EQ(ad.At(5, 5), 'r');
    EXPECT_EQ(ad.At(200, 150), 'r');
}

TEST(SdlRenderer, TextIsSizedInPixelsAndPlacedByItsAlignment) {
    Canvas4x3 c;
    c.renderer.SetRecordTexts(true);
    // 72 canvas units at 400/1280 px per unit: 22.5 → 23 px.
    c.list.AddText(DrawLayer::ScreenCanvas, "베스트 점수 : 7", 72, {1, 1, 1, 1}, TextAlign::LowerRight,
                   {0, 0, 1280, 720});
    c.list.AddText(DrawLayer::ScreenCanvas, "a\nb", 72, {1, 1, 1, 1}, TextAlign::UpperLeft,
                   {0, 0, 1280, 720});
    c.Draw();
    const auto& placed = c.renderer.placedTexts();
    ASSERT_EQ(placed.size(), 3u);
    const auto& t = placed[0];
    EXPECT_EQ(t.pixelSize, 23);
    EXPECT_EQ(t.box.w, t.measuredWidth);
    EXPECT_EQ(t.box.x + t.box.w, 400);       // right edge of the window
    EXPECT_NEAR(t.box.y + t.box.h, 300, 1);  // the reference's foot: the window's
    EXPECT_EQ(placed[1].text, "a");
    EXPECT_EQ(placed[2].text, "b");
    EXPECT_NEAR(placed[1].box.y, 75, 1);  // top of the reference
    EXPECT_EQ(placed[2].box.y, placed[1].box.y + placed[1].measuredHeight);
    EXPECT_EQ(c.renderer.stats().labels, 3u);
}

TEST(SdlRenderer, OneCachedLabelServesEveryColourOfItsText) {
    Canvas4x3 c;
    c.renderer.SetRecordTexts(true);
    c.list.AddText(DrawLayer::ScreenCanvas, "■", 300, kRed, TextAlign::MiddleLeft, {0, 0, 640, 720});
    c.list.AddText(DrawLayer::ScreenCanvas, "■", 300, kGreen, TextAlign::MiddleRight, {640, 0, 640, 720});
    c.Draw();
    ASSERT_EQ(c.renderer.placedTexts().size(), 2u);
    EXPECT_EQ(c.text->size(), 1u);
    EXPECT_EQ(c.text->renders(), 1u);
    auto centre = [&](const SDL_Rect& r) { return c.At(r.x + r.w / 2, r.y + r.h / 2); };
    EXPECT_EQ(centre(c.renderer.placedTexts()[0].box), 'r');
    EXPECT_EQ(centre(c.renderer.placedTexts()[1].box), 'g');
}

}  // namespace
}  // namespace platform
