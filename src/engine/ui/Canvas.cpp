/*
 * Converts between output pixels and canvas units and registers the canvas with the UiSystem.
 * ViewFor finds the 16:9 view, ScaleFor fits the reference resolution into it, and both
 * conversions use the two with the same offsets, so each undoes the other.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
struct View {
    float x, y, w, h;  // the 16:9 view inside the output, pixels
};
// Sizes below 1 count as 1, which keeps the scale above zero. A 1600 x 1200 output gives a view of
// 1600 x 900 at (0, 150).
View ViewFor(int screenW, int screenH) {
    const float W = static_cast<float>(std::max(screenW, 1));
    const float H = static_cast<float>(std::max(screenH, 1));
    const float w = std::min(W, H * 16.0f / 9.0f);
    const float h = w * 9.0f / 16.0f;
    return {(W - w) * 0.5f, (H - h) * 0.5f, w, h};
}
}  // namespace

float Canvas::ScaleFor(int screenW, int screenH) const {
    const View v = ViewFor(screenW, screenH);
    // Keeps a zero or negative reference size out of the divisions below.
    const float rx = referenceResolution.x > 0 ? referenceResolution.x : 1;
    const float ry = referenceResolution.y > 0 ? referenceResolution.y : 1;
    return std::min(v.w / rx, v.h / ry);
}

Vec2 Canvas::ScreenToCanvas(Vec2 pixel, int screenW, int screenH) const {
    const View v = ViewFor(screenW, screenH);
    const float s = ScaleFor(screenW, screenH);
    // A 960 x 720 reference in 1920 x 1080 has scale 1.5 and is 1440 wide, so ox is 240 and pixel
    // (1200, 540) becomes (640, 360).
    const float ox = v.x + (v.w - referenceResolution.x * s) * 0.5f;
    const float oy = v.y + (v.h - referenceResolution.y * s) * 0.5f;
    return {(pixel.x - ox) / s, (pixel.y - oy) / s};
}

Vec2 Canvas::CanvasToScreen(Vec2 p, int screenW, int screenH) const {
    const View v = ViewFor(screenW, screenH);
    const float s = ScaleFor(screenW, screenH);
    const float ox = v.x + (v.w - referenceResolution.x * s) * 0.5f;
    const float oy = v.y + (v.h - referenceResolution.y * s) * 0.5f;
    return {ox + p.x * s, oy + p.y * s};
}

Canvas* Canvas::Of(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) return c;
    return nullptr;
}

void Canvas::Awake() {
    // Without a UiSystem in the world the canvas simply stays unregistered.
    if (auto* ui = world().GetService<UiSystem>()) ui->AddCanvas(*this);
}

void Canvas::OnDestroy() {
    if (auto* ui = world().GetService<UiSystem>()) ui->RemoveCanvas(*this);
}

const ClassInfo& Canvas::Describe() {
    static const ClassInfo info = ClassBuilder<Canvas>("Canvas")
                                      .Field<&Canvas::worldSpace>("worldSpace")
                                      .Field<&Canvas::referenceResolution>("referenceResolution")
                                      .Field<&Canvas::sortingOrder>("sortingOrder")
                                      .Build();
    return info;
}

}  // namespace engine
