#pragma once
// Where the game's view sits in the window and how points move between its spaces. Pure maths.
//
// Spaces:
//  - world: the camera's orthographic view, +y up; the view is 2 × halfHeight tall and 16:9 wide
//    (half-height 5: about x −8.9…8.9, y −5…5 around the camera);
//  - screen: output pixels with the origin at the bottom-left corner of the window, +y up (how
//    pointer positions are given). The 16:9 view is the largest that fits the window, centred, with
//    bars on the two other sides; its edges may fall between pixels;
//  - canvas: screen-canvas units, origin at the bottom-left of the canvas area, +y up. The canvas
//    area is the window less its insets (the safe area's edges, a strip held by an ad banner); it
//    is scaled uniformly so that the reference (1280 × 720 by default) just fits it: by the short
//    side from 16:9 to 21:9 and wider, by the width on screens narrower than 16:9 (4:3), so that a
//    layout made for the reference always fits whole. The canvas is therefore at least the
//    reference in both directions, and widgets anchored to its edges follow the window's edges;
//  - render: output pixels with the origin at the top-left, +y down (what a renderer draws in).
// Screen points in the bars map to world and canvas points outside the view; IsInsideView tells.
#include "engine/core/Math.h"

namespace engine {

// x' = x·scaleX + offsetX, y' = y·scaleY + offsetY: the mappings between spaces are no more than
// that (the camera does not turn).
struct PixelMap {
    float scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;
    constexpr Vec2 Apply(Vec2 p) const { return {p.x * scaleX + offsetX, p.y * scaleY + offsetY}; }
    // A rectangle (x, y lower-left corner; width, height) → the mapped rectangle, again as the
    // corner with the smallest coordinates and a positive size.
    Rect Apply(Rect r) const;
};

class Viewport {
  public:
    static constexpr float kAspect = 16.0f / 9.0f;

    // Output size in pixels. Sizes below 1 are taken as 1, so that nothing divides by zero while a
    // window is minimised.
    void SetScreenSize(int width, int height);
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }

    // Camera. Its z is carried (a screen point's depth is measured from it along +z) and plays no
    // other part in the orthographic view.
    void SetCameraPosition(Vec3 position) { camera_ = position; }
    Vec3 cameraPosition() const { return camera_; }
    // Half the view's height in world units; values ≤ 0 are ignored.
    void SetOrthographicSize(float halfHeight);
    float orthographicSize() const { return halfHeight_; }

    // Canvas reference size in units (both > 0, else ignored).
    void SetCanvasReference(float width, float height);
    // Insets of the canvas area (negative values are taken as 0; insets that leave less than a
    // pixel are shrunk to leave one).
    void SetCanvasInsets(ScreenInsets insets) { insets_ = insets; }
    ScreenInsets canvasInsets() const { return insets_; }
    // The canvas area in screen pixels, and its size in canvas units (never below the reference).
    Rect CanvasArea() const;
    Vec2 CanvasSize() const;

    // The 16:9 view in screen pixels (lower-left corner, size).
    Rect ViewRect() const;
    // The part of the world the camera shows.
    Rect WorldRect() const;
    // Whether a screen point lies in the view, not in a bar. Edges: left and bottom inside, right and
    // top outside, so each pixel of a tiled window belongs to one side.
    bool IsInsideView(float screenX, float screenY) const;

    // (pixel x, pixel y, depth) → world point; z = camera z + depth.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // World point → (pixel x, pixel y, depth from the camera).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec2 ScreenToCanvasPoint(Vec2 screen) const;
    Vec2 CanvasToScreenPoint(Vec2 canvas) const;
    // Screen pixels per world unit, and per canvas unit.
    float PixelsPerWorldUnit() const;
    float PixelsPerCanvasUnit() const;

    // For drawing: world → render pixels and canvas → render pixels.
    PixelMap WorldToRender() const;
    PixelMap CanvasToRender() const;

  private:
    int screenW_ = 1280, screenH_ = 720;
    Vec3 camera_{0, 0, -10};
    float halfHeight_ = 5;
    float refW_ = 1280, refH_ = 720;
    ScreenInsets insets_{};
};

}  // namespace engine
