/*
 * Checks that art written as YAML becomes coloured triangles, and that faulty art is refused with
 * an exact message. The good cases parse a short text and then measure the result by area per
 * colour, vertex count and bounds, so they don't depend on which triangles a polygon is cut into.
 * The faulty cases run through one table, where each row pairs a text with the whole message that
 * parsing it must raise. The last test skips parsing and hands points straight to a shape, where
 * refusal is a false return and not an exception.
 */
#include "engine/render/VectorShape.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/LoadContext.h"

namespace engine {
namespace {

// Sum of the absolute areas of the triangles drawn in `color`.
double AreaIn(const VectorShape& s, Color color) {
    // Each three indices make one triangle, and its first vertex alone decides its colour. The
    // cross product gives twice the signed area, so it is halved, and the absolute value lets
    // either winding count. Overlapping triangles are counted twice, which would show up as too
    // large a sum.
    double sum = 0;
    const auto& v = s.vertices();
    const auto& ix = s.indices();
    for (size_t t = 0; t < ix.size(); t += 3) {
        if (!(v[ix[t]].color == color)) continue;
        Vec2 a = v[ix[t]].position, b = v[ix[t + 1]].position, c = v[ix[t + 2]].position;
        sum +=
            std::abs((double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x)) /
            2;
    }
    return sum;
}

// Every message starts with the path given here, so the expected texts in the table must start
// with the same one. Only DataError is caught; another exception type escapes and fails the test.
// Text that parses without complaint yields "no error", which matches no row.
std::string ErrorOf(const std::string& yaml) {
    try {
        VectorShape::ParseText(yaml, "data/art/bad.yaml");
    } catch (const DataError& e) {
        return e.what();
    }
    return "no error";
}

TEST(VectorShapeTest, ReadsPolygonsCirclesAndEllipses) {
    VectorShape s = VectorShape::ParseText(R"(
polygons:
  - points: [[0, 0], [0, 2], [2, 2], [2, 1], [1, 1], [1, 0]]   # clockwise L
    fill: [1, 0, 0]
  - circle: {center: [5, 0], radius: 1, segments: 8}
    fill: [0, 1, 0, 0.5]
  - ellipse: {center: [0, -5], radii: [2, 1], rotation: 90}
    fill: [0, 0, 1, 1]
)",
                                           "t.yaml");
    // The 2 by 2 square less its missing 1 by 1 corner leaves 3. Colours are compared with ==,
    // which works because 0, 0.5 and 1 are exact as floats.
    EXPECT_NEAR(AreaIn(s, {1, 0, 0, 1}), 3.0, 1e-6);                    // alpha defaults to 1
    EXPECT_NEAR(AreaIn(s, {0, 1, 0, 0.5f}), 2 * std::sqrt(2.0), 1e-5);  // regular octagon, radius 1
    // Turned a quarter: 2 tall, 1 wide; 24 segments by default.
    double ellipse = AreaIn(s, {0, 0, 1, 1});
    // A polygon of n points on an ellipse has the area n/2 · rx · ry · sin(2π/n), here 12 · 2 ·
    // sin 15° ≈ 6.21. The smooth ellipse would have 2π ≈ 6.28, so the tolerance also pins down the
    // default number of segments.
    EXPECT_NEAR(ellipse, 0.5 * 24 * 2 * std::sin(2 * M_PI / 24), 1e-4);
    // The bounds join all three shapes. The turned ellipse reaches left to -1 and down to -5 - 2 =
    // -7, the circle right to 5 + 1 = 6, and the L up to 2, which gives a width of 7 and a height
    // of 9.
    Rect b = s.bounds();
    EXPECT_NEAR(b.x, -1, 1e-5);
    EXPECT_NEAR(b.y, -7, 1e-5);
    EXPECT_NEAR(b.width, 7, 1e-5);
    EXPECT_NEAR(b.height, 9, 1e-5);
}

TEST(VectorShapeTest, MirrorCompletesASymmetricOutline) {
    // The right half of a diamond, from the tip on the axis down to the tip on the axis.
    VectorShape s = VectorShape::ParseText(R"(
polygons:
  - points: [[0, 1], [1, 0], [0, -1]]
    mirror: true
    fill: [1, 1, 1, 1]
)",
                                           "t.yaml");
    // Only (1, 0) lies off the axis, so it alone gains a twin at (-1, 0), and three points become
    // four.
    EXPECT_EQ(s.vertices().size(), 4u);  // points on the axis are not doubled
    // The diamond's diagonals are both 2 long, so its area is 2 · 2 / 2 = 2.
    EXPECT_NEAR(AreaIn(s, {1, 1, 1, 1}), 2.0, 1e-6);
    Rect b = s.bounds();
    EXPECT_FLOAT_EQ(b.x, -1);
    EXPECT_FLOAT_EQ(b.width, 2);
}

