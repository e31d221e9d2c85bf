#pragma once
// Turns polygon outlines into triangles, once, when art is loaded: fills by ear clipping and
// outlines as mitred strokes. Works in the shape's own units; nothing here runs per frame.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Tessellator {
  public:
    // Why a ring is not a simple polygon. Edge k runs from point k to point k + 1 (the last edge
    // back to point 0); `a` and `b` are ring point indices, so callers can name the points the
    // way their author wrote them.
    struct Problem {
        enum Kind { None, TooFewPoints, NoArea, EdgesCross, DoublesBack };
        Kind kind = None;
        int32_t a = -1;  // EdgesCross: first edge; DoublesBack: the point where the outline turns back
        int32_t b = -1;  // EdgesCross: second edge
        explicit operator bool() const { return kind != None; }
    };

    // Drops repeated consecutive points (the closing point equal to the first included), so that
    // hand-written rings may be closed or not. `kept`, when given, receives for every point left the
    // index it had before.
    static void RemoveRepeats(std::vector<Vec2>& ring, std::vector<int32_t>* kept = nullptr);

    // Checks that `ring` (at least three distinct points, either winding) is a simple polygon with
    // an area: no edge crosses or touches an edge that is not its neighbour, and no edge doubles
    // back over its neighbour.
    static Problem CheckSimple(std::span<const Vec2> ring);

    // Appends triangles covering a simple polygon (convex or concave, clockwise or counter-
    // clockwise) as indices into `ring`, offset by `base`, each triangle counter-clockwise.
    // Points on the straight line between their neighbours are left out of the triangles.
    // Returns false, with nothing appended, when the ring cannot be clipped (it is not simple).
    static bool Fill(std::span<const Vec2> ring, int32_t base, std::vector<int32_t>& indices);

    // Appends a closed stroke `width` wide centred on the ring's edges: points to `points`,
    // triangles (indices into `points`, absolute) to `indices`. Corners are mitred; a corner so
    // sharp that its mitre would reach past 4 half-widths is bevelled on its outer side.
    static void Stroke(std::span<const Vec2> ring, float width, std::vector<Vec2>& points,
                       std::vector<int32_t>& indices);

    // Twice the signed area (positive when counter-clockwise).
    static double SignedArea2(std::span<const Vec2> ring);
};

}  // namespace engine
