// Touch steering: absolute drag turning, tap counting, the double-tap flight to the marker.
#include "game/player/PlayerRotate.h"
#include "game/progress/PlayerStatus.h"
#include "steer_support.h"

namespace {

using game::PlayerRotate;
using steertest::SteerField;

PlayerRotate* Rotate(SteerField& f) {
    return f.player->GetComponent<PlayerRotate>();
}

TEST(SteerDrag, TurnIsAbsoluteOverTheWholeBattle) {
    SteerField f;
    f.game->PointerDown(100, 300);
    f.Step();
    f.game->PointerMove(130, 300);
    f.Step();
    EXPECT_FLOAT_EQ(f.player->transform().rotationZ(), 30);
    f.game->PointerUp(130, 300);
    f.Step(6);  // past the double-tap window, so the next press is a fresh first tap
    EXPECT_FLOAT_EQ(f.player->transform().rotationZ(), 30);

    f.game->PointerDown(500, 200);
    f.Step();
    EXPECT_FLOAT_EQ(f.player->transform().rotationZ(), 30);  // no jump at the new press
    f.game->PointerMove(490, 200);
    f.Step();
    EXPECT_FLOAT_EQ(f.player->transform().rotationZ(), 20);
    f.game->PointerMove(490, 20);  // vertical movement is ignored
    f.Step();
    EXPECT_FLOAT_EQ(f.player->transform().rotationZ(), 20);
    EXPECT_FLOAT_EQ(Rotate(f)->dragPixels(), 20);
    EXPECT_EQ(f.craft(), (engine::Vec3{0, 0, 0}));
}

TEST(SteerDrag, AngleSpeedScalesThePixels) {
    SteerField f;
    Rotate(f)->angleSpeed = 0.5f;
    f.game->PointerDown(100, 300);
    f.Step();
    f.game->PointerMove(40, 300);
    f.Step();
    EXPECT_FLOAT_EQ(f.player->transform().rotationZ(), -30);
}

TEST(SteerTap, SingleTapsNeverMoveTheCraftAndAreForgottenAfterTheWindow) {
    SteerField f;
    f.Tap(3, 1);  // press in frame 1, at 0.125 s: forgotten in the first frame at 0.625 s or later
    EXPECT_EQ(Rotate(f)->tapCount(), 1);
    f.Step(1);  // frame 3
    EXPECT_EQ(Rotate(f)->tapCount(), 1);
    f.Step(1);  // frame 4
    EXPECT_EQ(Rotate(f)->tapCount(), 1);
    f.Step(1);  // frame 5
    EXPECT_EQ(Rotate(f)->tapCount(), 0);
    f.Step(10);
    f.Tap(-2, 2);
    f.Step(10);
    EXPECT_EQ(f.craft(), (engine::Vec3{0, 0, 0}));
    EXPECT_FALSE(Rotate(f)->click);
    EXPECT_EQ(f.Markers(), 0);
}

TEST(SteerFlight, DoubleTapPlacesTheMarkerAtTheSecondTapAndFliesToIt) {
    SteerField f;
    f.Tap(-1, 1);  // frames 1–2, nowhere near the second tap
    f.game->PointerDownWorld(2, 0);
    f.Step();  // frame 3: the press that completes the double tap
    ASSERT_EQ(f.Markers(), 1);
    EXPECT_NEAR((f.Marker()->transform().position() - engine::Vec3{2, 0, 0}).Length(), 0, 1e-4f);
    EXPECT_FALSE(Rotate(f)->click);  // placing the marker ends move mode for this step...
    // ... which still turns the craft toward it (over the drag angle the press set) and steps.
    EXPECT_NEAR(f.player->transform().rotationZ(), -90, 1e-3f);
    EXPECT_NEAR(f.craft().x, 0.5f, 1e-4f);
    EXPECT_EQ(Rotate(f)->tapCount(), 2);

    f.game->PointerUpWorld(2, 0);
    f.Step();  // frame 4: count still 2, so move mode is back on
    EXPECT_TRUE(Rotate(f)->click);
    EXPECT_NEAR(f.craft().x, 1.0f, 1e-4f);

    f.Step();  // frame 5: the first tap is forgotten; move mode holds and the flight goes on
    EXPECT_EQ(Rotate(f)->tapCount(), 0);
    EXPECT_NEAR(f.craft().x, 1.5f, 1e-4f);
    f.Step();  // frame 6: arrival
    EXPECT_NEAR(f.craft().x, 2.0f, 1e-4f);
    EXPECT_FALSE(Rotate(f)->click);
    EXPECT_EQ(f.Markers(), 0);
    f.Step(5);
    EXPECT_NEAR(f.craft().x, 2.0f, 1e-4f);
}

TEST(SteerFlight, StopsWhenTheWindowEndsRightAfterPlacingAndResumesTowardTheSameMarker) {
    SteerField f;
    f.Tap(0, 0);                     // frames 1–2
    f.Step();                        // frame 3
    f.game->PointerDownWorld(3, 0);  // frame 4: the last frame before the first tap is forgotten
    f.Step();
    f.game->PointerUpWorld(3, 0);
    ASSERT_EQ(f.Markers(), 1);
    EXPECT_NEAR(f.craft().x, 0.5f, 1e-4f);
    f.Step(6);  // the window has closed: move mode was never re-entered, the craft waits
    EXPECT_NEAR(f.craft().x, 0.5f, 1e-4f);
    EXPECT_FALSE(Rotate(f)->click);
    EXPECT_EQ(f.Markers(), 1);

    // A new double tap elsewhere places nothing new: it resumes toward the existing marker and,
    // with move mode now held, keeps going after the taps are forgotten, until it arrives.
    f.Tap(-4, 2);
    f.game->PointerDownWorld(-4, 2);
    f.Step();
    f.game->PointerUpWorld(-4, 2);
    EXPECT_EQ(f.Markers(), 1);
    EXPECT_NEAR(f.craft().x, 1.0f, 1e-4f);
    EXPECT_NEAR(f.player->transform().rotationZ(), -90, 1e-3f);
    f.Step(3);
    EXPECT_EQ(Rotate(f)->tapCount(), 0);
    EXPECT_TRUE(Rotate(f)->click);
    EXPECT_NEAR(f.craft().x, 2.5f, 1e-4f);
    f.Step();
    EXPECT_NEAR(f.craft().x, 3.0f, 1e-4f);
    EXPECT_EQ(f.Markers(), 0);
    EXPECT_FALSE(Rotate(f)->click);
}

TEST(SteerFlight, ThirdTapDuringTheFlightPlacesNothingNew) {
    SteerField f;
    f.Tap(0, 0);
    f.Tap(0, -4);  // marker at (0, −4); the craft heads down
    ASSERT_EQ(f.Markers(), 1);
    f.Tap(4, 4);
    EXPECT_EQ(f.Markers(), 1);
    EXPECT_NEAR((f.Marker()->transform().position() - engine::Vec3{0, -4, 0}).Length(), 0, 1e-4f);
    EXPECT_NEAR(f.craft().y, -2.0f, 1e-4f);
    EXPECT_NEAR(f.player->transform().rotationZ(), -180, 1e-3f);
}

TEST(SteerFlight, MarkerWithinOneStepIsReachedAndRemovedInTheSameFrame) {
    SteerField f;
    f.Tap(0, 0);
    f.game->PointerDownWorld(0.3f, 0.2f);
    f.Step();
    EXPECT_EQ(f.Markers(), 0);  // placed, reached and removed in this one frame
    EXPECT_NEAR(f.craft().x, 0.3f, 1e-4f);
    EXPECT_NEAR(f.craft().y, 0.2f, 1e-4f);
    EXPECT_FALSE(Rotate(f)->click);
    EXPECT_EQ(Rotate(f)->tapCount(), 0);
}

TEST(SteerFlight, StepLengthFollowsTheAircraftSpeedPerFrameNotPerSecond) {
    SteerField f;
    auto* status = f.player->GetComponent<game::PlayerStatus>();
    f.Tap(0, 0);
    f.Tap(5, 0);  // frame 3 step 0.5, frame 4 step 0.5
    EXPECT_NEAR(f.craft().x, 1.0f, 1e-4f);
    status->status.spd = 0.25f;
    f.Step();
    EXPECT_FLOAT_EQ(Rotate(f)->posSpeed, 0.25f);
    EXPECT_NEAR(f.craft().x, 1.25f, 1e-4f);
}

TEST(SteerFlight, StepLengthDoesNotDependOnTheFrameTime) {
    SteerField fast(1.0f / 60);
    fast.Tap(0, 0);
    fast.Tap(5, 0);
    EXPECT_NEAR(fast.craft().x, 1.0f, 1e-4f);
}

TEST(SteerFlight, MarkerRemovedByOthersStopsTheCraftAndNoneIsPlacedWithoutAPress) {
    SteerField f;
    f.Tap(0, 0);
    f.Tap(-5, 0);
    ASSERT_EQ(f.Markers(), 1);
    f.world().Destroy(f.Marker());
    f.Step();
    const engine::Vec3 stopped = f.craft();
    const float heading = f.player->transform().rotationZ();
    f.Step(6);
    EXPECT_EQ(f.Markers(), 0);
    EXPECT_EQ(f.craft(), stopped);
    EXPECT_FLOAT_EQ(f.player->transform().rotationZ(), heading);
}

}  // namespace
