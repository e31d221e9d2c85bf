#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ShapeLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Tap.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

Rect ChildRect(const GameObject& o, const Rect& parent, bool worldCanvas) {
    const Transform& t = o.transform();
    const RectTransform* rt = o.GetComponent<RectTransform>();
    if (worldCanvas) {
        Vec3 c = t.position();
        Vec2 s = t.lossyScale();
        Vec2 size =
            rt ? Vec2{rt->sizeDelta.x * s.x, rt->sizeDelta.y * s.y} : Vec2{parent.width, parent.height};
        Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
        return {c.x - pivot.x * size.x, c.y - pivot.y * size.y, size.x, size.y};
    }
    if (!rt) return {parent.x + t.localPosition.x, parent.y + t.localPosition.y, parent.width, parent.height};
    float ax0 = parent.x + rt->anchorMin.x * parent.width, ax1 = parent.x + rt->anchorMax.x * parent.width;
    float ay0 = parent.y + rt->anchorMin.y * parent.height, ay1 = parent.y + rt->anchorMax.y * parent.height;
    float w = ((ax1 - ax0) + rt->sizeDelta.x) * t.localScale.x;
    float h = ((ay1 - ay0) + rt->sizeDelta.y) * t.localScale.y;
    float px = ax0 + (ax1 - ax0) * rt->pivot.x + rt->anchoredPosition.x + t.localPosition.x;
    float py = ay0 + (ay1 - ay0) * rt->pivot.y + rt->anchoredPosition.y + t.localPosition.y;
    return {px - rt->pivot.x * w, py - rt->pivot.y * h, w, h};
}

struct NoLeave {
    void operator()(GameObject&, const Rect&) const {}
};

// Pre-order walk of the active UI tree with each object's rect; `leave` runs after an object's
// children (masks pop their clip there).
template <class Fn, class Leave = NoLeave>
void Walk(GameObject& o, const Rect& parent, bool worldCanvas, bool isRoot, Fn&& fn, Leave&& leave = {}) {
    if (!o.activeSelf() || o.removed()) return;
    Rect r = isRoot && !worldCanvas ? parent : ChildRect(o, parent, worldCanvas);
    if (auto* rt = o.GetComponent<RectTransform>()) rt->rect = r;
    if (!fn(o, r)) return;
    for (Transform* c : o.transform().children()) Walk(c->gameObject(), r, worldCanvas, false, fn, leave);
    leave(o, r);
}

bool Inside(Vec2 p, const Rect& r) { return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height; }

Color Mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Rect CanvasRootRect(const Canvas& c) {
    if (c.worldSpace) {
        Vec3 p = c.transform().position();
        return {p.x, p.y, 0, 0};
    }
    return {0, 0, c.referenceResolution.x, c.referenceResolution.y};
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(world) {
    world.AddSystem(this);
    world.SetService<UiSystem>(this);
}

UiSystem::~UiSystem() {
    world_.RemoveSystem(this);
    world_.SetService<UiSystem>(nullptr);
}

void UiSystem::CollectCanvases() {
    canvases_.clear();
    for (Canvas* cv : registered_) {
        if (!cv->isActiveAndEnabled()) continue;
        // A canvas inside another canvas is laid out as part of the outer one.
        const Transform* p = cv->transform().parent();
        if (p && Canvas::Of(p->gameObject())) continue;
        canvases_.push_back({cv, cv->order()});
    }
    // Creation order breaks ties, so a plain sort is deterministic (and, unlike stable_sort, needs no buffer).
    std::sort(canvases_.begin(), canvases_.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
        return a.canvas->sortingOrder != b.canvas->sortingOrder
                   ? a.canvas->sortingOrder < b.canvas->sortingOrder
                   : a.order < b.order;
    });
}

void UiSystem::Layout() {
    CollectCanvases();
    for (const auto& e : canvases_)
        Walk(e.canvas->gameObject(), CanvasRootRect(*e.canvas), e.canvas->worldSpace, true,
             [](GameObject&, const Rect&) { return true; });
}

Viewport UiSystem::CurrentView() const {
    Viewport v;
    v.SetScreenSize(world_.screenWidth(), world_.screenHeight());
    if (Camera* cam = Camera::main()) {
        v.SetCameraPosition(cam->transform().position());
        v.SetOrthographicSize(cam->orthographicSize);
    } else {
        v.SetCameraPosition({0, 0, -10});
    }
    return v;
}

