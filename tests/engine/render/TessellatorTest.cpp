#include "engine/render/Tessellator.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

double TriangleArea2(Vec2 a, Vec2 b, Vec2 c) {
    return (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
}

// Even-odd point-in-polygon test, independent of the code under test.
bool Inside(const std::vector<Vec2>& ring, Vec2 p) {
    bool in = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        Vec2 a = ring[i], b = ring[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

std::vector<Vec2> Reversed(std::vector<Vec2> ring) {
    std::reverse(ring.begin(), ring.end());
    return ring;
}

struct FillCase {
    const char* name;
    std::vector<Vec2> ring;
};

class FillTest : public ::testing::TestWithParam<FillCase> {};

// Every case is checked in both windings: the triangles must cover the polygon exactly (their areas
// add up to its area), each must be counter-clockwise and lie inside the polygon. Slivers along an
// edge (a star's points line up across its middle) may straddle it by rounding; they are judged by
// the area they put outside, which must be nil.
TEST_P(FillTest, TrianglesCoverThePolygonInBothWindings) {
    for (bool flip : {false, true}) {
        SCOPED_TRACE(flip ? "clockwise" : "counter-clockwise");
        std::vector<Vec2> ring = flip ? Reversed(GetParam().ring) : GetParam().ring;
        std::vector<int32_t> indices = {99};  // appended to, never cleared
        ASSERT_TRUE(Tessellator::Fill(ring, 10, indices));
        ASSERT_EQ(indices.front(), 99);
        ASSERT_EQ((indices.size() - 1) % 3, 0u);
        double sum = 0, outside = 0;
        for (size_t t = 1; t < indices.size(); t += 3) {
            Vec2 p[3];
            for (int k = 0; k < 3; ++k) {
                int32_t i = indices[t + k] - 10;
                ASSERT_GE(i, 0);
                ASSERT_LT(i, static_cast<int32_t>(ring.size()));
                p[k] = ring[static_cast<size_t>(i)];
            }
            double a2 = TriangleArea2(p[0], p[1], p[2]);
            EXPECT_GT(a2, 0) << "triangle " << (t - 1) / 3 << " is not counter-clockwise";
            Vec2 centroid{(p[0].x + p[1].x + p[2].x) / 3, (p[0].y + p[1].y + p[2].y) / 3};
            if (!Inside(ring, centroid)) outside += a2;
            sum += a2;
        }
        EXPECT_NEAR(sum, std::abs(Tessellator::SignedArea2(ring)), 1e-5);
        EXPECT_LT(outside, 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, FillTest,
    ::testing::Values(
        FillCase{"triangle", {{0, 0}, {1, 0}, {0, 1}}}, FillCase{"square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
        FillCase{"hexagon",
                 {{1, 0}, {0.5f, 0.866f}, {-0.5f, 0.866f}, {-1, 0}, {-0.5f, -0.866f}, {0.5f, -0.866f}}},
        FillCase{"L", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}},
        FillCase{"arrow",
                 {{0, 2}, {1.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -2}, {-0.5f, -2}, {-0.5f, 0.5f}, {-1.5f, 0.5f}}},
        // A reflex corner that sits right on the diagonal of the first convex corner's ear.
        FillCase{"chevron", {{0, 0}, {2, 1}, {4, 0}, {4, 2}, {2, 3}, {0, 2}}},
        FillCase{
            "comb",
            {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
        FillCase{"star",
                 {{0, 1},
                  {0.22f, 0.3f},
                  {0.95f, 0.31f},
                  {0.36f, -0.12f},
                  {0.59f, -0.81f},
                  {0, -0.4f},
                  {-0.59f, -0.81f},
                  {-0.36f, -0.12f},
                  {-0.95f, 0.31f},
                  {-0.22f, 0.3f}}},
        // Points in a straight line along an edge, and tiny art units.
        FillCase{"collinear", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {0, 1}}},
        FillCase{"small",
                 {{0, 0}, {0.003f, 0}, {0.003f, 0.001f}, {0.001f, 0.001f}, {0.001f, 0.003f}, {0, 0.003f}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TessellatorTest, CollinearPointsMakeNoTriangleOfTheirOwn) {
    std::vector<Vec2> ring = {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}};
    std::vector<int32_t> indices;
    ASSERT_TRUE(Tessellator::Fill(ring, 0, indices));
    EXPECT_EQ(indices.size(), 6u);  // two triangles for the square; (1, 0) only lies on an edge
}

TEST(TessellatorTest, RemoveRepeatsKeepsTheSourceIndexOfEachPoint) {
    std::vector<Vec2> ring = {{0, 0}, {0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 0}};
    std::vector<int32_t> kept;
    Tessellator::RemoveRepeats(ring, &kept);
    EXPECT_EQ(ring, (std::vector<Vec2>{{0, 0}, {1, 0}, {1, 1}}));
    EXPECT_EQ(kept, (std::vector<int32_t>{0, 2, 3}));
}

struct SimpleCase {
    const char* name;
    std::vector<Vec2> ring;
    Tessellator::Problem::Kind kind;
    int32_t a, b;
};

class CheckSimpleTest : public ::testing::TestWithParam<SimpleCase> {};

TEST_P(CheckSimpleTest, NamesTheFault) {
    const SimpleCase& c = GetParam();
    Tessellator::Problem p = Tessellator::CheckSimple(c.ring);
    EXPECT_EQ(p.kind, c.kind);
    EXPECT_EQ(p.a, c.a);
    EXPECT_EQ(p.b, c.b);
}

INSTANTIATE_TEST_SUITE_P(
    Rings, CheckSimpleTest,
    ::testing::Values(
        SimpleCase{"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, Tessellator::Problem::None, -1, -1},
        SimpleCase{"two_points", {{0, 0}, {1, 0}}, Tessellator::Problem::TooFewPoints, -1, -1},
        SimpleCase{"flat", {{0, 0}, {1, 0}, {2, 0}}, Tessellator::Problem::DoublesBack, 0, -1},
        SimpleCase{"bow_tie", {{0, 0}, {2, 2}, {2, 0}, {0, 1}}, Tessellator::Problem::EdgesCross, 0, 2},
        // Halves of equal area: the signed area is zero, but what is wrong is the crossing.
        SimpleCase{"even_bow_tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, Tessellator::Problem::EdgesCross, 0, 2},
        // Point 4 lands on the edge from point 0 to point 1 without crossing it.
        SimpleCase{"touching",
                   {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 0}, {0, 2}},
                   Tessellator::Problem::EdgesCross,
                   0,
                   3},
        // The outline runs out to (3, 0) and straight back along itself.
        SimpleCase{
            "spike", {{0, 0}, {3, 0}, {2, 0}, {2, 1}, {0, 1}}, Tessellator::Problem::DoublesBack, 1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// A mitred stroke of width w around a square of side s covers (s + w)² − (s − w)² = 4sw.
TEST(TessellatorTest, StrokeOfASquareCoversTheBandAroundItsEdges) {
    for (bool flip : {false, true}) {
        std::vector<Vec2> ring = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
        if (flip) ring = Reversed(ring);
        std::vector<Vec2> points = {{7, 7}};
        std::vector<int32_t> indices;
        Tessellator::Stroke(ring, 0.2f, points, indices);
        ASSERT_EQ(indices.size() % 3, 0u);
        double area = 0;
        float minX = 1e9f, maxX = -1e9f;
        for (size_t t = 0; t < indices.size(); t += 3) {
            ASSERT_GE(indices[t], 1);  // absolute indices past the points already there
            area +=
                std::abs(TriangleArea2(points[indices[t]], points[indices[t + 1]], points[indices[t + 2]])) /
                2;
        }
        for (size_t i = 1; i < points.size(); ++i) {
            minX = std::min(minX, points[i].x);
            maxX = std::max(maxX, points[i].x);
        }
        EXPECT_NEAR(area, 4 * 2 * 0.2, 1e-4);
        EXPECT_NEAR(minX, -0.1f, 1e-5);
        EXPECT_NEAR(maxX, 2.1f, 1e-5);
    }
}

// A needle-sharp corner would mitre far past the stroke; it is bevelled and stays near the point.
TEST(TessellatorTest, SharpCornersAreBevelled) {
    std::vector<Vec2> ring = {{0, 0}, {10, 0.5f}, {0, 1}};
    std::vector<Vec2> points;
    std::vector<int32_t> indices;
    Tessellator::Stroke(ring, 0.1f, points, indices);
    float maxX = 0;
    for (Vec2 p : points) maxX = std::max(maxX, p.x);
    EXPECT_LT(maxX, 10.2f);
    EXPECT_GT(maxX, 10.0f);
}

}  // namespace
}  // namespace engine
