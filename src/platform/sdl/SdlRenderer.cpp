/*
 * Puts a DrawList on an SDL renderer, layer by layer. BeginFrame must come first: it resets the
 * statistics, paints the background and sets viewPixels_, which later keeps world layers inside
 * the view. DrawLayer converts a layer's coordinates to render pixels and walks its runs in order,
 * sending triangles straight to SDL and texts through DrawTextItem. That one breaks and aligns the
 * lines and takes their textures from the TextCache.
 */
#include "platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace platform {
using engine::Color;
using engine::DrawLayer;
using engine::DrawList;
using engine::DrawRun;
using engine::DrawText;
using engine::DrawVertex;
using engine::IsWorldLayer;
using engine::kDrawLayerCount;
using engine::PixelMap;
using engine::Rect;
using engine::TextAlign;
using engine::Viewport;
namespace {

// The draw list's vertices are laid out as SDL_Vertex so that mapped arrays go to SDL as they are.
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(DrawVertex, x) == offsetof(SDL_Vertex, position));
// Only the first member of each group is compared; the others must follow in SDL's order, since
// DrawLayer reinterprets the whole array.
static_assert(offsetof(DrawVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawVertex, u) == offsetof(SDL_Vertex, tex_coord));

// Clamped before scaling, so 1.2 gives 255 instead of wrapping round; 0.5 gives 128.
Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// A rect in render pixels (top-left origin) to whole pixels: a pixel belongs to it when its centre
// does, so two rects that share an edge share no pixel.
SDL_Rect ToPixels(const Rect& r) {
    // Both edges are rounded, not the width: x 10.4 with width 5.2 covers 10 up to 16, and a
    // neighbour beginning at 15.6 begins at 16 as well.
    const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    const int x1 = static_cast<int>(std::lround(r.x + r.width)),
              y1 = static_cast<int>(std::lround(r.y + r.height));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// These four tests know no centre: an alignment that fails both tests of an axis is centred on it
// by DrawTextItem.
bool IsLeft(TextAlign a) {
    return a == TextAlign::UpperLeft || a == TextAlign::MiddleLeft || a == TextAlign::LowerLeft;
}
bool IsRight(TextAlign a) {
    return a == TextAlign::UpperRight || a == TextAlign::MiddleRight || a == TextAlign::LowerRight;
}
bool IsUpper(TextAlign a) {
    return a == TextAlign::UpperLeft || a == TextAlign::UpperCenter || a == TextAlign::UpperRight;
}
bool IsLower(TextAlign a) {
    return a == TextAlign::LowerLeft || a == TextAlign::LowerCenter || a == TextAlign::LowerRight;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, TextCache& text) : renderer_(renderer), text_(text) {}

void SdlRenderer::BeginFrame(const Viewport& view, Color sky) {
    stats_ = {};
    placed_.clear();
    // A clip still set would also cut the sky's fill below.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // The view in render pixels (ViewRect is bottom-left based).
    const Rect v = view.ViewRect();
    const float h = static_cast<float>(view.screenHeight());
    // Flips y: in a window 720 high, a view with its bottom at 100 and a height of 500 gets its
    // top at 720 - 600 = 120.
    viewPixels_ = ToPixels({v.x, h - (v.y + v.height), v.width, v.height});
    SDL_SetRenderDrawColor(renderer_, Byte(sky.r), Byte(sky.g), Byte(sky.b), 255);
    SDL_RenderFillRect(renderer_, &viewPixels_);
}

void SdlRenderer::Draw(const DrawList& list, const Viewport& view) {
    for (size_t i = 0; i < kDrawLayerCount; ++i) DrawLayer(list, static_cast<engine::DrawLayer>(i), view);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// Limits drawing to base, cut further by the clip if there is one. On false no pixel could show
// and SDL still has the former clip, so the caller must not draw.
bool SdlRenderer::ApplyClip(const SDL_Rect& base, const Rect* clip, const PixelMap& map) {
    SDL_Rect r = base;
    if (clip) {
        SDL_Rect c = ToPixels(map.Apply(*clip));
        if (!SDL_IntersectRect(&base, &c, &r)) return false;
    }
    if (r.w <= 0 || r.h <= 0) return false;
    SDL_RenderSetClipRect(renderer_, &r);
    return true;
}

void SdlRenderer::DrawLayer(const DrawList& list, engine::DrawLayer layer, const Viewport& view) {
    const auto runs = list.Runs(layer);
    if (runs.empty()) return;
    const bool world = IsWorldLayer(layer);
    const PixelMap map = world ? view.WorldToRender() : view.CanvasToRender();
    const float ppu = world ? view.PixelsPerWorldUnit() : view.PixelsPerCanvasUnit();
    // The world stays inside its view; interface layers may use the whole window.
    const SDL_Rect base = world ? viewPixels_ : SDL_Rect{0, 0, view.screenWidth(), view.screenHeight()};
    // The layer's vertices are mapped once and each triangle run passes the entire array, because
    // the indices refer to the layer as a whole. The data pointer is taken after this call, as
    // filling mapped_ may move its storage.
    DrawList::Map(list.Vertices(layer), map, mapped_);
    const auto indices = list.Indices(layer);
    const auto clips = list.Clips(layer);
    const auto texts = list.Texts(layer);
    const auto* vertices = reinterpret_cast<const SDL_Vertex*>(mapped_.data());

    // A negative index means no clip, so the start value has to differ from the one such runs
    // carry. Starting at -1, a first run with clip -1 would be drawn under the clip the previous
    // layer left.
    int32_t currentClip = -2;  // nothing applied yet
    bool clipVisible = true;
    for (const DrawRun& run : runs) {
        if (run.clip != currentClip) {
            currentClip = run.clip;
            const Rect* c =
                run.clip >= 0 && static_cast<size_t>(run.clip) < clips.size() ? &clips[run.clip] : nullptr;
            clipVisible = ApplyClip(base, c, map);
        }
        if (!clipVisible) continue;
        if (run.kind == DrawRun::Triangles) {
            // A run reaching past the index list is skipped whole, since SDL would read beyond its
            // end.
            if (run.count == 0 || run.first + run.count > indices.size()) continue;
            SDL_RenderGeometry(renderer_, nullptr, vertices, static_cast<int>(mapped_.size()),
                               indices.data() + run.first, static_cast<int>(run.count));
            ++stats_.geometryCalls;
            stats_.triangles += run.count / 3;
        } else if (run.first < texts.size()) {
            DrawTextItem(list, texts[run.first], map, ppu);
        }
    }
}

// Splits at newlines, then wraps each paragraph by itself; a width of 0 or less turns wrapping
// off. Empty paragraphs are kept, so two newlines in a row leave a blank line and a trailing
// newline adds an empty last one.
std::vector<std::string> SdlRenderer::BreakLines(std::string_view text, int wrapWidth, TextCache& fonts,
                                                 int pixelSize, bool bold) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string_view para =
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (wrapWidth <= 0 || fonts.Measure(para, pixelSize, bold).width <= wrapWidth) {
            lines.emplace_back(para);
        } else {
            // Greedy: as many words as fit; spaces between words stay with the line they end.
            std::string line;
            size_t i = 0;
            // With glyphs 10 wide and a limit of 50, "aa bb cc" grows to "aa bb", which still fits
            // at 50. Adding "cc" would make 80, so "aa bb" is stored and "cc" begins the next
            // line.
            while (i < para.size()) {
                size_t sp = para.find(' ', i);
                size_t end = sp == std::string_view::npos ? para.size() : sp + 1;
                std::string_view word = para.substr(i, end - i);
                std::string candidate = line + std::string(word);
                std::string_view trimmed(candidate);
                while (!trimmed.empty() && trimmed.back() == ' ') trimmed.remove_suffix(1);
                // The empty-line test lets a word wider than the limit stand alone, unbroken,
                // instead of storing an empty line before it.
                if (!line.empty() && fonts.Measure(trimmed, pixelSize, bold).width > wrapWidth) {
                    while (!line.empty() && line.back() == ' ') line.pop_back();
                    lines.push_back(std::move(line));
                    line = std::string(word);
                } else {
                    line = std::move(candidate);
                }
                i = end;
            }
            while (!line.empty() && line.back() == ' ') line.pop_back();
            lines.push_back(std::move(line));
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

void SdlRenderer::DrawTextItem(const DrawList& list, const DrawText& t, const PixelMap& map, float ppu) {
    const std::string_view text = list.TextOf(t);
    if (text.empty() || t.size <= 0) return;
    // Size 24 at 1.5 pixels per unit gives 36; the lower limit keeps a tiny scale from asking for
    // a font of size 0.
    const int px = std::clamp(static_cast<int>(std::lround(t.size * ppu)), 1, FontSet::kMaxPixelSize);
    const Rect area = map.Apply(t.rect);  // render pixels, top-left based
    const SDL_Color colour{Byte(t.color.r), Byte(t.color.g), Byte(t.color.b), Byte(t.color.a)};
    if (colour.a == 0) return;

    // One line, the usual case, without building a list.
    std::vector<std::string> broken;
    const bool single = !t.wrap && text.find('\n') == std::string_view::npos;
    if (!single) broken = BreakLines(text, t.wrap ? static_cast<int>(area.width) : 0, text_, px, t.bold);
    const size_t lineCount = single ? 1 : broken.size();

    const int lineHeight = text_.Measure({}, px, t.bold).height;
    const float blockHeight = static_cast<float>(lineHeight) * static_cast<float>(lineCount);
    // Two lines of 20 in an area at y 100 and 80 high start at 120 when centred, at 100 when upper
    // and at 140 when lower.
    float top = area.y + (area.height - blockHeight) * 0.5f;
    if (IsUpper(t.align))
        top = area.y;
    else if (IsLower(t.align))
        top = area.y + area.height - blockHeight;

    for (size_t i = 0; i < lineCount; ++i) {
        const std::string_view line = single ? text : std::string_view(broken[i]);
        const float y = top + static_cast<float>(lineHeight) * static_cast<float>(i);
        // Its height is already counted in y and the block, so an empty line leaves its gap
        // without needing a label.
        if (line.empty()) continue;
        // Labels are cached white and tinted as they are copied, so that a label whose colour
        // changes every frame (a fading score) is rendered once, not once per shade.
        const TextCache::Label* label = text_.Get(line, px, SDL_Color{255, 255, 255, 255}, t.bold);
        if (!label || !label->texture) continue;
        float x = area.x + (area.width - static_cast<float>(label->width)) * 0.5f;
        if (IsLeft(t.align))
            x = area.x;
        else if (IsRight(t.align))
            x = area.x + area.width - static_cast<float>(label->width);
        const SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), label->width,
                           label->height};
        // The tint stays on the cached texture, so colour and alpha are set before each copy;
        // otherwise a label shared by two texts would show the other's.
        SDL_SetTextureColorMod(label->texture, colour.r, colour.g, colour.b);
        SDL_SetTextureAlphaMod(label->texture, colour.a);
        SDL_RenderCopy(renderer_, label->texture, nullptr, &dst);
        ++stats_.labels;
        if (recordTexts_) {
            // The entry below copies the text, because `line` may view `broken`, which ends with
            // this call, while placed_ is kept until the next BeginFrame.
            FontSet::Extent e = text_.Measure(line, px, t.bold);
            placed_.push_back({std::string(line), px, dst, ToPixels(area), e.width, e.height});
        }
    }
}

}  // namespace platform
