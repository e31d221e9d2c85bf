#pragma once
// A piece of art: coloured polygons, triangulated once when loaded and then only copied into the
// draw list, moved, turned, scaled and tinted.
//
// The art file, data/art/NAME.yaml (docs/art-format.md has the full description and examples):
//
//   polygons:                        # drawn in file order, later ones on top
//     - points: [[0, 0.6], [0.25, -0.4], [0, -0.2]]   # [x, y] in the shape's own units; either
//       mirror: true                 #   winding; optional: add the points' mirror image (x -> -x)
//                                    #   in reverse order, for left-right symmetric outlines
//       fill: [0.8, 0.8, 0.85, 1]    # [r, g, b] or [r, g, b, a], each 0..1; optional
//       outline: {color: [0.1, 0.1, 0.1, 1], width: 0.04}   # optional; width in shape units
//     - circle: {center: [0, 0], radius: 0.3, segments: 24}          # segments optional (24)
//       fill: [1, 0.8, 0, 1]
//     - ellipse: {center: [0, 0], radii: [0.5, 0.2], rotation: 30, segments: 24}  # rotation in
//       fill: [1, 1, 1, 0.5]                                      # degrees, optional (0)
//
// Each polygon has exactly one of points, circle or ellipse, and a fill, an outline or both (the
// outline is drawn over the fill, centred on the edge). An outline of points must be a simple
// polygon: concave is fine, crossing or touching itself is not. One unit is one world unit when
// the object's scale is 1. Craft are drawn nose along +y, shots nose along +x; interface shapes
// fit the box -0.5..0.5 so that an image can scale them to its rectangle.
//
// Unknown fields and unusable values are errors (DataError) naming file:line:column and the
// field path, e.g. "data/art/jets/f86.yaml:12:5: polygons[2].points: a polygon needs at least
// 3 points".
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "engine/core/Math.h"

namespace engine {

// A colour component 0..1 as a byte, rounded; out-of-range values (NaN too) are clamped.
inline uint8_t ColorByte(float c) {
    if (!(c > 0)) return 0;
    if (c >= 1) return 255;
    return static_cast<uint8_t>(c * 255.0f + 0.5f);
}

struct ShapeVertex {
    Vec2 position;  // shape units
    Color color;
    uint8_t rgba[4];  // `color` in bytes, as the draw list copies it
};

class VectorShape {
  public:
    // Triangles over `vertices()`, three indices each, in drawing order.
    const std::vector<ShapeVertex>& vertices() const { return vertices_; }
    const std::vector<int32_t>& indices() const { return indices_; }
    bool empty() const { return indices_.empty(); }
    // The box around every vertex, outlines included: x, y are the lower-left corner.
    Rect bounds() const;

    // Building by hand (tests, generated art). Both return false, adding nothing, for a ring that
    // is not a simple polygon (see Tessellator::CheckSimple); repeated points are dropped first.
    bool AddFill(std::span<const Vec2> ring, Color color);
    bool AddOutline(std::span<const Vec2> ring, float width, Color color);

    // Reads an art file's document; `file` is how messages name it. Throws DataError.
    static VectorShape Parse(const YAML::Node& document, std::string_view file);
    static VectorShape ParseText(std::string_view yaml, std::string_view file);
    // Reads the file at `path`; messages name it `path.generic_string()`.
    static VectorShape LoadFile(const std::filesystem::path& path);

  private:
    std::vector<ShapeVertex> vertices_;
    std::vector<int32_t> indices_;
};

}  // namespace engine
