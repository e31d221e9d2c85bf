#pragma once
// The interface in the frame: lays out every canvas (RectTransform rects), routes the pointer to
// widgets — a press and a release on the same interactable Button or Toggle clicks it, while the
// gameplay pointer still sees the press — and draws sprites and canvases into a DrawList.
//
// Layout: a screen canvas spans its reference resolution (canvas units); a RectTransform sits in
// its parent's rect by anchors, pivot, size and position, moved further by the object's local
// position; an object without one takes its parent's rect moved by its local position. On a world
// canvas an element's rect is centred (by its pivot) on its object's world position, sized by
// sizeDelta × world scale, in world units.
//
// Keys (screen canvases with `keyFocus`; buttons that only hold presses off, and backdrops with
// another button on them, are skipped): the
// first arrow press focuses the top-left widget, the
// next ones move to the nearest widget that way (a list's Scrollbar scrolls it into view), and a
// press of Enter or Space clicks it. The focus is outlined until the pointer is pressed; a focused
// widget that goes away or is hidden takes the focus with it.
#include <bitset>
#include <functional>
#include <vector>

#include "engine/core/Refs.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/Viewport.h"

namespace engine {

class Canvas;

class UiSystem : public WorldSystem {
  public:
    explicit UiSystem(World& world);
    ~UiSystem() override;

    void Input(World& world) override;

    // Computes every RectTransform's rect (also done by Input each frame).
    void Layout();
    // The camera's view for the current screen size (main camera, or the default view), for
    // drawing: without screen shake, from the camera's rest position.
    Viewport CurrentView() const;
    void SetScreenShake(bool on) { screenShake_ = on; }
    bool screenShake() const { return screenShake_; }
    // Everything to draw this frame: sprites by sorting order, world canvases, screen canvases.
    void BuildDrawList(DrawList& list);
    // The widget the keys have focused, or null (also while its outline is hidden).
    GameObject* focused() const { return focus_.get(); }
    // The topmost interactable Button or Toggle of a screen canvas at this output pixel (as laid
    // out in the last layout), or null: what a press there would go to.
    GameObject* WidgetAt(Vec2 pixel) const { return HitTest(pixel); }
    // Something that wants the pointer before the widgets (the ad overlay): return true to take
    // the press (widgets and the gameplay pointer then do not see it).
    using PointerFilter = std::function<bool(const PointerState&, Vec2 canvasPoint)>;
    void SetPointerFilter(PointerFilter f) { filter_ = std::move(f); }

    // Canvases register themselves from Awake to removal (see Canvas).
    void AddCanvas(Canvas& c) { registered_.push_back(&c); }
    void RemoveCanvas(Canvas& c) { std::erase(registered_, &c); }

  private:
    struct CanvasEntry {
        Canvas* canvas;
        uint64_t order;
    };
    void CollectCanvases();
    GameObject* HitTest(Vec2 pixel) const;
    void KeyNavigation(const InputState& in);
    struct Focusable {
        GameObject* object;
        Rect rect;  // canvas units
        Canvas* canvas;
    };
    void CollectFocusable();
    void Reveal(GameObject& object, const Rect& rect);
    std::vector<Focusable> focusable_;
    struct MaskRect {
        GameObject* object;
        Rect rect;
    };
    std::vector<MaskRect> maskStack_;
    ObjectRef focus_;
    bool showFocus_ = false;
    uint32_t textsShown_ = 0;  // the strings' generation the labels show
    std::bitset<static_cast<size_t>(Key::Count)> keysBefore_;
    World& world_;
    std::vector<CanvasEntry> canvases_;
    std::vector<Canvas*> registered_;  // awake and not removed
    // Canvas units a press may travel and still be a tap.
    static constexpr float kDragThreshold = 18.0f;
    ObjectRef pressed_;
    Vec2 pressAt_{};
    bool kept_ = false;
    bool screenShake_ = true;  // the gesture under way began on a button that keeps its press
    PointerFilter filter_;
};

}  // namespace engine