GameObject* UiSystem::HitTest(Vec2 pixel) const {
    // Topmost first: canvases by descending order, and inside one the last drawn first.
    for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
        Canvas* cv = it->canvas;
        if (cv->worldSpace) continue;
        Vec2 p = cv->ScreenToCanvas(pixel, world_.screenWidth(), world_.screenHeight());
        GameObject* hit = nullptr;
        Walk(cv->gameObject(), CanvasRootRect(*cv), false, true, [&](GameObject& o, const Rect& r) {
            bool inside = Inside(p, r);
            if (!inside && o.GetComponent<RectMask2D>()) return false;  // nothing under a mask outside it
            if (!inside) return true;
            auto* b = o.GetComponent<Button>();
            auto* t = o.GetComponent<Toggle>();
            if ((b && b->isActiveAndEnabled()) || (t && t->isActiveAndEnabled())) hit = &o;  // later = on top
            return true;
        });
        if (hit) return hit;
    }
    return nullptr;
}

void UiSystem::Input(World& world) {
    const PointerState& ptr = world.input().pointer;
    Layout();
    if (!ptr.pressed && !ptr.released) return;
    if (filter_) {
        Vec2 canvasPoint{ptr.x, ptr.y};
        if (!canvases_.empty())
            canvasPoint = canvases_.front().canvas->ScreenToCanvas({ptr.x, ptr.y}, world.screenWidth(),
                                                                   world.screenHeight());
        if (filter_(ptr, canvasPoint)) return;
    }
    if (ptr.pressed) {
        pressed_ = HitTest({ptr.x, ptr.y});
        pressAt_ = {ptr.x, ptr.y};
    }
    if (ptr.released) {
        GameObject* target = pressed_.get();
        pressed_ = nullptr;
        if (!target || HitTest({ptr.x, ptr.y}) != target || !target->activeInHierarchy()) return;
        // A press that travelled was a drag (scrolling a list), not a tap.
        float travel = (Vec2{ptr.x, ptr.y} - pressAt_).Length();
        float pixelsPerUnit = canvases_.empty() ? 1.0f
                                                : canvases_.front().canvas->ScaleFor(world.screenWidth(), world.screenHeight());
        if (travel > kDragThreshold * pixelsPerUnit) return;
        Tap(target);
    }
}

void UiSystem::BuildDrawList(DrawList& list) {
    auto* shapes = world_.GetService<ShapeLibrary>();
    list.SetShapes(shapes);
    list.Clear();
    // World sprites.
    world_.ForEachComponent([&](Component& c) {
        auto* s = dynamic_cast<SpriteRenderer*>(&c);
        if (!s || !s->visible || !s->shape || !s->isActiveAndEnabled()) return;
        const Transform& t = s->transform();
        Vec3 p = t.position();
        list.AddShape(DrawLayer::World, ShapeId(s->shape.id), {{p.x, p.y}, t.rotationZ(), t.lossyScale()},
                      s->color, s->sortingOrder);
    });
    // Canvases.
    Layout();
    for (const auto& e : canvases_) {
        Canvas* cv = e.canvas;
        DrawLayer layer = cv->worldSpace ? DrawLayer::WorldCanvas : DrawLayer::ScreenCanvas;
        int32_t order = cv->sortingOrder;
        auto leave = [&](GameObject& o, const Rect&) {
            if (o.GetComponent<RectMask2D>()) list.PopClip(layer);
        };
        Walk(cv->gameObject(), CanvasRootRect(*cv), cv->worldSpace, true, [&](GameObject& o, const Rect& r) {
            Color tint{1, 1, 1, 1};
            if (auto* b = o.GetComponent<Button>(); b && !b->interactable) tint = b->disabledColor;
            if (auto* img = o.GetComponent<Image>()) {
                Color col = Mul(img->color, tint);
                const VectorShape* shape =
                    img->shape && shapes ? shapes->Get(ShapeId(img->shape.id)) : nullptr;
                if (shape) {
                    Rect b = shape->bounds();
                    float sx = b.width > 0 ? r.width / b.width : 1,
                          sy = b.height > 0 ? r.height / b.height : 1;
                    if (img->preserveAspect) sx = sy = std::min(sx, sy);
                    Vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
                    Vec2 shapeCentre{b.x + b.width * 0.5f, b.y + b.height * 0.5f};
                    list.AddShape(
                        layer, *shape,
                        {{centre.x - shapeCentre.x * sx, centre.y - shapeCentre.y * sy}, 0, {sx, sy}}, col,
                        order);
                } else {
                    list.AddRect(layer, r, col, order);
                }
            }
            if (auto* sl = o.GetComponent<Slider>()) {
                list.AddRect(layer, r, sl->backColor, order);
                if (!sl->fill)
                    list.AddRect(layer, {r.x, r.y, r.width * sl->fraction(), r.height}, sl->fillColor, order);
            }
            if (auto* tx = o.GetComponent<Text>(); tx && !tx->text.empty())
                list.AddText(layer, tx->text, tx->fontSize, Mul(tx->color, tint), tx->alignment, r, order);
            if (o.GetComponent<RectMask2D>()) list.PushClip(layer, r);  // for the children
            return true;
        }, leave);
    }
    list.Sort();
}

}  // namespace engine
