#pragma once
// Everything the platform draws in one frame, built fresh each frame by the engine and read by the
// renderer. Layers are drawn in the order of DrawLayer; inside a layer, items by sorting order
// (lower first, so higher draws on top), equal orders in the order they were added.
//
// Each layer is one vertex array and one index array (triangles, in drawing order; the vertices
// stay in the order they were added) plus a list of runs: a run is a stretch of the index array,
// or a text item, under one clip rectangle. A layer of shapes alone is one run, which a renderer
// submits in one call.
//
// Building allocates only while the buffers grow to the largest frame seen: Clear() keeps their
// capacity, so a steady frame allocates nothing.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ShapeLibrary.h"
#include "engine/render/VectorShape.h"
#include "engine/render/Viewport.h"

namespace engine {

enum class DrawLayer : uint8_t {
    World,         // sprites; world units
    WorldCanvas,   // interface placed in the world; world units
    ScreenCanvas,  // interface over the view; canvas reference units
    AdOverlay,     // ad banner and full-screen ads, over everything; canvas reference units
};
inline constexpr size_t kDrawLayerCount = 4;

// True for the layers given in world units (the others are in canvas units).
constexpr bool IsWorldLayer(DrawLayer layer) {
    return layer == DrawLayer::World || layer == DrawLayer::WorldCanvas;
}

// Laid out like SDL_Vertex (2 floats, 4 bytes of colour, 2 floats of texture coordinate) so that a
// renderer can hand mapped arrays over without copying. Position in the layer's units until mapped.
struct DrawVertex {
    float x = 0, y = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;
};

// Where a shape goes: scale first, then the turn (degrees counter-clockwise), then the position.
struct DrawTransform {
    Vec2 position;
    float rotationDeg = 0;
    Vec2 scale{1, 1};
};

enum class TextAlign : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A label for the platform to rasterise into `rect` (layer units, lower-left corner and size).
struct DrawText {
    uint32_t offset = 0, length = 0;  // UTF-8 bytes in the list's text storage; see DrawList::TextOf
    float size = 0;                   // font size (line height) in layer units
    Color color;
    TextAlign align = TextAlign::UpperLeft;
    bool wrap = false;  // break lines to the rect's width; otherwise one line per '\n'
    bool bold = false;
    Rect rect;
};

struct DrawRun {
    enum Kind : uint8_t { Triangles, Text };
    Kind kind = Triangles;
    int32_t clip = -1;   // index into Clips(layer); -1: not clipped
    uint32_t first = 0;  // Triangles: first index in Indices(layer); Text: index in Texts(layer)
    uint32_t count = 0;  // Triangles: number of indices (a multiple of 3); Text: 1
};

class DrawList {
  public:
    // `shapes` resolves ShapeIds for AddShape; it is not owned and must outlive the list.
    explicit DrawList(const ShapeLibrary* shapes = nullptr) : shapes_(shapes) {}
    void SetShapes(const ShapeLibrary* shapes) { shapes_ = shapes; }

    // Empties every layer, keeping the buffers' capacity.
    void Clear();

    // A shape at `transform`, its colours multiplied by `tint`. An id with no shape draws nothing.
    void AddShape(DrawLayer layer, ShapeId shape, const DrawTransform& transform, Color tint,
                  int32_t sortingOrder = 0);
    void AddShape(DrawLayer layer, const VectorShape& shape, const DrawTransform& transform, Color tint,
                  int32_t sortingOrder = 0);
    // A solid axis-aligned rectangle (lower-left corner and size), e.g. a panel or a bar's fill.
    void AddRect(DrawLayer layer, Rect rect, Color color, int32_t sortingOrder = 0);
    // A solid quadrilateral, corners in order around it.
    void AddQuad(DrawLayer layer, const Vec2 (&corners)[4], Color color, int32_t sortingOrder = 0);
    // Free triangles: `indices` (three per triangle) index `vertices`, which are in layer units.
    void AddTriangles(DrawLayer layer, std::span<const DrawVertex> vertices, std::span<const int32_t> indices,
                      int32_t sortingOrder = 0);
    void AddText(DrawLayer layer, std::string_view utf8, float size, Color color, TextAlign align, Rect rect,
                 int32_t sortingOrder = 0, bool wrap = false, bool bold = false);

    // Items added to `layer` after PushClip are cut to `rect` (layer units) intersected with the
    // clip already in force, until the matching PopClip. PopClip with none pushed does nothing.
    void PushClip(DrawLayer layer, Rect rect);
    void PopClip(DrawLayer layer);

    // Puts every layer in drawing order and builds its runs. Call once after the last Add and before
    // reading; adding after Sort needs another Sort.
    void Sort();

    // Valid after Sort until the next Add or Clear. Indices are into Vertices, in drawing order.
    std::span<const DrawVertex> Vertices(DrawLayer layer) const;
    std::span<const int32_t> Indices(DrawLayer layer) const;
    std::span<const DrawRun> Runs(DrawLayer layer) const { return L(layer).runs; }
    std::span<const DrawText> Texts(DrawLayer layer) const { return L(layer).texts; }
    std::span<const Rect> Clips(DrawLayer layer) const { return L(layer).clips; }
    std::string_view TextOf(const DrawText& text) const {
        return std::string_view(chars_).substr(text.offset, text.length);
    }
    // Items added to the layer since Clear (shapes, rects, quads, triangle sets, texts).
    size_t ItemCount(DrawLayer layer) const { return L(layer).items.size(); }

    // Writes `in` mapped by `map` (e.g. Viewport::WorldToRender) to `out`, reusing its capacity.
    static void Map(std::span<const DrawVertex> in, const PixelMap& map, std::vector<DrawVertex>& out);

  private:
    struct Item {
        int32_t order;
        uint32_t sequence;
        uint32_t firstVertex, vertexCount;
        uint32_t firstIndex, indexCount;
        int32_t text;  // index into texts, or -1 for triangles
        int32_t clip;
    };
    // A growable array that emptying leaves allocated and uninitialised: every element a frame
    // uses is written by that frame, so nothing is written twice.
    template <class T>
    struct Buffer {
        std::vector<T> storage;
        size_t size = 0;
        T* Grow(size_t n) {
            if (size + n > storage.size()) storage.resize(std::max(size + n, storage.size() * 2));
            T* p = storage.data() + size;
            size += n;
            return p;
        }
        std::span<const T> view() const { return {storage.data(), size}; }
    };
    struct Layer {
        Buffer<DrawVertex> vertices;              // in the order added
        Buffer<int32_t> indices, scratchIndices;  // drawing order; Sort reorders through scratch
        std::vector<Item> items;
        std::vector<DrawText> texts;
        std::vector<Rect> clips;
        std::vector<int32_t> clipStack;
        std::vector<DrawRun> runs;
    };

    Layer& L(DrawLayer layer) { return layers_[static_cast<size_t>(layer)]; }
    const Layer& L(DrawLayer layer) const { return layers_[static_cast<size_t>(layer)]; }
    // Starts a triangles item for `vertexCount` vertices; returns the first vertex to fill in.
    DrawVertex* BeginTriangles(Layer& l, int32_t order, size_t vertexCount);
    static void BuildRuns(Layer& l);

    const ShapeLibrary* shapes_;
    Layer layers_[kDrawLayerCount];
    std::string chars_;
};

}  // namespace engine
