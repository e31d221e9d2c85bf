/*
 * Converts between window pixels, world units and canvas units. Two regions of the window drive
 * the maths: a centred fixed-aspect view for the world, and the window less its insets for the
 * canvas. Both are worked out afresh on each call from the stored sizes and insets, so a setter
 * takes effect at once. Screen points count y upwards; the two maps for the renderer flip it to
 * count downwards.
 */
#include "engine/render/Viewport.h"

#include <algorithm>
#include <cmath>

namespace engine {

Rect PixelMap::Apply(Rect r) const {
    // A map with a negative y scale swaps the corners' vertical order, so the minimum and absolute
    // difference keep the size positive.
    Vec2 a = Apply(Vec2{r.x, r.y});
    Vec2 b = Apply(Vec2{r.x + r.width, r.y + r.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void Viewport::SetScreenSize(int width, int height) {
    // At least one pixel, since the scales computed from these sizes are used as divisors.
    screenW_ = std::max(width, 1);
    screenH_ = std::max(height, 1);
}

void Viewport::SetOrthographicSize(float halfHeight) {
    // Zero, negative and NaN values fail the test and leave the old size in force.
    if (halfHeight > 0) halfHeight_ = halfHeight;
}

void Viewport::SetCanvasReference(float width, float height) {
    if (width > 0 && height > 0) {
        refW_ = width;
        refH_ = height;
    }
}

Rect Viewport::ViewRect() const {
    const float w = static_cast<float>(screenW_), h = static_cast<float>(screenH_);
    if (w > h * kAspect) {
        float vw = h * kAspect;
        return {(w - vw) * 0.5f, 0, vw, h};
    }
    float vh = w / kAspect;
    return {0, (h - vh) * 0.5f, w, vh};
}

Rect Viewport::WorldRect() const {
    const float halfWidth = halfHeight_ * kAspect;
    return {camera_.x - halfWidth, camera_.y - halfHeight_, 2 * halfWidth, 2 * halfHeight_};
}

bool Viewport::IsInsideView(float screenX, float screenY) const {
    Rect v = ViewRect();
    // Half-open: the left and bottom edges are inside, the right and top edges are not.
    return screenX >= v.x && screenX < v.x + v.width && screenY >= v.y && screenY < v.y + v.height;
}

float Viewport::PixelsPerWorldUnit() const {
    return ViewRect().height / (2 * halfHeight_);
}

Rect Viewport::CanvasArea() const {
    const float w = static_cast<float>(screenW_), h = static_cast<float>(screenH_);
    float l = std::max(insets_.left, 0.0f), r = std::max(insets_.right, 0.0f);
    float b = std::max(insets_.bottom, 0.0f), t = std::max(insets_.top, 0.0f);
    // Insets that would leave under one pixel are replaced by equal ones: 70 + 50 on a width of
    // 101 become 50 each, leaving 1.
    if (l + r > w - 1) l = r = std::max(0.0f, (w - 1) * 0.5f);
    if (b + t > h - 1) b = t = std::max(0.0f, (h - 1) * 0.5f);
    return {l, b, w - l - r, h - b - t};
}

float Viewport::PixelsPerCanvasUnit() const {
    const Rect a = CanvasArea();
    // The smaller ratio lets the whole reference fit; the other axis gains units. A 300x400 area
    // with a 100x200 reference gives 2, so CanvasSize is 150x200.
    return std::min(a.width / refW_, a.height / refH_);
}

Vec2 Viewport::CanvasSize() const {
    const Rect a = CanvasArea();
    const float s = PixelsPerCanvasUnit();
    return {a.width / s, a.height / s};
}

Vec3 Viewport::ScreenToWorldPoint(Vec3 screen) const {
    Rect v = ViewRect();
    float ppu = v.height / (2 * halfHeight_);
    return {camera_.x + (screen.x - (v.x + v.width * 0.5f)) / ppu,
            camera_.y + (screen.y - (v.y + v.height * 0.5f)) / ppu, camera_.z + screen.z};
}

Vec3 Viewport::WorldToScreenPoint(Vec3 world) const {
    Rect v = ViewRect();
    float ppu = v.height / (2 * halfHeight_);
    return {v.x + v.width * 0.5f + (world.x - camera_.x) * ppu,
            v.y + v.height * 0.5f + (world.y - camera_.y) * ppu, world.z - camera_.z};
}

Vec2 Viewport::ScreenToCanvasPoint(Vec2 screen) const {
    const Rect a = CanvasArea();
    const float s = PixelsPerCanvasUnit();
    return {(screen.x - a.x) / s, (screen.y - a.y) / s};
}

Vec2 Viewport::CanvasToScreenPoint(Vec2 canvas) const {
    const Rect a = CanvasArea();
    const float s = PixelsPerCanvasUnit();
    return {a.x + canvas.x * s, a.y + canvas.y * s};
}

PixelMap Viewport::WorldToRender() const {
    Rect v = ViewRect();
    float ppu = v.height / (2 * halfHeight_);
    float h = static_cast<float>(screenH_);
    // WorldToScreenPoint expanded into scale and offset, with y subtracted from the window height.
    return {ppu, -ppu, v.x + v.width * 0.5f - camera_.x * ppu, h - (v.y + v.height * 0.5f) + camera_.y * ppu};
}

PixelMap Viewport::CanvasToRender() const {
    const Rect a = CanvasArea();
    const float s = PixelsPerCanvasUnit();
    const float h = static_cast<float>(screenH_);
    return {s, -s, a.x, h - a.y};
}

}  // namespace engine
