/*
 * Checks how a DrawList turns submitted shapes, rectangles, text and free triangles into sorted
 * geometry. Items go into one of several independent layers, Sort puts each layer in drawing
 * order, and the tests then read vertices, indices, runs and texts back. A run is a stretch of
 * triangles or a text that shares one clip, and its `first` points into the indices or the texts
 * depending on its kind. Shapes come from an in-memory ShapeLibrary that the list refers to by
 * pointer, so no art files are needed.
 */
#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A right triangle of side 1 at the origin, in one colour.
VectorShape Triangle(Color c) {
    VectorShape s;
    const Vec2 ring[] = {{0, 0}, {1, 0}, {0, 1}};
    // EXPECT and not ASSERT, since a fatal assertion can only be used in a function that returns
    // void.
    EXPECT_TRUE(s.AddFill(ring, c));
    return s;
}

class DrawListTest : public ::testing::Test {
  protected:
    // The list is given the library while it is still empty; shapes added later are found through
    // the pointer.
    DrawListTest() : list_(&shapes_) { triangle_ = shapes_.Add("triangle", Triangle({1, 1, 1, 1})); }

    // Adds the triangle to the world layer, marked by its x position.
    void AddMarked(float x, int32_t order) {
        // Unit scale and no turn keep the corners at x, x + 1 and x, which is what Marks relies
        // on.
        list_.AddShape(DrawLayer::World, triangle_, DrawTransform{{x, 0}, 0, {1, 1}}, {1, 1, 1, 1}, order);
    }
    // The marks in drawing order, checking that every triangle stays within one item.
    std::vector<float> Marks() const {
        // Call Sort first. The order is read from the indices, as they decide what is drawn when.
        auto v = list_.Vertices(DrawLayer::World);
        auto ix = list_.Indices(DrawLayer::World);
        std::vector<float> marks;
        for (size_t t = 0; t < ix.size(); t += 3) {
            // The first corner of the triangle lies at its local origin, so its x is the mark
            // itself. An index that strayed into another item would break the x + 1 and x pattern
            // checked next.
            float x = v[ix[t]].x;
            EXPECT_FLOAT_EQ(v[ix[t + 1]].x, x + 1) << "triangle " << t / 3 << " mixes items";
            EXPECT_FLOAT_EQ(v[ix[t + 2]].x, x) << "triangle " << t / 3 << " mixes items";
            marks.push_back(x);
        }
        return marks;
    }

    // Declared before the list so that it is built first and destroyed last, as the list keeps a
    // pointer to it.
    ShapeLibrary shapes_;
    ShapeId triangle_;
    DrawList list_;
};

TEST_F(DrawListTest, WorldDrawsBySortingOrderThenBySubmission) {
    const int32_t orders[] = {5, -1, 5, 0, -1, 5, 0};
    for (int i = 0; i < 7; ++i) AddMarked(static_cast<float>(10 * i), orders[i]);
    list_.Sort();
    // Order -1 holds marks 10 and 40, order 0 holds 30 and 60, and order 5 holds 0, 20 and 50.
    // Equal orders keep the sequence in which they were added.
    EXPECT_EQ(Marks(), (std::vector<float>{10, 40, 30, 60, 0, 20, 50}));
    ASSERT_EQ(list_.Runs(DrawLayer::World).size(), 1u);  // one batch for the whole layer
    // Seven triangles of three indices each.
    EXPECT_EQ(list_.Runs(DrawLayer::World)[0].count, 21u);

    // Sorting again changes nothing; adding more and sorting again slots them in.
    list_.Sort();
    EXPECT_EQ(Marks(), (std::vector<float>{10, 40, 30, 60, 0, 20, 50}));
    AddMarked(70, 0);
    AddMarked(80, -5);
    list_.Sort();
    // 80 has the lowest order and goes to the front; 70 shares order 0 with 30 and 60 and was
    // added after them.
    EXPECT_EQ(Marks(), (std::vector<float>{80, 10, 40, 30, 60, 70, 0, 20, 50}));
}

TEST_F(DrawListTest, ClearEmptiesEveryLayer) {
    AddMarked(0, 0);
    list_.AddRect(DrawLayer::ScreenCanvas, {0, 0, 10, 10}, {1, 1, 1, 1});
    list_.AddText(DrawLayer::AdOverlay, "ad", 20, {1, 1, 1, 1}, TextAlign::MiddleCenter, {0, 0, 100, 40});
    list_.Clear();
    // The shape id still works after Clear, because the shapes belong to the library and not to
    // the list.
    AddMarked(5, 0);
    list_.Sort();
    EXPECT_EQ(Marks(), (std::vector<float>{5}));
    for (DrawLayer l : {DrawLayer::WorldCanvas, DrawLayer::ScreenCanvas, DrawLayer::AdOverlay}) {
        EXPECT_TRUE(list_.Vertices(l).empty());
        EXPECT_TRUE(list_.Runs(l).empty());
        EXPECT_TRUE(list_.Texts(l).empty());
    }
}

TEST_F(DrawListTest, ShapesAreScaledTurnedMovedAndTinted) {
    ShapeId pink = shapes_.Add("pink", Triangle({1, 0.5f, 1, 1}));
    list_.AddShape(DrawLayer::World, pink, DrawTransform{{10, 20}, 90, {2, 3}}, {1, 1, 0.5f, 0.5f});
    list_.AddShape(DrawLayer::World, ShapeId{}, DrawTransform{}, {1, 1, 1, 1});    // no art: nothing
    list_.AddShape(DrawLayer::World, ShapeId{99}, DrawTransform{}, {1, 1, 1, 1});  // not ours: nothing
    list_.Sort();
    auto v = list_.Vertices(DrawLayer::World);
    // Only the pink triangle's corners are there, so the two calls with unusable ids added
    // nothing.
    ASSERT_EQ(v.size(), 3u);
    // Scale comes first, then the counterclockwise turn, then the move to (10, 20). With the steps
    // in another order the unequal scale would give other corners.
    const Vec2 expected[] = {{10, 20}, {10, 22}, {7, 20}};  // (1,0)→(2,0)→(0,2); (0,1)→(0,3)→(−3,0)
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(v[i].x, expected[i].x, 1e-5);
        // A small tolerance, as the sine and cosine of 90 degrees are not exact in floating point.
        EXPECT_NEAR(v[i].y, expected[i].y, 1e-5);
        EXPECT_EQ(v[i].r, 255);
        // Shape colour times tint: 0.5 × 1 is 127.5 of 255, rounded to 128. Blue and alpha get
        // their half from the tint instead.
        EXPECT_EQ(v[i].g, 128);
        EXPECT_EQ(v[i].b, 128);
        EXPECT_EQ(v[i].a, 128);
    }
}

TEST_F(DrawListTest, TextAndClipsSplitRunsInOrder) {
    const DrawLayer ui = DrawLayer::ScreenCanvas;
    list_.AddRect(ui, {0, 0, 100, 50}, {0, 0, 0, 1});
    list_.AddRect(ui, {10, 10, 20, 5}, {1, 0, 0, 1});
    list_.AddText(ui, "점수 120", 24, {1, 1, 1, 1}, TextAlign::MiddleLeft, {0, 0, 100, 50});
    list_.PushClip(ui, {0, 0, 50, 50});
    // Reaches above and to the right of the first clip. What they share is x from 25 to 50 and y
    // from 0 to 30.
    list_.PushClip(ui, {25, -10, 100, 40});
    list_.AddRect(ui, {0, 0, 60, 60}, {0, 1, 0, 1});
    list_.PopClip(ui);
    // Only the outer clip is left on the stack here, so this text gets clip 0.
    list_.AddText(ui, "row", 18, {1, 1, 1, 1}, TextAlign::UpperRight, {0, 0, 50, 20}, 0, true);
    list_.PopClip(ui);
    list_.PopClip(ui);  // one too many: ignored
    list_.AddRect(ui, {0, 0, 5, 5}, {0, 0, 1, 1});
    list_.Sort();

    auto runs = list_.Runs(ui);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].kind, DrawRun::Triangles);
    EXPECT_EQ(runs[0].first, 0u);
    // Two rectangles of six indices each join into one run, since nothing between them changes the
    // kind or the clip.
    EXPECT_EQ(runs[0].count, 12u);
    EXPECT_EQ(runs[0].clip, -1);
    EXPECT_EQ(runs[1].kind, DrawRun::Text);
    EXPECT_EQ(runs[2].kind, DrawRun::Triangles);
    EXPECT_EQ(runs[2].clip, 1);
    EXPECT_EQ(runs[3].kind, DrawRun::Text);
    EXPECT_EQ(runs[3].clip, 0);
    EXPECT_EQ(runs[4].kind, DrawRun::Triangles);
    // Text takes no indices: 12 from the first run and 6 from the clipped rectangle put this one
    // at 18.
    EXPECT_EQ(runs[4].first, 18u);
    EXPECT_EQ(runs[4].clip, -1);

    auto clips = list_.Clips(ui);
    // Popping does not remove a clip from this list, because runs still refer to it by index when
    // they are drawn.
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[1], (Rect{25, 0, 25, 30}));  // nested clips intersect

    // For a text run, `first` is a position in Texts.
    const DrawText& score = list_.Texts(ui)[runs[1].first];
    EXPECT_EQ(list_.TextOf(score), "점수 120");
    EXPECT_EQ(score.align, TextAlign::MiddleLeft);
    EXPECT_FLOAT_EQ(score.size, 24);
    const DrawText& row = list_.Texts(ui)[runs[3].first];
    EXPECT_EQ(list_.TextOf(row), "row");
    EXPECT_TRUE(row.wrap);
}

