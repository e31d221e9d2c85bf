/*
 * Builds the overlay's draw list from measured figures and the contact world's shapes. Build
 * clears the list, turns each collider outline into thin quads through AddSegment, then adds a
 * dark panel with the text from Lines, and sorts the list last. The vertex and index buffers are
 * members emptied for each shape, so their storage is reused from shape to shape and frame to
 * frame.
 */
#include "platform/sdl/DebugOverlay.h"

#include <cmath>
#include <cstdio>

#include "engine/physics/ContactWorld.h"

namespace platform {
using engine::ColliderShape;
using engine::ContactWorld;
using engine::DrawLayer;
using engine::DrawList;
using engine::DrawVertex;
using engine::ShapeOutline;
using engine::TextAlign;
using engine::Vec2;
namespace {

// Each chord of a circle spans 360 / 20 = 18 degrees.
constexpr int kCircleSegments = 20;
constexpr float kLine = 19;    // canvas units per text line
constexpr float kWidth = 700;  // fits between the battle's score (top left) and its medals and pause

// Appends a line from a to b as a quad of two triangles, `half` to each side. From (0,0) to (10,0)
// with half 0.5 the normal is (0,0.5), so the corners are (0,0.5), (10,0.5), (10,-0.5) and
// (0,-0.5).
void AddSegment(std::vector<DrawVertex>& v, std::vector<int32_t>& idx, Vec2 a, Vec2 b, float half,
                DrawVertex colour) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float len = std::sqrt(dx * dx + dy * dy);
    // A segment of no length has no direction, and the division below would be by zero.
    if (len <= 0) return;
    float nx = -dy / len * half, ny = dx / len * half;
    // Indices count from the start of the shared buffer: the second segment of a shape has base 4
    // and adds 4, 5, 6, 4, 6, 7.
    const int32_t base = static_cast<int32_t>(v.size());
    const Vec2 corners[4] = {
        {a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
    for (const Vec2& c : corners) {
        DrawVertex d = colour;
        d.x = c.x;
        d.y = c.y;
        v.push_back(d);
    }
    for (int32_t i : {0, 1, 2, 0, 2, 3}) idx.push_back(base + i);
}

}  // namespace

std::vector<std::string> DebugOverlay::Lines(const Figures& f, const engine::Strings& strings) {
    const auto fixed = [](double v, int decimals) {
        char b[32];
        std::snprintf(b, sizeof b, "%.*f", decimals, v);
        return std::string(b);
    };
    // The keys in braces must match the placeholders in the strings file. Numbers are formatted
    // here, so the translated text holds captions only.
    return {
        strings.Fill("debug.times", {{"fps", fixed(f.fps, 0)},
                                     {"frame", fixed(f.frameMs, 2)},
                                     {"logic", fixed(f.logicMs, 3)},
                                     {"list", fixed(f.buildMs, 2)},
                                     {"draw", fixed(f.drawMs, 2)},
                                     {"present", fixed(f.presentMs, 2)}}),
        strings.Fill("debug.objects",
                     {{"objects", std::to_string(f.objects)}, {"colliders", std::to_string(f.colliders)}}),
        strings.Fill("debug.output", {{"width", std::to_string(f.outputWidth)},
                                      {"height", std::to_string(f.outputHeight)},
                                      {"renderer", f.renderer},
                                      {"vsync", f.vsync ? " vsync" : ""},
                                      {"calls", std::to_string(f.geometryCalls)},
                                      {"triangles", std::to_string(f.triangles)},
                                      {"labels", std::to_string(f.labels)}}),
    };
}

void DebugOverlay::Build(DrawList& list, const Figures& f, const engine::Strings& strings,
                         const ContactWorld* contacts, float lineWidthWorld, Vec2 canvasSize) {
    list.Clear();
    if (contacts) {
        const float half = lineWidthWorld * 0.5f;
        contacts->ForEachShape([&](const ShapeOutline& s) {
            // AddSegment numbers its vertices from the buffer's size, so both buffers must be
            // emptied together before each shape.
            vertices_.clear();
            indices_.clear();
            DrawVertex colour;
            if (s.enabled)
                colour.r = 40, colour.g = 255, colour.b = 90, colour.a = 230;
            else
                colour.r = colour.g = colour.b = 160, colour.a = 160;
            if (s.shape == ColliderShape::Circle) {
                for (int i = 0; i < kCircleSegments; ++i) {
                    float t0 = 6.2831853f * static_cast<float>(i) / kCircleSegments;
                    // For the last chord i + 1 is 20, a full turn, which closes the circle.
                    float t1 = 6.2831853f * static_cast<float>(i + 1) / kCircleSegments;
                    AddSegment(vertices_, indices_,
                               {s.center.x + s.radius * std::cos(t0), s.center.y + s.radius * std::sin(t0)},
                               {s.center.x + s.radius * std::cos(t1), s.center.y + s.radius * std::sin(t1)},
                               half, colour);
                }
            } else {
                // The modulo joins corner 3 back to corner 0.
                for (int i = 0; i < 4; ++i)
                    AddSegment(vertices_, indices_, s.corners[i], s.corners[(i + 1) % 4], half, colour);
            }
            list.AddTriangles(DrawLayer::World, vertices_, indices_, 1 << 30);
        });
    }
    const std::vector<std::string> lines = Lines(f, strings);
    // Three lines take 19 * 3 + 8 = 65 units, the 8 being a margin of 4 above and 4 below.
    const float height = kLine * static_cast<float>(lines.size()) + 8;
    // Canvas y grows upwards, so the top edge is at canvasSize.y and the panel hangs down from it.
    // On a canvas 1280 wide, left is (1280 - 700) / 2 = 290.
    const float left = (canvasSize.x - kWidth) * 0.5f, top = canvasSize.y;
    list.AddRect(DrawLayer::ScreenCanvas, {left, top - height, kWidth, height}, {0, 0, 0, 0.6f}, 1 << 30);
    // Rectangles start at their lower edge, hence i + 1: the first line covers top - 23 to top -
    // 4.
    for (size_t i = 0; i < lines.size(); ++i)
        list.AddText(DrawLayer::ScreenCanvas, lines[i], 15, {1, 1, 0.6f, 1}, TextAlign::MiddleLeft,
                     {left + 8, top - 4 - kLine * static_cast<float>(i + 1), kWidth - 16, kLine}, 1 << 30);
    list.Sort();
}

}  // namespace platform