TEST(VectorShapeTest, OutlineIsDrawnAfterTheFillCentredOnTheEdge) {
    VectorShape s = VectorShape::ParseText(R"(
polygons:
  - points: [[0, 0], [2, 0], [2, 2], [0, 2], [0, 0]]   # closed by repeating the first point
    fill: [1, 1, 1, 1]
    outline: {color: [0, 0, 0, 1], width: 0.2}
)",
                                           "t.yaml");
    // The fill keeps its full 2 by 2 area: it is not cut back where the inner half of the outline
    // covers it, and the repeated closing point adds nothing.
    EXPECT_NEAR(AreaIn(s, {1, 1, 1, 1}), 4.0, 1e-6);
    // The band lies between squares of side 2.2 and 1.8, so its area is 4.84 - 3.24 = 1.6.
    EXPECT_NEAR(AreaIn(s, {0, 0, 0, 1}), 4 * 2 * 0.2, 1e-4);
    const auto& v = s.vertices();
    const auto& ix = s.indices();
    bool seenOutline = false;
    // Walks the indices in drawing order. Once an outline vertex has been seen, a later fill
    // vertex fails the test, since that fill would be painted over the outline.
    for (int32_t i : ix) {
        bool outline = v[i].color == Color{0, 0, 0, 1};
        EXPECT_FALSE(seenOutline && !outline) << "fill triangles after outline ones";
        seenOutline = seenOutline || outline;
    }
    // Half of the 0.2 width falls outside the edge at x = 0, and the bounds must take in the
    // stroke as well as the fill.
    EXPECT_NEAR(s.bounds().x, -0.1f, 1e-5);
}

// One faulty art text and the complaint it must cause.
struct BrokenArt {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    const char* yaml;
    // The whole text of the error, in the form path:line:column: field path: reason. Lines and
    // columns count from 1, list positions in the field path from 0.
    const char* message;
};

class BrokenArtTest : public ::testing::TestWithParam<BrokenArt> {};

// The message is compared in full, so a change to the wording, the position or the field path of
// an error has to be made in the table as well.
TEST_P(BrokenArtTest, StopsWithFileLineColumnAndFieldPath) {
    EXPECT_EQ(ErrorOf(GetParam().yaml), GetParam().message);
}

