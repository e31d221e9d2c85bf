#pragma once
// A UI root. Screen canvas: covers the window's canvas area; world canvas: its children's rects are
// in world units around the canvas object's position (floating texts).
//
// Screen canvas geometry (the one rule for layout, drawing and pointer routing, Viewport's canvas
// space): the canvas area is the window less the world's screen insets (safe area, ad banner);
// it is scaled uniformly so that the reference resolution just fits it, so the canvas is the
// reference size or larger in one direction (wider on a 21:9 phone, taller at 4:3). Its root rect
// is (0, 0)-(Size()); widgets anchored to an edge or corner follow that edge, widgets anchored at
// the centre stay centred. Canvas units have their origin at the area's bottom-left, +y up.
#include <string>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas : public Component {
    ENGINE_COMPONENT(Canvas)
  public:
    bool worldSpace = false;
    Vec2 referenceResolution{1280, 720};
    int32_t sortingOrder = 0;
    // The arrow keys move a visible focus between this screen canvas's buttons and toggles, and
    // Enter or Space clicks the focused one (for menus; off where the arrows steer).
    bool keyFocus = false;

    // Screen canvas, for the world's current screen: pixel (origin bottom-left) ↔ canvas units,
    // pixels per canvas unit, and the canvas's size in units.
    Vec2 ScreenToCanvas(Vec2 pixel) const;
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;
    float PixelsPerUnit() const;
    Vec2 Size() const;

    // The canvas an object's UI belongs to: the nearest Canvas on it or a parent; null if none.
    static Canvas* Of(const GameObject& object);

    // Awake to removal, the canvas is known to the world's UiSystem (so the layout never has to
    // look for canvases among all of a scene's components).
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine
