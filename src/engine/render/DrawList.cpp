/*
 * Gathers triangles and text per layer and turns them into a short list of draw runs. Each add
 * call appends an item holding its sorting order, its sequence number and the clip on top of the
 * stack at that moment, while vertices, indices and text records go to the layer's own arrays.
 * Sort then puts the items in order, moves their indices to match and merges neighbours into runs,
 * so it has to follow the last add and precede reading the runs. Clear starts the next round.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

void SetColor(DrawVertex& v, Color c) {
    v.r = ColorByte(c.r);
    v.g = ColorByte(c.g);
    v.b = ColorByte(c.b);
    v.a = ColorByte(c.a);
}

// a·b/255 for bytes, rounded.
uint8_t MulByte(uint32_t a, uint32_t b) {
    // Adding 127 before dividing rounds to nearest: 200 and 128 give 25727 / 255 = 100. A factor
    // of 255 returns the other byte unchanged.
    return static_cast<uint8_t>((a * b + 127) / 255);
}

// Rectangles that don't meet give zero width or height, never a negative one: spans 0..10 and
// 20..30 yield x0 = 20, x1 = 10 and width 0.
Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

// Only the size counters of the vertex and index buffers go back to zero; their storage is left
// for refilling. The clip stack is emptied too, so a push without its pop does not reach into the
// next round.
void DrawList::Clear() {
    for (Layer& l : layers_) {
        l.vertices.size = 0;
        l.indices.size = 0;
        l.items.clear();
        l.texts.clear();
        l.clips.clear();
        l.clipStack.clear();
        l.runs.clear();
    }
    // Text offsets of all layers point into this one string, so it can only be emptied together
    // with every layer's texts.
    chars_.clear();
}

// Opens a triangle item and returns room for its vertices. The caller must fill all vertexCount of
// them and then set indexCount on items.back(), before another item is added to the layer.
// firstVertex and firstIndex are read before anything grows, so they mark where this item's data
// starts.
DrawVertex* DrawList::BeginTriangles(Layer& l, int32_t order, size_t vertexCount) {
    Item item{};
    item.order = order;
    item.sequence = static_cast<uint32_t>(l.items.size());
    item.firstVertex = static_cast<uint32_t>(l.vertices.size);
    item.vertexCount = static_cast<uint32_t>(vertexCount);
    item.firstIndex = static_cast<uint32_t>(l.indices.size);
    item.text = -1;
    item.clip = l.clipStack.empty() ? -1 : l.clipStack.back();
    l.items.push_back(item);
    return l.vertices.Grow(vertexCount);
}

void DrawList::AddShape(DrawLayer layer, ShapeId shape, const DrawTransform& transform, Color tint,
                        int32_t sortingOrder) {
    // With no shape library set, or an id it does not know, nothing is drawn and no item is added.
    const VectorShape* s = shapes_ ? shapes_->Get(shape) : nullptr;
    if (s) AddShape(layer, *s, transform, tint, sortingOrder);
}

void DrawList::AddShape(DrawLayer layer, const VectorShape& shape, const DrawTransform& transform, Color tint,
                        int32_t sortingOrder) {
    if (shape.empty()) return;
    Layer& l = L(layer);
    const auto& src = shape.vertices();
    DrawVertex* out = BeginTriangles(l, sortingOrder, src.size());
    const float rad = transform.rotationDeg * kDegToRad;
    const float c = std::cos(rad), s = std::sin(rad);
    // Scale and turn folded into one 2×2 matrix.
    const float m00 = c * transform.scale.x, m01 = -s * transform.scale.y;
    const float m10 = s * transform.scale.x, m11 = c * transform.scale.y;
    const Vec2 t = transform.position;
    // Tints are applied in bytes: the shape's colours are kept quantised, and white (the usual
    // tint) copies them as they are.
    const uint32_t tr = ColorByte(tint.r), tg = ColorByte(tint.g), tb = ColorByte(tint.b),
                   ta = ColorByte(tint.a);
    const bool white = (tr & tg & tb & ta) == 255;
    for (const ShapeVertex& v : src) {
        // Scale comes first, then the turn, then the position: point (1, 0) with scale (2, 1)
        // turned by 90 degrees lands at (0, 2) plus t.
        out->x = m00 * v.position.x + m01 * v.position.y + t.x;
        out->y = m10 * v.position.x + m11 * v.position.y + t.y;
        if (white) {
            out->r = v.rgba[0];
            out->g = v.rgba[1];
            out->b = v.rgba[2];
            out->a = v.rgba[3];
        } else {
            out->r = MulByte(v.rgba[0], tr);
            out->g = MulByte(v.rgba[1], tg);
            out->b = MulByte(v.rgba[2], tb);
            out->a = MulByte(v.rgba[3], ta);
        }
        ++out;
    }
    // Shape indices count from the shape's own first vertex, so they are shifted to its place in
    // the layer: with firstVertex 40, indices 0, 1, 2 become 40, 41, 42.
    const int32_t base = static_cast<int32_t>(l.items.back().firstVertex);
    const auto& from = shape.indices();
    int32_t* to = l.indices.Grow(from.size());
    for (size_t i = 0; i < from.size(); ++i) to[i] = from[i] + base;
    l.items.back().indexCount = static_cast<uint32_t>(from.size());
}

void DrawList::AddRect(DrawLayer layer, Rect rect, Color color, int32_t sortingOrder) {
    const Vec2 corners[4] = {{rect.x, rect.y},
                             {rect.x + rect.width, rect.y},
                             {rect.x + rect.width, rect.y + rect.height},
                             {rect.x, rect.y + rect.height}};
    AddQuad(layer, corners, color, sortingOrder);
}

void DrawList::AddQuad(DrawLayer layer, const Vec2 (&corners)[4], Color color, int32_t sortingOrder) {
    Layer& l = L(layer);
    DrawVertex* out = BeginTriangles(l, sortingOrder, 4);
    for (const Vec2& p : corners) {
        out->x = p.x;
        out->y = p.y;
        SetColor(*out, color);
        ++out;
    }
    const int32_t b = static_cast<int32_t>(l.items.back().firstVertex);
    // Two triangles share the diagonal from corner 0 to corner 2, so the corners must follow the
    // outline round. With b = 8 they are 8, 9, 10 and 8, 10, 11.
    const int32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
    std::copy_n(quad, 6, l.indices.Grow(6));
    l.items.back().indexCount = 6;
}

void DrawList::AddTriangles(DrawLayer layer, std::span<const DrawVertex> vertices,
                            std::span<const int32_t> indices, int32_t sortingOrder) {
    Layer& l = L(layer);
    DrawVertex* out = BeginTriangles(l, sortingOrder, vertices.size());
    std::copy(vertices.begin(), vertices.end(), out);
    const int32_t base = static_cast<int32_t>(l.items.back().firstVertex);
    // One or two leftover indices are dropped (8 become 6). BuildRuns joins items end to end, and
    // a stray index would shift the triples of all that follow in the run.
    const size_t whole = indices.size() - indices.size() % 3;
    int32_t* to = l.indices.Grow(whole);
    for (size_t i = 0; i < whole; ++i) to[i] = base + indices[i];
    l.items.back().indexCount = static_cast<uint32_t>(whole);
}

void DrawList::AddText(DrawLayer layer, std::string_view utf8, float size, Color color, TextAlign align,
                       Rect rect, int32_t sortingOrder, bool wrap, bool bold) {
    Layer& l = L(layer);
    DrawText text;
    text.offset = static_cast<uint32_t>(chars_.size());
    text.length = static_cast<uint32_t>(utf8.size());
    text.size = size;
    text.color = color;
    text.align = align;
    text.wrap = wrap;
    text.bold = bold;
    text.rect = rect;
    // The characters are copied, so the caller's string need not outlive the call. The text keeps
    // an offset rather than a pointer because appending may move the buffer.
    chars_.append(utf8);
    Item item{};
    item.order = sortingOrder;
    // Text takes its number from the same item list as triangles, so text and shapes of equal
    // order keep the order they were added in.
    item.sequence = static_cast<uint32_t>(l.items.size());
    item.firstVertex = static_cast<uint32_t>(l.vertices.size);
    item.firstIndex = static_cast<uint32_t>(l.indices.size);
    item.text = static_cast<int32_t>(l.texts.size());
    item.clip = l.clipStack.empty() ? -1 : l.clipStack.back();
    l.texts.push_back(text);
    l.items.push_back(item);
}

void DrawList::PushClip(DrawLayer layer, Rect rect) {
    Layer& l = L(layer);
    // A nested clip can only narrow the one around it.
    if (!l.clipStack.empty()) rect = Intersect(rect, l.clips[static_cast<size_t>(l.clipStack.back())]);
    // The stack holds positions in clips, and popping leaves the rectangle there, since items
    // already added still refer to it by index.
    l.clipStack.push_back(static_cast<int32_t>(l.clips.size()));
    l.clips.push_back(rect);
}

void DrawList::PopClip(DrawLayer layer) {
    Layer& l = L(layer);
    if (!l.clipStack.empty()) l.clipStack.pop_back();
}

void DrawList::Sort() {
    for (Layer& l : layers_) {
        // Comparing order alone is enough: items are appended with rising sequence numbers, so
        // equal orders already stand as added.
        bool inOrder = std::is_sorted(l.items.begin(), l.items.end(),
                                      [](const Item& a, const Item& b) { return a.order < b.order; });
        if (!inOrder) {
            // Sequence numbers are unique, so an unstable sort still keeps equal orders as added.
            std::sort(l.items.begin(), l.items.end(), [](const Item& a, const Item& b) {
                return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
            });
            // Only the indices move: they may point anywhere in the vertex array, so a renderer
            // still draws the whole layer with one call, in the new order.
            l.scratchIndices.size = 0;
            int32_t* to = l.scratchIndices.Grow(l.indices.size);
            const int32_t* from = l.indices.storage.data();
            uint32_t at = 0;
            // Indices are packed in the new item order. If an item of order 5 with 6 indices was
            // added before one of order 0 with 3, the second now starts at 0 and the first at 3.
            for (Item& item : l.items) {
                std::copy_n(from + item.firstIndex, item.indexCount, to + at);
                item.firstIndex = at;
                at += item.indexCount;
            }
            std::swap(l.indices, l.scratchIndices);  // the old order becomes the next Sort's scratch
        }
        BuildRuns(l);
    }
}

// Joins neighbouring triangle items into one run when they share a clip and their indices touch:
// three items of 6 indices at 0, 6 and 12 become one run of 18. A text item ends the run, so
// triangles after it are drawn on top of it.
void DrawList::BuildRuns(Layer& l) {
    l.runs.clear();
    for (const Item& item : l.items) {
        if (item.text >= 0) {
            // For text, the run's first is a position in the layer's texts, not in its indices.
            l.runs.push_back({DrawRun::Text, item.clip, static_cast<uint32_t>(item.text), 1});
            continue;
        }
        if (item.indexCount == 0) continue;
        if (!l.runs.empty()) {
            DrawRun& last = l.runs.back();
            if (last.kind == DrawRun::Triangles && last.clip == item.clip &&
                last.first + last.count == item.firstIndex) {
                last.count += item.indexCount;
                continue;
            }
        }
        l.runs.push_back({DrawRun::Triangles, item.clip, item.firstIndex, item.indexCount});
    }
}

std::span<const DrawVertex> DrawList::Vertices(DrawLayer layer) const {
    return L(layer).vertices.view();
}

std::span<const int32_t> DrawList::Indices(DrawLayer layer) const {
    return L(layer).indices.view();
}

// Order and count of the vertices stay the same, so the layer's indices fit the mapped copy too.
// Only positions change: x = 3 with scale 2 and offset 10 gives 16.
void DrawList::Map(std::span<const DrawVertex> in, const PixelMap& map, std::vector<DrawVertex>& out) {
    out.resize(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        out[i] = in[i];
        out[i].x = in[i].x * map.scaleX + map.offsetX;
        out[i].y = in[i].y * map.scaleY + map.offsetY;
    }
}

}  // namespace engine
