/*
 * Conversions between screen pixels and canvas units all go through one Viewport set up from the
 * world's screen and the canvas's reference resolution, so layout and pointer code that use them
 * agree. The canvas also registers itself with the world's UiSystem for its lifetime, and Of finds
 * the canvas that an object sits under.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Viewport.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
// Built anew on each call, so a changed window size or inset counts at once and no cached value
// can go stale.
Viewport ViewOf(const Canvas& c) {
    Viewport v;
    v.SetScreenSize(c.world().screenWidth(), c.world().screenHeight());
    v.SetCanvasReference(c.referenceResolution.x, c.referenceResolution.y);
    v.SetCanvasInsets(c.world().screenInsets());
    return v;
}
}  // namespace

Vec2 Canvas::ScreenToCanvas(Vec2 pixel) const {
    return ViewOf(*this).ScreenToCanvasPoint(pixel);
}
Vec2 Canvas::CanvasToScreen(Vec2 p) const {
    return ViewOf(*this).CanvasToScreenPoint(p);
}
float Canvas::PixelsPerUnit() const {
    return ViewOf(*this).PixelsPerCanvasUnit();
}
Vec2 Canvas::Size() const {
    return ViewOf(*this).CanvasSize();
}

Canvas* Canvas::Of(const GameObject& object) {
    // The search starts at the object itself, so a nested canvas wins over an outer one.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) return c;
    return nullptr;
}

void Canvas::Awake() {
    // A world without a UiSystem is allowed; the canvas is then simply not registered.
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
                                      .Field<&Canvas::keyFocus>("keyFocus")
                                      .Build();
    return info;
}

}  // namespace engine