// A wrong value is reported where that value starts: in "  - points: [[0, 0]" the list opens at
// column 13, hence 2:13. An unknown field is reported at its key, and a missing one at the map
// that lacks it, as in no_centre. The row repeated_points lists four points, enough for the first
// count, but only two are distinct. In crossing_its_mirror the edge from (0.5, 0.5) to (-0.3, 0)
// passes the axis at y = 0.1875, where it meets its own reflection.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenArtTest,
    ::testing::Values(
        BrokenArt{"two_points", "polygons:\n  - points: [[0, 0], [1, 0]]\n    fill: [1, 1, 1, 1]\n",
                  "data/art/bad.yaml:2:13: polygons[0].points: a polygon needs at least 3 points"},
        BrokenArt{"two_points_block",
                  "polygons:\n  - points:\n      - [0, 0]\n      - [1, 0]\n    fill: [1, 1, 1, 1]\n",
                  "data/art/bad.yaml:3:7: polygons[0].points: a polygon needs at least 3 points"},
        BrokenArt{"repeated_points",
                  "polygons:\n  - points: [[0, 0], [1, 0], [1, 0], [0, 0]]\n    fill: [1, 1, 1, 1]\n",
                  "data/art/bad.yaml:2:13: polygons[0].points: a polygon needs at least 3 distinct points"},
        BrokenArt{"not_a_number",
                  "polygons:\n  - points: [[0, 0], [1, 0], [1, 1]]\n    fill: [1, 1, 1]\n"
                  "  - points: [[0, 0], [1, 0], [1, x]]\n    fill: [1, 0, 0, 1]\n",
                  "data/art/bad.yaml:4:34: polygons[1].points[2][1]: expected a number, got \"x\""},
        BrokenArt{"not_finite",
                  "polygons:\n  - points: [[0, 0], [1, 0], [1, .nan]]\n    fill: [1, 1, 1, 1]\n",
                  "data/art/bad.yaml:2:34: polygons[0].points[2][1]: expected a finite number"},
        BrokenArt{"point_of_three",
                  "polygons:\n  - points: [[0, 0], [1, 0, 0], [1, 1]]\n    fill: [1, 1, 1, 1]\n",
                  "data/art/bad.yaml:2:22: polygons[0].points[1]: a point is [x, y]"},
        BrokenArt{
            "crossing", "polygons:\n  - points: [[0, 0], [1, 1], [1, 0], [0, 1]]\n    fill: [1, 1, 1, 1]\n",
            "data/art/bad.yaml:2:13: polygons[0].points: the edge from point 0 to point 1 meets the edge "
            "from point 2 to point 3 (a polygon must not cross or touch itself)"},
        BrokenArt{
            "crossing_its_mirror",
            "polygons:\n  - points: [[0, 1], [0.5, 0.5], [-0.3, 0], [0, -1]]\n    mirror: true\n    fill: "
            "[1, 1, 1, 1]\n",
            "data/art/bad.yaml:2:13: polygons[0].points: the edge from point 1 to point 2 meets the edge "
            "from point 2 mirrored to point 1 mirrored (a polygon must not cross or touch itself)"},
        BrokenArt{"doubling_back",
                  "polygons:\n  - points: [[0, 0], [3, 0], [2, 0], [2, 1]]\n    fill: [1, 1, 1, 1]\n",
                  "data/art/bad.yaml:2:13: polygons[0].points: the outline turns straight back at point 1"},
        BrokenArt{"colour_out_of_range",
                  "polygons:\n  - points: [[0, 0], [1, 0], [1, 1]]\n    fill: [1, 1.5, 1, 1]\n",
                  "data/art/bad.yaml:3:15: polygons[0].fill[1]: a colour component is between 0 and 1"},
        BrokenArt{"colour_of_two", "polygons:\n  - points: [[0, 0], [1, 0], [1, 1]]\n    fill: [1, 1]\n",
                  "data/art/bad.yaml:3:11: polygons[0].fill: a colour is [r, g, b] or [r, g, b, a]"},
        BrokenArt{"unknown_field",
                  "polygons:\n  - points: [[0, 0], [1, 0], [1, 1]]\n    colour: [1, 1, 1, 1]\n",
                  "data/art/bad.yaml:3:5: polygons[0].colour: unknown field (a polygon has: points, mirror, "
                  "circle, ellipse, fill, outline)"},
        BrokenArt{"nothing_drawn", "polygons:\n  - points: [[0, 0], [1, 0], [1, 1]]\n",
                  "data/art/bad.yaml:2:5: polygons[0]: a polygon needs a fill, an outline or both"},
        BrokenArt{"no_outline_source", "polygons:\n  - fill: [1, 1, 1, 1]\n",
                  "data/art/bad.yaml:2:5: polygons[0]: a polygon needs points, circle or ellipse"},
        BrokenArt{"two_sources",
                  "polygons:\n  - points: [[0, 0], [1, 0], [1, 1]]\n    circle: {center: [0, 0], radius: 1}\n"
                  "    fill: [1, 1, 1, 1]\n",
                  "data/art/bad.yaml:3:13: polygons[0].circle: give only one of points, circle and ellipse "
                  "(points is given)"},
        BrokenArt{"zero_radius",
                  "polygons:\n  - circle: {center: [0, 0], radius: 0}\n    fill: [1, 1, 1, 1]\n",
                  "data/art/bad.yaml:2:38: polygons[0].circle.radius: must be greater than 0"},
        BrokenArt{"few_segments",
                  "polygons:\n  - circle: {center: [0, 0], radius: 1, segments: 2}\n    fill: [1, 1, 1, 1]\n",
                  "data/art/bad.yaml:2:51: polygons[0].circle.segments: a whole number from 3 to 256"},
        BrokenArt{"no_centre", "polygons:\n  - circle: {radius: 1}\n    fill: [1, 1, 1, 1]\n",
                  "data/art/bad.yaml:2:13: polygons[0].circle.center: missing"},
        BrokenArt{"one_radius",
                  "polygons:\n  - ellipse: {center: [0, 0], radii: [1]}\n    fill: [1, 1, 1, 1]\n",
                  "data/art/bad.yaml:2:38: polygons[0].ellipse.radii: radii are [rx, ry]"},
        BrokenArt{"outline_without_width",
                  "polygons:\n  - points: [[0, 0], [1, 0], [1, 1]]\n    outline: {color: [0, 0, 0, 1]}\n",
                  "data/art/bad.yaml:3:14: polygons[0].outline.width: missing"},
        BrokenArt{"negative_width",
                  "polygons:\n  - points: [[0, 0], [1, 0], [1, 1]]\n    outline: {color: [0, 0, 0, 1], "
                  "width: -1}\n",
                  "data/art/bad.yaml:3:43: polygons[0].outline.width: must be greater than 0"},
        BrokenArt{"mirror_not_boolean",
                  "polygons:\n  - points: [[0, 1], [1, 0], [0, -1]]\n    mirror: yes please\n    fill: [1, "
                  "1, 1, 1]\n",
                  "data/art/bad.yaml:3:13: polygons[0].mirror: expected true or false"},
        BrokenArt{
            "mirrored_circle",
            "polygons:\n  - circle: {center: [0, 0], radius: 1}\n    mirror: true\n    fill: [1, 1, 1, 1]\n",
            "data/art/bad.yaml:3:13: polygons[0].mirror: only points can be mirrored"},
        BrokenArt{"no_polygons", "polygons: []\n",
                  "data/art/bad.yaml:1:11: polygons: a list of at least one polygon is needed"},
        BrokenArt{"polygons_missing", "name: f86\n",
                  "data/art/bad.yaml:1:1: name: unknown field (an art file has: polygons)"},
        BrokenArt{"empty_file", "", "data/art/bad.yaml:1:1: an art file is a map with a list of polygons"},
        BrokenArt{"a_list", "- 1\n- 2\n",
                  "data/art/bad.yaml:1:1: an art file is a map with a list of polygons"},
        BrokenArt{"polygon_not_a_map", "polygons:\n  - [0, 0]\n",
                  "data/art/bad.yaml:2:5: polygons[0]: a polygon is a map with points, circle or ellipse"},
        BrokenArt{"bad_yaml", "polygons:\n  - points: [[0, 0], [1, 0], [1, 1]\n    fill: [1, 1, 1, 1]\n",
                  "data/art/bad.yaml:3:5: not valid YAML: end of sequence flow not found"}),
    [](const auto& info) { return std::string(info.param.name); });

// The bow tie's two halves cancel to a signed area of zero, yet it must be refused for crossing
// itself. Both calls go to the same shape, so anything that either one left behind would show in
// the checks at the end.
TEST(VectorShapeTest, HandBuiltRingsThatAreNotSimpleAddNothing) {
    VectorShape s;
    const Vec2 bowTie[] = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
    EXPECT_FALSE(s.AddFill(bowTie, {1, 1, 1, 1}));
    EXPECT_FALSE(s.AddOutline(bowTie, 0.1f, {1, 1, 1, 1}));
    EXPECT_TRUE(s.empty());
    // Looks at the vertices directly as well, so that points added before a ring was refused can't
    // go unnoticed.
    EXPECT_TRUE(s.vertices().empty());
}

}  // namespace
}  // namespace engine
