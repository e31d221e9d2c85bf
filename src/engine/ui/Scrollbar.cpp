/*
 * One value from 0 to 1 drives the content's position, and wheel, drag and Reveal all change it
 * through SetValue, which clamps it and moves the content. travel() gives the distance that the
 * full range covers and turns canvas units into a share of the value. For a vertical bar 1 is the
 * top; for a horizontal one 0 is the left.
 */
#include "engine/ui/Scrollbar.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
}  // namespace

void Scrollbar::Awake() {
    // value_ can be filled directly from data, so it is passed through SetValue to be clamped and
    // applied.
    SetValue(value_);
}

void Scrollbar::SetValue(float v) {
    value_ = Clamp01(v);
    MoveContent();
}

float Scrollbar::travel() const {
    // A positive contentTravel overrides the measured distance. Otherwise content 1000 high in a
    // viewport 600 high gives 400, and content that fits gives 0.
    if (contentTravel > 0) return contentTravel;
    const GameObject* c = content.get();
    const GameObject* v = viewport.get();
    const auto* crt = c ? c->GetComponent<RectTransform>() : nullptr;
    const auto* vrt = v ? v->GetComponent<RectTransform>() : nullptr;
    if (!crt || !vrt) return 0;
    const float over = vertical ? crt->rect.height - vrt->rect.height : crt->rect.width - vrt->rect.width;
    return over > 0 ? over : 0;
}

void Scrollbar::MoveContent() {
    GameObject* c = content.get();
    auto* rt = c ? c->GetComponent<RectTransform>() : nullptr;
    if (!rt) return;
    // The starting position is taken once, before the first move. Taking it again later would add
    // the offset already applied on top of itself.
    if (!baseKnown_) {
        base_ = rt->anchoredPosition;
        baseKnown_ = true;
    }
    // With travel 400 and value 0.75, vertical content sits 100 above its base; +y is up, so this
    // brings lower items into view.
    if (vertical)
        rt->anchoredPosition = {base_.x, base_.y + (1 - value_) * travel()};
    else
        rt->anchoredPosition = {base_.x - value_ * travel(), base_.y};
}

// Scrolls just far enough to bring `item` inside the viewport; both rects must be in the same
// canvas units. An item 50 below the view with travel 400 changes the value by -0.125, which lifts
// the content by 50.
void Scrollbar::Reveal(const Rect& item) {
    const GameObject* v = viewport.get();
    const auto* vrt = v ? v->GetComponent<RectTransform>() : nullptr;
    const float t = travel();
    if (!vrt || t <= 0) return;
    const Rect& view = vrt->rect;
    float by = 0;  // content units to move the value by, in the value's direction
    if (vertical) {
        if (item.y < view.y)
            by = -(view.y - item.y);
        else if (item.y + item.height > view.y + view.height)
            by = item.y + item.height - (view.y + view.height);
    } else {
        if (item.x + item.width > view.x + view.width)
            by = item.x + item.width - (view.x + view.width);
        else if (item.x < view.x)
            by = -(view.x - item.x);
    }
    if (by != 0) SetValue(value_ + by / t);
}

bool Scrollbar::PointerOn(const ObjectRef& area, Vec2 p) const {
    GameObject* o = area.get();
    if (!o || !o->activeInHierarchy()) return false;
    auto* rt = o->GetComponent<RectTransform>();
    return rt && rt->Contains(p);
}

void Scrollbar::Update() {
    MoveContent();  // the travel follows the layout
    const PointerState& ptr = world().input().pointer;
    if (ptr.wheel != 0) {
        const Canvas* c = Canvas::Of(gameObject());
        const float t = travel();
        if (c && !c->worldSpace && t > 0) {
            const Vec2 p = c->ScreenToCanvas({ptr.x, ptr.y});
            // Dividing by the travel makes a wheel step a fixed distance however long the content
            // is: a step of 40 with travel 400 changes the value by 0.1.
            if (PointerOn(viewport, p) || PointerOn(ObjectRef(&gameObject()), p))
                SetValue(value_ + (vertical ? 1.0f : -1.0f) * ptr.wheel * wheelStep / t);
        }
    }
    if (!ptr.held && !ptr.pressed) {
        dragging_ = false;
        return;
    }
    const Canvas* canvas = Canvas::Of(gameObject());
    if (!canvas || canvas->worldSpace) return;
    const Vec2 p = canvas->ScreenToCanvas({ptr.x, ptr.y});
    const float along = vertical ? p.y : p.x;
    if (ptr.pressed) {
        // The press decides what is dragged until release, with the bar tested before the
        // viewport. A press elsewhere leaves dragging_ false, so moving onto the bar later does
        // nothing.
        dragOnBar_ = PointerOn(ObjectRef(&gameObject()), p);
        dragging_ = dragOnBar_ || PointerOn(viewport, p);
        dragStartPointer_ = along;
        dragStartValue_ = value_;
        return;
    }
    if (!dragging_) return;
    // Measured from the press, not from the last frame, so after overshooting an end the value
    // moves again only once the pointer has come back.
    const float moved = along - dragStartPointer_;
    // The two drags run in opposite directions: 50 up on a bar 200 long adds 0.25, while 100 up in
    // the viewport with travel 400 takes 0.25 off and lifts the content by 100.
    if (dragOnBar_) {
        // On the bar the value follows the pointer along the bar's own length (top = 1 when vertical).
        const auto* rt = gameObject().GetComponent<RectTransform>();
        const float length = rt ? (vertical ? rt->rect.height : rt->rect.width) : 0;
        if (length > 0) SetValue(dragStartValue_ + moved / length);
    } else if (const float t = travel(); t > 0) {
        // In the viewport the content follows the pointer: dragging up (or left) shows later items.
        SetValue(dragStartValue_ - moved / t);
    }
}

const ClassInfo& Scrollbar::Describe() {
    static const ClassInfo info = ClassBuilder<Scrollbar>("Scrollbar")
                                      .Field<&Scrollbar::content>("content")
                                      .Field<&Scrollbar::viewport>("viewport")
                                      .Field<&Scrollbar::contentTravel>("contentTravel")
                                      .Field<&Scrollbar::vertical>("vertical")
                                      .Field<&Scrollbar::wheelStep>("wheelStep")
                                      .Field<&Scrollbar::value_>("value")
                                      .Op<&Scrollbar::SetValue>("SetValue")
                                      .Build();
    return info;
}

}  // namespace engine
