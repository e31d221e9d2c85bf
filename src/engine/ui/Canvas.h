#pragma once
// A UI root. Screen canvas: reference resolution scaled to fit the 16:9 view; world canvas: its
// children's rects are in world units around the canvas object's position (floating texts).
//
// Screen canvas geometry (the one rule for layout, drawing and pointer routing): the window shows a
// 16:9 view, letterboxed and centred; the reference rect (0,0)-(referenceResolution) is scaled
// uniformly to fit that view and centred in it. Canvas units have their origin at the reference
// rect's bottom-left, +y up, like pixels.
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

    // Screen canvas: pixel (origin bottom-left of a screenW × screenH output) ↔ canvas units.
    Vec2 ScreenToCanvas(Vec2 pixel, int screenW, int screenH) const;
    Vec2 CanvasToScreen(Vec2 canvasPoint, int screenW, int screenH) const;
    // Pixels per canvas unit for that output.
    float ScaleFor(int screenW, int screenH) const;

    // The canvas an object's UI belongs to: the nearest Canvas on it or a parent; null if none.
    static Canvas* Of(const GameObject& object);

    // Awake to removal, the canvas is known to the world's UiSystem (so the layout never has to
    // look for canvases among all of a scene's components).
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine
