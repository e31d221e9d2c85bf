// A press and a release are each seen by exactly one logic frame, however the events fall between
// frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/PointerLatch.h"

namespace platform {
using engine::PointerState;
namespace {

// One letter per frame: P pressed, R released, H held, '.' none of these.
std::string Frames(PointerLatch& latch, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        PointerState p = latch.Consume();
        s += p.pressed && p.released ? '!' : p.pressed ? 'P' : p.released ? 'R' : p.held ? 'H' : '.';
    }
    return s;
}

TEST(PointerLatch, AClickQuickerThanAFrameIsAPressThenARelease) {
    PointerLatch latch;
    latch.Down(10, 20);
    latch.Up(12, 22);
    EXPECT_EQ(latch.pendingEdges(), 2u);
    PointerState first = latch.Consume();
    EXPECT_TRUE(first.pressed);
    EXPECT_TRUE(first.held);
    EXPECT_FALSE(first.released);
    EXPECT_EQ(first.x, 10);  // where it went down, not beyond the next edge
    PointerState second = latch.Consume();
    EXPECT_TRUE(second.released);
    EXPECT_FALSE(second.held);
    EXPECT_EQ(second.x, 12);
    EXPECT_EQ(Frames(latch, 2), "..");
}

TEST(PointerLatch, EventsBetweenFramesInOrder) {
    struct Case {
        const char* name;
        std::vector<std::vector<char>> perFrame;  // events before each frame: d(own) m(ove) u(p)
        std::string seen;
    } cases[] = {
        {"held across frames", {{'d'}, {}, {'m'}, {'u'}, {}}, "PHHR."},
        {"double click in one frame", {{'d', 'u', 'd', 'u'}, {}, {}, {}, {}}, "PRPR."},
        {"release and press again in one frame", {{'d'}, {'u', 'd'}, {}, {'u'}}, "PRPR"},
        {"a release while up is nothing", {{'u'}, {'d'}, {'d'}, {'u'}}, ".PHR"},
        {"no frame for a while", {{'d'}, {}, {}, {}}, "PHHH"},
    };
    for (const Case& c : cases) {
        PointerLatch latch;
        std::string seen;
        float x = 0;
        for (const auto& events : c.perFrame) {
            for (char e : events) {
                x += 1;
                if (e == 'd') latch.Down(x, 0);
                if (e == 'm') latch.Move(x, 0);
                if (e == 'u') latch.Up(x, 0);
            }
            seen += Frames(latch, 1);
        }
        EXPECT_EQ(seen, c.seen) << c.name;
    }
}

TEST(PointerLatch, MovesApplyUpToTheNextEdgeAndCollapseWhileWaiting) {
    PointerLatch latch;
    latch.Down(0, 0);
    latch.Move(5, 5);
    latch.Up(6, 6);
    latch.Move(9, 9);  // hovering after the release
    PointerState f1 = latch.Consume();
    EXPECT_TRUE(f1.pressed);
    EXPECT_EQ(f1.x, 5);  // the move before the release, not the release's position
    PointerState f2 = latch.Consume();
    EXPECT_TRUE(f2.released);
    EXPECT_EQ(f2.x, 9);  // moves after the last edge come with it
    for (int i = 0; i < 1000; ++i) latch.Move(static_cast<float>(i), 0);
    EXPECT_EQ(latch.pendingEdges(), 0u);
    EXPECT_EQ(latch.Consume().x, 999);
}

}  // namespace
}  // namespace platform