TEST_F(DrawListTest, CanvasItemsFollowTheirSortingOrderToo) {
    const DrawLayer ui = DrawLayer::WorldCanvas;
    // Submitted first but with order 1, so the rectangle, at the default order 0, must come out
    // underneath.
    list_.AddText(ui, "on top", 1, {1, 1, 1, 1}, TextAlign::MiddleCenter, {0, 0, 2, 1}, 1);
    list_.AddRect(ui, {0, 0, 2, 1}, {0, 0, 0, 1});
    list_.Sort();
    auto runs = list_.Runs(ui);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].kind, DrawRun::Triangles);
    EXPECT_EQ(runs[1].kind, DrawRun::Text);
}

TEST_F(DrawListTest, FreeTrianglesAndQuadsKeepTheirOwnColours) {
    const DrawVertex fan[] = {{0, 0, 255, 0, 0, 255}, {1, 0, 0, 255, 0, 255}, {0, 1, 0, 0, 255, 255}};
    const int32_t indices[] = {0, 1, 2, 0, 1};  // a stray pair is not a triangle
    list_.AddTriangles(DrawLayer::World, fan, indices);
    const Vec2 quad[4] = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};
    list_.AddQuad(DrawLayer::World, quad, {0, 0, 0, 0.5f});
    list_.Sort();
    auto v = list_.Vertices(DrawLayer::World);
    auto ix = list_.Indices(DrawLayer::World);
    ASSERT_EQ(v.size(), 7u);
    EXPECT_EQ(v[1].g, 255);
    EXPECT_EQ(v[3].a, 128);
    // The quad's own corners 0 to 3 are shifted by the three vertices already there, giving 3 to
    // 6, and it is split along the diagonal from its first to its third corner.
    EXPECT_EQ(std::vector<int32_t>(ix.begin(), ix.end()), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 3, 5, 6}));
}

TEST_F(DrawListTest, MapMovesPositionsIntoRenderPixels) {
    Viewport view;
    view.SetScreenSize(2000, 900);
    AddMarked(0, 0);
    list_.Sort();
    // Deliberately the wrong size: Map has to resize it to the number of vertices.
    std::vector<DrawVertex> out(17);
    DrawList::Map(list_.Vertices(DrawLayer::World), view.WorldToRender(), out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_FLOAT_EQ(out[0].x, 1000);  // the world origin is the middle of the window
    EXPECT_FLOAT_EQ(out[0].y, 450);
    EXPECT_FLOAT_EQ(out[1].x, 1090);  // 90 pixels per unit; render y grows downwards
    // One unit up is 90 pixels less: 450 - 90 = 360.
    EXPECT_FLOAT_EQ(out[2].y, 360);
    EXPECT_EQ(out[2].a, 255);
}

}  // namespace
}  // namespace engine
