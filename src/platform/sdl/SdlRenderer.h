#pragma once
// Draws a DrawList into the window in output pixels.
//
// Every layer is mapped once (world layers with Viewport::WorldToRender, canvas layers with
// CanvasToRender) and drawn run by run: a triangles run is one SDL_RenderGeometry call over the
// layer's whole mapped vertex array, a text run one texture copy per line from the TextCache. The
// world layers are cut to the 16:9 view, so nothing of the world spills into the letterbox bars;
// the interface layers (screen canvases, the ad overlay) may cover the whole output. A run's own clip
// rectangle is intersected with that.
//
// Text: the pixel size is the item's size times pixels per layer unit (canvas or world); lines are
// split at '\n' and, for wrapping items, between words to the rect's width; the block of lines is
// placed in the rect by the item's alignment, on whole pixels so that glyphs stay crisp. Labels
// come from the cache in white and take the item's colour as they are copied.
#include <SDL.h>

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Viewport.h"
#include "platform/sdl/TextCache.h"

namespace platform {

class SdlRenderer {
  public:
    // Neither is owned; both must outlive the renderer.
    SdlRenderer(SDL_Renderer* renderer, TextCache& text);

    // Starts a frame: the whole output black (the bars), the view filled with `sky`.
    void BeginFrame(const engine::Viewport& view, engine::Color sky);
    // Draws every layer of a sorted list, in layer order. May be called more than once a frame
    // (the game's list, then overlays); each call draws over the last.
    void Draw(const engine::DrawList& list, const engine::Viewport& view);

    // A label as it was placed on screen, for screenshot reports and tests.
    struct PlacedText {
        std::string text;  // one line
        int pixelSize = 0;
        SDL_Rect box{};   // where the label's texture went, output pixels, origin top-left
        SDL_Rect area{};  // the item's rect, output pixels, origin top-left
        int measuredWidth = 0, measuredHeight = 0;  // FontSet's measurement of the line
    };
    // Keep the labels placed since BeginFrame (off by default: it costs a copy per label).
    void SetRecordTexts(bool on) { recordTexts_ = on; }
    const std::vector<PlacedText>& placedTexts() const { return placed_; }

    struct Stats {
        uint32_t geometryCalls = 0;  // SDL_RenderGeometry submissions
        uint32_t triangles = 0;
        uint32_t labels = 0;  // text lines copied
    };
    // Since BeginFrame.
    const Stats& stats() const { return stats_; }

    // Splits a text into the lines drawn: at '\n', and when `wrapWidth` > 0 also between words so
    // that each line fits (a single word wider than that stays whole on its line).
    static std::vector<std::string> BreakLines(std::string_view text, int wrapWidth, TextCache& fonts,
                                               int pixelSize, bool bold = false);

  private:
    void DrawLayer(const engine::DrawList& list, engine::DrawLayer layer, const engine::Viewport& view);
    void DrawTextItem(const engine::DrawList& list, const engine::DrawText& t, const engine::PixelMap& map,
                      float pixelsPerUnit);
    bool ApplyClip(const SDL_Rect& base, const engine::Rect* clip, const engine::PixelMap& map);

    SDL_Renderer* renderer_;
    TextCache& text_;
    std::vector<engine::DrawVertex> mapped_;  // reused: a steady frame allocates nothing here
    std::vector<PlacedText> placed_;
    bool recordTexts_ = false;
    Stats stats_;
    SDL_Rect viewPixels_{};
};

}  // namespace platform
