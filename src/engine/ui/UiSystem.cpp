/*
 * Lays out the canvases, turns pointer and key input into taps and focus moves, and fills the draw
 * list. Layout gathers the outermost active canvases in sorting order and walks their trees,
 * storing a rect in each RectTransform it reaches; hit tests, focus search and drawing walk the
 * same trees through the same function, so they agree on where things are. Input lays out first,
 * then handles keys, then the pointer. BuildDrawList lays out again before drawing. The canvas
 * list, the pressed object and the focused object carry over between calls.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ShapeLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Strings.h"
#include "engine/ui/Tap.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

// Computes an object's rect from its parent's. A world canvas goes by the transforms' world
// position and scale and ignores anchors; a screen canvas goes by anchors, pivot and offsets in
// canvas units.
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
    // Without a RectTransform the object takes the parent's size, shifted by its local position;
    // its scale is not applied.
    if (!rt)
        return {parent.x + t.localPosition().x, parent.y + t.localPosition().y, parent.width, parent.height};
    // Example on x: parent 0..100, anchors 0 and 1, sizeDelta -20, pivot 0.5, no offsets. The
    // anchors span 100, so w is 80, px is 50 and the rect runs 10..90.
    float ax0 = parent.x + rt->anchorMin.x * parent.width, ax1 = parent.x + rt->anchorMax.x * parent.width;
    float ay0 = parent.y + rt->anchorMin.y * parent.height, ay1 = parent.y + rt->anchorMax.y * parent.height;
    // Only the size is scaled, and the pivot point stays put, so an object grows around its pivot:
    // at scale 2 the same example runs -30..130.
    float w = ((ax1 - ax0) + rt->sizeDelta.x) * t.localScale().x;
    float h = ((ay1 - ay0) + rt->sizeDelta.y) * t.localScale().y;
    float px = ax0 + (ax1 - ax0) * rt->pivot.x + rt->anchoredPosition.x + t.localPosition().x;
    float py = ay0 + (ay1 - ay0) * rt->pivot.y + rt->anchoredPosition.y + t.localPosition().y;
    return {px - rt->pivot.x * w, py - rt->pivot.y * h, w, h};
}

struct NoLeave {
    void operator()(GameObject&, const Rect&) const {}
};

// Pre-order walk of the active UI tree with each object's rect; `leave` runs after an object's
// children (masks pop their clip there).
template <class Fn, class Leave = NoLeave>
void Walk(GameObject& o, const Rect& parent, bool worldCanvas, bool isRoot, Fn&& fn, Leave&& leave = {}) {
    // An inactive or removed object is skipped with everything under it; their rects keep the
    // values of the last walk that reached them.
    if (!o.activeSelf() || o.removed()) return;
    // The root of a screen canvas fills the canvas whatever its own anchors say.
    Rect r = isRoot && !worldCanvas ? parent : ChildRect(o, parent, worldCanvas);
    if (auto* grid = o.GetComponent<GridLayout>(); grid && !worldCanvas) {
        grid->Arrange(r.width);  // may change its own height
        // Computed again with the new height, before the rect is stored or passed to the children.
        // A root keeps the canvas's rect.
        if (!isRoot) r = ChildRect(o, parent, worldCanvas);
    }
    // Stored on each walk, hit tests included; the focus outline reads it from here later.
    if (auto* rt = o.GetComponent<RectTransform>()) rt->rect = r;
    // A false result skips the children and `leave` as well, so a callback that pushes something
    // for `leave` to pop must return true.
    if (!fn(o, r)) return;
    for (Transform* c : o.transform().children()) Walk(c->gameObject(), r, worldCanvas, false, fn, leave);
    leave(o, r);
}

// Edges count as inside, so a point on a shared border lies in both rects.
bool Inside(Vec2 p, const Rect& r) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

Color Mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// A world canvas starts from a rect of no size at its position, since sizes there come from each
// object's own sizeDelta.
Rect CanvasRootRect(const Canvas& c) {
    if (c.worldSpace) {
        Vec3 p = c.transform().position();
        return {p.x, p.y, 0, 0};
    }
    const Vec2 size = c.Size();
    return {0, 0, size.x, size.y};
}

}  // namespace

// The world is kept by reference and called again in the destructor, so it must outlive this
// object.
UiSystem::UiSystem(World& world) : world_(world) {
    world.AddSystem(this);
    world.TrackClass(SpriteRenderer::Describe());  // the draw list walks the sprites alone
    world.SetService<UiSystem>(this);
}

UiSystem::~UiSystem() {
    world_.RemoveSystem(this);
    world_.SetService<UiSystem>(nullptr);
}

// Rebuilds the list that HitTest, CollectFocusable and drawing read; a canvas enabled since the
// last call is unknown to them until this runs again.
void UiSystem::CollectCanvases() {
    canvases_.clear();
    for (Canvas* cv : registered_) {
        if (!cv->isActiveAndEnabled()) continue;
        // A canvas inside another canvas is laid out as part of the outer one.
        const Transform* p = cv->transform().parent();
        if (p && Canvas::Of(p->gameObject())) continue;
        canvases_.push_back({cv, cv->order()});
    }
    // Creation order breaks ties, so a plain sort is deterministic (and, unlike stable_sort, needs no
    // buffer).
    std::sort(canvases_.begin(), canvases_.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
        return a.canvas->sortingOrder != b.canvas->sortingOrder
                   ? a.canvas->sortingOrder < b.canvas->sortingOrder
                   : a.order < b.order;
    });
}

void UiSystem::Layout() {
    CollectCanvases();
    // A change of language rewrites every label with a key, shown or not (each writes its own as
    // it wakes).
    if (const Strings* strings = world_.GetService<Strings>();
        strings && strings->generation() != textsShown_) {
        // Remembering the counter limits the sweep over all components to one per change; several
        // changes between two layouts cost one sweep.
        textsShown_ = strings->generation();
        world_.ForEachComponent([strings](Component& c) {
            if (auto* tx = dynamic_cast<Text*>(&c)) tx->ShowKey(*strings);
        });
    }
    // The callback has nothing to do: the walk itself arranges the grids and stores the rects.
    for (const auto& e : canvases_)
        Walk(e.canvas->gameObject(), CanvasRootRect(*e.canvas), e.canvas->worldSpace, true,
             [](GameObject&, const Rect&) { return true; });
}

Viewport UiSystem::CurrentView() const {
    Viewport v;
    v.SetScreenSize(world_.screenWidth(), world_.screenHeight());
    v.SetCanvasInsets(world_.screenInsets());
    if (Camera* cam = Camera::main()) {
        const Vec3 at = cam->transform().position();
        // With screenShake_ off, the camera's shakeOffset is taken back out of its position.
        v.SetCameraPosition(screenShake_ ? at : at - cam->shakeOffset);
        v.SetOrthographicSize(cam->orthographicSize);
    } else {
        v.SetCameraPosition({0, 0, -10});
    }
    return v;
}

// Returns the topmost object with an enabled Button or Toggle at the pixel, or null. It relies on
// the canvas list of the last Layout.
GameObject* UiSystem::HitTest(Vec2 pixel) const {
    // Topmost first: canvases by descending order, and inside one the last drawn first.
    for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
        Canvas* cv = it->canvas;
        // World canvases take no pointer input.
        if (cv->worldSpace) continue;
        Vec2 p = cv->ScreenToCanvas(pixel);
        GameObject* hit = nullptr;
        Walk(cv->gameObject(), CanvasRootRect(*cv), false, true, [&](GameObject& o, const Rect& r) {
            bool inside = Inside(p, r);
            if (!inside && o.GetComponent<RectMask2D>()) return false;  // nothing under a mask outside it
            // Children may lie outside their parent's rect, so the walk goes on below a miss.
            if (!inside) return true;
            auto* b = o.GetComponent<Button>();
            auto* t = o.GetComponent<Toggle>();
            // `interactable` is not asked here: a disabled button still takes the hit and covers
            // what lies beneath, and Tap then refuses it.
            if ((b && b->isActiveAndEnabled()) || (t && t->isActiveAndEnabled())) hit = &o;  // later = on top
            return true;
        });
        // A canvas without a hit at this point lets the pointer through to the next one below.
        if (hit) return hit;
    }
    return nullptr;
}

// Lists the widgets the keys can move to, each with its rect and canvas. The masks around the
// object being visited are kept on a stack during the walk, the innermost on top.
void UiSystem::CollectFocusable() {
    focusable_.clear();
    using Mask = MaskRect;
    std::vector<Mask>& masks = maskStack_;
    auto inside = [](const GameObject* o, const GameObject* ancestor) {
        for (const Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
            if (&t->gameObject() == ancestor) return true;
        return false;
    };
    for (const auto& e : canvases_) {
        Canvas* cv = e.canvas;
        if (cv->worldSpace || !cv->keyFocus) continue;
        // The stack's storage is reused, so each canvas starts with it empty.
        masks.clear();
        Walk(
            cv->gameObject(), CanvasRootRect(*cv), false, true,
            [&](GameObject& o, const Rect& r) {
                auto* b = o.GetComponent<Button>();
                auto* t = o.GetComponent<Toggle>();
                // A Button decides for its object, as in Tap: if it cannot be used, a Toggle
                // beside it does not count either.
                const bool usable = (b && b->isActiveAndEnabled() && b->interactable && b->doesSomething()) ||
                                    (!b && t && t->isActiveAndEnabled() && t->interactable);
                if (usable) {
                    // Only what a tap could reach: not a widget under a panel or a dialog's shade.
                    // One scrolled out of its list counts when the list itself is uncovered there.
                    Vec2 at{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
                    const Mask* mask = masks.empty() ? nullptr : &masks.back();
                    if (mask) {
                        // Moves the test point to one unit inside the mask. For a mask spanning y
                        // 100..300, a widget centred at y 50 is tested at y 101.
                        at.x = std::clamp(at.x, mask->rect.x + 1, mask->rect.x + mask->rect.width - 1);
                        at.y = std::clamp(at.y, mask->rect.y + 1, mask->rect.y + mask->rect.height - 1);
                    }
                    GameObject* hit = HitTest(cv->CanvasToScreen(at));
                    // Under a mask, a miss or a hit on something else within that mask counts too,
                    // since the moved point may land in a gap or on a neighbour.
                    if (hit == &o || (mask && (!hit || inside(hit, mask->object))))
                        focusable_.push_back({&o, r, cv});
                }
                // Pushed after the object's own test, so the mask applies to its children and not
                // to itself; the second callback pops it once they are done.
                if (o.GetComponent<RectMask2D>()) masks.push_back({&o, r});
                return true;
            },
            [&](GameObject& o, const Rect&) {
                if (o.GetComponent<RectMask2D>() && !masks.empty()) masks.pop_back();
            });
    }
    // A button with another inside its rect is a backdrop (a dialog's shade, closing it on a
    // press beside it): the keys go to what lies on it.
    auto within = [](const Rect& in, const Rect& out) {
        return in.x >= out.x && in.y >= out.y && in.x + in.width <= out.x + out.width &&
               in.y + in.height <= out.y + out.height;
    };
    std::erase_if(focusable_, [&](const Focusable& f) {
        for (const Focusable& other : focusable_)
            if (&other != &f && within(other.rect, f.rect)) return true;
        return false;
    });
}

// The returns leave only the callback, so with nested lists each active bar whose viewport holds
// the object gets its call.
void UiSystem::Reveal(GameObject& object, const Rect& rect) {
    // A list's scroll bar brings the widget into its viewport.
    world_.ForEachComponent([&](Component& c) {
        auto* bar = dynamic_cast<Scrollbar*>(&c);
        if (!bar || !bar->isActiveAndEnabled()) return;
        const GameObject* view = bar->viewport.get();
        if (!view) return;
        for (const Transform* t = &object.transform(); t; t = t->parent())
            if (&t->gameObject() == view) {
                bar->Reveal(rect);
                return;
            }
    });
}

// Acts on keys newly pressed this frame. The first press puts the focus on a widget, arrows then
// move it, and Enter or Space taps it.
void UiSystem::KeyNavigation(const InputState& in) {
    // Compares with the keys of the previous call, so holding a key down acts once.
    auto pressed = [&](Key k) { return in.KeyHeld(k) && !keysBefore_.test(static_cast<size_t>(k)); };
    const bool left = pressed(Key::Left), right = pressed(Key::Right), up = pressed(Key::Up),
               down = pressed(Key::Down), click = pressed(Key::Enter) || pressed(Key::Space);
    // Stored after the comparisons and before the first return; otherwise a key held through an
    // early return would count as pressed again.
    keysBefore_ = in.keys;
    if (!left && !right && !up && !down && !click) return;
    CollectFocusable();
    const Focusable* current = nullptr;
    // The focus must be in the fresh list, so a widget that was covered, disabled or removed loses
    // it.
    for (const Focusable& f : focusable_)
        if (f.object == focus_.get()) current = &f;
    if (!current) {
        // No focus yet (or it went away): any key first shows one, on the top-left widget.
        focus_ = nullptr;
        const Focusable* best = nullptr;
        for (const Focusable& f : focusable_) {
            const float top = f.rect.y + f.rect.height;
            // Tops within one unit count as one row, where the smaller x wins: after a top of 500
            // at x 300, one of 500.5 at x 40 is taken. A top of 502 would win at any x.
            if (!best || top > best->rect.y + best->rect.height + 1 ||
                (top >= best->rect.y + best->rect.height - 1 && f.rect.x < best->rect.x))
                best = &f;
        }
        if (!best) return;
        focus_ = best->object;
        showFocus_ = true;
        Reveal(*best->object, best->rect);
        return;
    }
    // While the outline is hidden, Enter or Space just brings it back, so a widget is not tapped
    // before the player can see which one it is.
    if (click && showFocus_) {
        Tap(current->object);
        return;
    }
    showFocus_ = true;
    if (!left && !right && !up && !down) return;
    // Of two opposite keys, right beats left and up beats down; keys on both axes give a diagonal.
    const Vec2 dir{right ? 1.0f : (left ? -1.0f : 0.0f), up ? 1.0f : (down ? -1.0f : 0.0f)};
    auto centre = [](const Rect& r) { return Vec2{r.x + r.width * 0.5f, r.y + r.height * 0.5f}; };
    const Vec2 from = centre(current->rect);
    const Focusable* best = nullptr;
    float bestScore = 0;
    for (const Focusable& f : focusable_) {
        // Arrows stay within the focused widget's canvas.
        if (&f == current || f.canvas != current->canvas) continue;
        const Vec2 d = centre(f.rect) - from;
        const float along = d.x * dir.x + d.y * dir.y;
        // Leaves out widgets behind the current one or level with it along the direction.
        if (along <= 1) continue;
        const float across = std::abs(d.x * dir.y - d.y * dir.x);
        // The lowest score wins: 100 ahead and 0 aside scores 100, while 60 ahead and 30 aside
        // scores 120, so the farther one in line is chosen.
        const float score = along + 2 * across;  // straight on before off to the side
        if (!best || score < bestScore) {
            best = &f;
            bestScore = score;
        }
    }
    // With nothing ahead in that direction the focus stays where it is.
    if (!best) return;
    focus_ = best->object;
    Reveal(*best->object, best->rect);
}

// Handles one frame of input. The layout comes first, so that keys and hit tests work on current
// rects and canvases.
void UiSystem::Input(World& world) {
    const PointerState& ptr = world.input().pointer;
    Layout();
    KeyNavigation(world.input());
    // Hides the outline but keeps focus_, so the next arrow key goes on from the same widget.
    if (ptr.pressed) showFocus_ = false;
    if (!ptr.pressed && !ptr.released) {
        if (kept_) world.HidePointer();  // held on a button that keeps its press
        return;
    }
    if (filter_) {
        Vec2 canvasPoint{ptr.x, ptr.y};
        // The filter gets the point in the units of the lowest-sorted canvas, or in raw pixels
        // when there is no canvas.
        if (!canvases_.empty()) canvasPoint = canvases_.front().canvas->ScreenToCanvas({ptr.x, ptr.y});
        // A filter that returns true takes the event: no press is recorded and no tap made.
        if (filter_(ptr, canvasPoint)) return;
    }
    if (ptr.pressed) {
        // The press is handled before the release, so both arriving in one frame can still make a
        // tap.
        pressed_ = HitTest({ptr.x, ptr.y});
        pressAt_ = {ptr.x, ptr.y};
        const GameObject* p = pressed_.get();
        const Button* b = p ? p->GetComponent<Button>() : nullptr;
        kept_ = b && b->keepsPress;
    }
    // Copied: hiding the pointer below changes what `ptr` refers to.
    const PointerState now = ptr;
    if (kept_) {
        world.HidePointer();
        // Cleared after the hiding above, so the frame of the release is hidden as well.
        if (now.released) kept_ = false;
    }
    if (now.released) {
        GameObject* target = pressed_.get();
        // Forgotten before the tap, so one press gives at most one tap.
        pressed_ = nullptr;
        // The release must hit the object that was pressed; one destroyed or deactivated in
        // between gets nothing.
        if (!target || HitTest({now.x, now.y}) != target || !target->activeInHierarchy()) return;
        // A press that travelled was a drag (scrolling a list), not a tap.
        float travel = (Vec2{now.x, now.y} - pressAt_).Length();
        // The threshold is in canvas units and the travel in pixels: at 2 pixels a unit, twice as
        // many pixels are allowed.
        float pixelsPerUnit = canvases_.empty() ? 1.0f : canvases_.front().canvas->PixelsPerUnit();
        if (travel > kDragThreshold * pixelsPerUnit) return;
        Tap(target);
    }
}

// Clears and refills the list: world sprites, then the canvases, then the focus outline. The
// second layout picks up changes made since the one in Input.
void UiSystem::BuildDrawList(DrawList& list) {
    auto* shapes = world_.GetService<ShapeLibrary>();
    list.SetShapes(shapes);
    list.Clear();
    // World sprites, in creation order.
    for (Component* c : *world_.ComponentsOf(SpriteRenderer::Describe())) {
        auto* s = static_cast<SpriteRenderer*>(c);
        if (!s->visible || !s->shape || !s->isActiveAndEnabled()) continue;
        const Transform& t = s->transform();
        Vec3 p = t.position();
        list.AddShape(DrawLayer::World, ShapeId(s->shape.id), {{p.x, p.y}, t.rotationZ(), t.lossyScale()},
                      s->color, s->sortingOrder);
    }
    // Canvases.
    Layout();
    for (const auto& e : canvases_) {
        Canvas* cv = e.canvas;
        DrawLayer layer = cv->worldSpace ? DrawLayer::WorldCanvas : DrawLayer::ScreenCanvas;
        int32_t order = cv->sortingOrder;
        // Tests for the same component as the PushClip below, so pushes and pops stay paired.
        auto leave = [&](GameObject& o, const Rect&) {
            if (o.GetComponent<RectMask2D>()) list.PopClip(layer);
        };
        Walk(
            cv->gameObject(), CanvasRootRect(*cv), cv->worldSpace, true,
            [&](GameObject& o, const Rect& r) {
                Color tint{1, 1, 1, 1};
                // The tint reaches the image and text on the button's own object; a label in a
                // child object keeps its colour.
                if (auto* b = o.GetComponent<Button>(); b && !b->interactable) tint = b->disabledColor;
                if (auto* img = o.GetComponent<Image>()) {
                    Color col = Mul(img->color, tint);
                    const VectorShape* shape =
                        img->shape && shapes ? shapes->Get(ShapeId(img->shape.id)) : nullptr;
                    if (shape) {
                        Rect b = shape->bounds();
                        // Stretches the shape's bounds to the rect, with 1 for an empty side to
                        // avoid dividing by zero. Bounds of 2 by 4 in a 100 by 100 rect give 50
                        // and 25; with preserveAspect both become 25, and the shape is drawn 50 by
                        // 100.
                        float sx = b.width > 0 ? r.width / b.width : 1,
                              sy = b.height > 0 ? r.height / b.height : 1;
                        if (img->preserveAspect) sx = sy = std::min(sx, sy);
                        Vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
                        Vec2 shapeCentre{b.x + b.width * 0.5f, b.y + b.height * 0.5f};
                        // A shape's bounds need not be centred on its origin, so its scaled centre
                        // is subtracted to bring it onto the rect's centre.
                        list.AddShape(
                            layer, *shape,
                            {{centre.x - shapeCentre.x * sx, centre.y - shapeCentre.y * sy}, 0, {sx, sy}},
                            col, order);
                    } else {
                        // An image without a shape, or whose shape cannot be looked up, is drawn
                        // as a plain rectangle.
                        list.AddRect(layer, r, col, order);
                    }
                }
                if (auto* sl = o.GetComponent<Slider>()) {
                    list.AddRect(layer, r, sl->backColor, order);
                    // Drawn here just when no fill object is set: a bar 200 wide at fraction 0.25
                    // gets 50 units from its left edge.
                    if (!sl->fill)
                        list.AddRect(layer, {r.x, r.y, r.width * sl->fraction(), r.height}, sl->fillColor,
                                     order);
                }
                if (auto* tx = o.GetComponent<Text>(); tx && !tx->text.empty()) {
                    // The outline: the same label in the outline colour at eight offsets around it,
                    // drawn first (one cached label texture serves all nine).
                    if (tx->outlineWidth > 0 && tx->outlineColor.a > 0) {
                        const Color oc = Mul(tx->outlineColor, tint);
                        // 0.7071 is about 1/√2, which puts the diagonal copies as far out as the
                        // straight ones: width 2 gives offsets of about 1.41.
                        const float w = tx->outlineWidth, d = w * 0.7071f;
                        const Vec2 offsets[8] = {{w, 0}, {-w, 0}, {0, w},  {0, -w},
                                                 {d, d}, {-d, d}, {d, -d}, {-d, -d}};
                        for (Vec2 off : offsets)
                            list.AddText(layer, tx->text, tx->fontSize, oc, tx->alignment,
                                         {r.x + off.x, r.y + off.y, r.width, r.height}, order, tx->wrap,
                                         tx->bold);
                    }
                    list.AddText(layer, tx->text, tx->fontSize, Mul(tx->color, tint), tx->alignment, r, order,
                                 tx->wrap, tx->bold);
                }
                if (o.GetComponent<RectMask2D>()) list.PushClip(layer, r);  // for the children
                return true;
            },
            leave);
    }
    // The keys' focus, outlined over its widget.
    if (GameObject* f = focus_.get(); f && showFocus_ && f->activeInHierarchy()) {
        const Canvas* cv = Canvas::Of(*f);
        const auto* rt = f->GetComponent<RectTransform>();
        // The canvas is checked again, as it may have been disabled or lost keyFocus since the
        // focus was set.
        if (cv && !cv->worldSpace && cv->keyFocus && cv->isActiveAndEnabled() && rt) {
            const Rect& r = rt->rect;
            constexpr float w = 4;
            constexpr Color kFocus{0.35f, 0.9f, 1, 1};  // apart from the gold of a selected card
            const int32_t order = cv->sortingOrder;
            // The bottom and top strips include the corners and the side strips fit between them:
            // a 100 by 50 widget gets two strips of 108 by 4 and two of 4 by 50.
            list.AddRect(DrawLayer::ScreenCanvas, {r.x - w, r.y - w, r.width + 2 * w, w}, kFocus, order);
            list.AddRect(DrawLayer::ScreenCanvas, {r.x - w, r.y + r.height, r.width + 2 * w, w}, kFocus,
                         order);
            list.AddRect(DrawLayer::ScreenCanvas, {r.x - w, r.y, w, r.height}, kFocus, order);
            list.AddRect(DrawLayer::ScreenCanvas, {r.x + r.width, r.y, w, r.height}, kFocus, order);
        }
    }
    list.Sort();
}

}  // namespace engine
