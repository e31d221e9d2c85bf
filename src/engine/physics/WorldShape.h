#pragma once
// A collider's shape placed in the world, and the exact overlap tests between shapes. Touching
// counts as overlapping (all comparisons are closed), so a pair that meets edge to edge is a contact.
// Header-only: the contact step runs these in its innermost loop, and the contact benchmark runs the
// very same tests behind its other broadphases.
#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

// Axis-aligned bounds in world units; min <= max on both axes.
struct Aabb {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
};

inline bool AabbsOverlap(const Aabb& a, const Aabb& b) {
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

// Circle: `half.x` is the radius, `axis` and `half.y` are unused.
// Oriented box: `axis` is the box's unit x axis in the world (its y axis is `axis` turned +90°),
// `half` the half extents along those axes (never negative).
struct WorldShape {
    Vec2 center;
    Vec2 axis{1, 0};
    Vec2 half;
    bool box = false;
};

// Places a local shape on an object. The offset is in the object's local frame, so it is scaled by
// the object's scale and then turned with it (cosR/sinR of the object's turn about z). A circle's
// radius grows with the larger of the two scale factors; a box's size with each factor on its axis.
// Negative scales mirror the offset; sizes use their magnitude.
inline WorldShape PlaceCircle(Vec2 pos, float cosR, float sinR, Vec2 scale, Vec2 offset, float radius) {
    float ox = offset.x * scale.x, oy = offset.y * scale.y;
    WorldShape s;
    s.center = {pos.x + ox * cosR - oy * sinR, pos.y + ox * sinR + oy * cosR};
    s.half = {std::fabs(radius) * std::max(std::fabs(scale.x), std::fabs(scale.y)), 0};
    return s;
}

inline WorldShape PlaceBox(Vec2 pos, float cosR, float sinR, Vec2 scale, Vec2 offset, Vec2 size) {
    float ox = offset.x * scale.x, oy = offset.y * scale.y;
    WorldShape s;
    s.center = {pos.x + ox * cosR - oy * sinR, pos.y + ox * sinR + oy * cosR};
    s.axis = {cosR, sinR};
    s.half = {std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f};
    s.box = true;
    return s;
}

inline Aabb BoundsOf(const WorldShape& s) {
    float ex, ey;
    if (s.box) {
        float ax = std::fabs(s.axis.x), ay = std::fabs(s.axis.y);
        ex = ax * s.half.x + ay * s.half.y;
        ey = ay * s.half.x + ax * s.half.y;
    } else {
        ex = ey = s.half.x;
    }
    return {s.center.x - ex, s.center.y - ey, s.center.x + ex, s.center.y + ey};
}

inline bool CircleCircle(const WorldShape& a, const WorldShape& b) {
    float dx = b.center.x - a.center.x, dy = b.center.y - a.center.y;
    float r = a.half.x + b.half.x;
    return dx * dx + dy * dy <= r * r;
}

// Nearest point of the box to the circle's centre, in the box's frame.
inline bool CircleBox(const WorldShape& circle, const WorldShape& box) {
    float dx = circle.center.x - box.center.x, dy = circle.center.y - box.center.y;
    float lx = dx * box.axis.x + dy * box.axis.y;
    float ly = -dx * box.axis.y + dy * box.axis.x;
    float cx = std::clamp(lx, -box.half.x, box.half.x);
    float cy = std::clamp(ly, -box.half.y, box.half.y);
    float qx = lx - cx, qy = ly - cy;
    float r = circle.half.x;
    return qx * qx + qy * qy <= r * r;
}

// Separating axes: the two axes of each box.
inline bool BoxBox(const WorldShape& a, const WorldShape& b) {
    // b's axes expressed in a's frame.
    float c = a.axis.x * b.axis.x + a.axis.y * b.axis.y;  // ua·ub = va·vb
    float s = a.axis.x * b.axis.y - a.axis.y * b.axis.x;  // va·ub = -(ua·vb)
    float ac = std::fabs(c), as = std::fabs(s);
    float dx = b.center.x - a.center.x, dy = b.center.y - a.center.y;
    float tx = dx * a.axis.x + dy * a.axis.y;   // along ua
    float ty = -dx * a.axis.y + dy * a.axis.x;  // along va
    if (std::fabs(tx) > a.half.x + b.half.x * ac + b.half.y * as) return false;
    if (std::fabs(ty) > a.half.y + b.half.x * as + b.half.y * ac) return false;
    float ux = dx * b.axis.x + dy * b.axis.y;   // along ub
    float uy = -dx * b.axis.y + dy * b.axis.x;  // along vb
    if (std::fabs(ux) > b.half.x + a.half.x * ac + a.half.y * as) return false;
    if (std::fabs(uy) > b.half.y + a.half.x * as + a.half.y * ac) return false;
    return true;
}

inline bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    if (!a.box) return b.box ? CircleBox(a, b) : CircleCircle(a, b);
    return b.box ? BoxBox(a, b) : CircleBox(b, a);
}

}  // namespace engine
