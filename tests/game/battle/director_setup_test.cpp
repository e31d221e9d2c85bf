// The director's creation and first frame (labels, score, the selected aircraft, the player's
// areas) and where its copies appear.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "game/battle/DirectorRig.h"

namespace {

using battle_test::DirectorRig;

TEST(DirectorLabels, ShowDecorationsScoreAndCount) {
    DirectorRig rig;
    rig.store().SetInt("decoration", 25);
    rig.store().SetInt("score", 50);  // the previous run's
    rig.Build([&](game::GameCantrollor& d) { d.waves = {DirectorRig::Timed(100, {})}; });
    // No frame has run yet, so this label has to be filled while the director is built; the score
    // checks wait for the first frame.
    EXPECT_EQ(rig.decoration->text, "X 25") << "on creation";
    rig.Step();
    EXPECT_EQ(rig.score->text, "0");
    EXPECT_EQ(rig.store().GetInt("score", -7), 0) << "the run starts by saving 0";

    engine::GameObject* controller = &rig.director->gameObject();
    // Messages act at once, with no Step between sending and checking, and AddScore takes an int
    // or a float: 0 + 15 = 15, then 15 + 2.5 = 17.5 becomes 18, then 18 - 20 = -2. Nothing holds
    // the score at zero.
    rig.world().SendMessage(controller, "AddScore", engine::Arg(int32_t{15}));
    EXPECT_EQ(rig.score->text, "15");
    EXPECT_EQ(rig.store().GetInt("score", -7), 15);
    rig.world().SendMessage(controller, "AddScore", engine::Arg(2.5f));  // rounded half away from zero
    EXPECT_EQ(rig.score->text, "18");
    rig.world().SendMessage(controller, "AddScore", engine::Arg(int32_t{-20}));
    EXPECT_EQ(rig.score->text, "-2");
    EXPECT_EQ(rig.store().GetInt("score", -7), -2);

    rig.world().SendMessage(controller, "AddCount", engine::Arg(int32_t{2}));
    rig.world().SendMessage(controller, "AddCount", engine::Arg(int32_t{1}));
    EXPECT_EQ(rig.count->text, "3");
    EXPECT_EQ(rig.director->count, 3);
    EXPECT_EQ(rig.director->score, -2) << "kills do not score by themselves";
}

TEST(DirectorLabels, AScoreNearTheTopStopsAtTheLargestValue) {
    DirectorRig rig;
    rig.Build([&](game::GameCantrollor& d) { d.waves = {DirectorRig::Timed(100, {})}; });
    rig.Step();
    engine::GameObject* controller = &rig.director->gameObject();
    // Set directly so that the next message would overflow: 2147483600 + 100 is 53 past the
    // largest int32_t, and the sum has to stop there instead of wrapping to a negative score.
    rig.director->score = 2147483600;
    rig.world().SendMessage(controller, "AddScore", engine::Arg(int32_t{100}));
    EXPECT_EQ(rig.director->score, 2147483647);
    EXPECT_EQ(rig.score->text, "2147483647");
    EXPECT_EQ(rig.store().GetInt("score", 0), 2147483647);
    rig.director->count = 2147483647;
    rig.world().SendMessage(controller, "AddCount", engine::Arg(int32_t{1}));
    EXPECT_EQ(rig.count->text, "2147483647");
}

class SelectedAircraft : public ::testing::TestWithParam<int32_t> {};

TEST_P(SelectedAircraft, OnlyTheSelectedRosterObjectIsActivated) {
    using G = game::GameCantrollor;
    // The order is the roster index: entry i is the field whose aircraft has to wake for a stored
    // PlayerSelect of i. A further aircraft needs its entry at its own index, and both array sizes
    // raised.
    static constexpr std::array<engine::ObjectRef G::*, 17> kFields = {
        &G::playerF86,  &G::playerMig21,   &G::playerF4,     &G::playerF5,  &G::playerF16,
        &G::playerSu27, &G::playerHarrier, &G::playerMirage, &G::playerT50, &G::playerSu35,
        &G::playerF18,  &G::playerRafale,  &G::playerFa50,   &G::playerF15, &G::playerTypoon,
        &G::playerA10,  &G::playerF35a};
    const int32_t selected = GetParam();
    DirectorRig rig;
    rig.store().SetInt("PlayerSelect", selected);
    std::array<engine::GameObject*, 17> aircraft{};
    for (size_t i = 0; i < aircraft.size(); ++i) {
        aircraft[i] = rig.world().CreateObject("Aircraft" + std::to_string(i));
        // All start inactive, so one that is active later was woken by the director. The test runs
        // no Step, which means the choice has to be made during Build.
        aircraft[i]->SetActive(false);
    }
    rig.Build([&](G& d) {
        d.waves = {DirectorRig::Timed(100, {})};
        for (size_t i = 0; i < aircraft.size(); ++i) d.*kFields[i] = aircraft[i];
    });
    for (size_t i = 0; i < aircraft.size(); ++i)
        EXPECT_EQ(aircraft[i]->activeSelf(), static_cast<int32_t>(i) == selected) << "roster index " << i;
}

// 0 and 16 are the ends of the roster. 17 and -1 lie just outside it, where the comparison is
// false for each index, so no aircraft may wake.
INSTANTIATE_TEST_SUITE_P(Indexes, SelectedAircraft, ::testing::Values(0, 1, 6, 9, 16, 17, -1));

TEST(PlayerAreas, TheCraftGetsTheSpawnAreaAndLendsItsFlyingArea) {
    DirectorRig rig;
    // The four numbers are edges, not a size: least x, least y, greatest x, greatest y. The bounds
    // checked at the end read them that way.
    game::PlayerCtrol* craft = rig.AddPlayer({-2, -1, 3, 4});
    rig.SetEnemyLifetime(100);
    rig.Build([&](game::GameCantrollor& d) {
        d.spawnArea = {-6, -3, 6, 3};
        // With an interval of 0 a line gives one unit per frame, so 40 units take 40 frames, 5 s
        // of the wave's 10.
        d.waves = {DirectorRig::Timed(10, {rig.Line(40, 0, true)})};
    });
    rig.Step();
    EXPECT_EQ(craft->spawnArea, (engine::Rect{-6, -3, 6, 3}));
    EXPECT_EQ(rig.director->moveArea, (engine::Rect{-2, -1, 3, 4}));
    EXPECT_EQ(rig.director->playerObject.get(), &craft->gameObject());

    rig.Step(static_cast<int>(11 / 0.125));
    ASSERT_EQ(rig.spawns.size(), 40u);
    for (const auto& e : rig.spawns.entries()) {
        EXPECT_GE(e.position.x, -2);
        EXPECT_LE(e.position.x, 3);
        EXPECT_GE(e.position.y, -1);
        EXPECT_LE(e.position.y, 4);
    }
}

TEST(PlayerAreas, WithoutACraftInsideUnitsAppearAtTheOrigin) {
    DirectorRig rig;
    rig.SetEnemyLifetime(100);
    // With no craft to lend a flying area, moveArea stays all zeros, and a range from 0 to 0
    // leaves only the origin.
    rig.Build([&](game::GameCantrollor& d) { d.waves = {DirectorRig::Timed(2, {rig.Line(4, 0, true)})}; });
    rig.Step(static_cast<int>(3 / 0.125));
    EXPECT_FALSE(rig.director->playerObject);
    EXPECT_EQ(rig.director->moveArea, (engine::Rect{}));
    ASSERT_EQ(rig.spawns.size(), 4u);
    for (const auto& e : rig.spawns.entries()) {
        EXPECT_EQ(e.position.x, 0);
        EXPECT_EQ(e.position.y, 0);
    }
}

// Every unit makes three draws in a fixed order; replaying them from the generator's state before
// the frame gives the unit's position and the generator's state after it.
TEST(Placement, EachUnitMakesThreeDrawsInOrder) {
    for (bool inside : {false, true}) {
        SCOPED_TRACE(inside ? "inside" : "outside");
        DirectorRig rig;
        rig.AddPlayer({-9, -5, 9, 5});
        rig.SetEnemyLifetime(100);
        // One unit per frame once running.
        rig.Build(
            [&](game::GameCantrollor& d) { d.waves = {DirectorRig::Timed(5, {rig.Line(40, 0, inside)})}; });
        const engine::Rect field = rig.director->spawnArea;
        int checked = 0;
        for (int i = 0; i < 60; ++i) {
            // A copy, so drawing from it does not move the world's generator. It has to be taken
            // before Step, while the state is still the one the unit's draws start from.
            engine::Random replay = rig.world().random();
            const size_t before = rig.spawns.size();
            rig.Step();
            // Frames before the wave is running and after the 40th unit spawn nothing; 60 frames
            // leave room for both.
            if (rig.spawns.size() == before) continue;
            ASSERT_EQ(rig.spawns.size(), before + 1) << "at most one unit per line per frame";
            const engine::Vec3 got = rig.spawns.entries().back().position;
            float x, y;
            if (inside) {
                x = replay.Range(-9.0f, 9.0f);
                y = replay.Range(-5.0f, 5.0f);
                // An inside unit uses two draws and throws the third away, which keeps the
                // generator in step with an outside unit's three.
                replay.Value();
            } else {
                // p picks the pair of edges, q the side, and the third draw the point along it.
                // Both come before the branch, so the order is the same whichever pair is picked.
                const float p = replay.Value();
                const float q = replay.Value();
                if (p > 0.5f) {
                    // Only the least x is used, and the other side mirrors it: a field.x of -7
                    // gives 2 + 7 = 9 or -7 - 2 = -9.
                    x = q > 0.5f ? 2 - field.x : field.x - 2;
                    // With a negative field.y this range runs from high to low. Swapping the ends
                    // would turn the same draw into the mirrored point and fail the exact
                    // comparison below.
                    y = replay.Range(-field.y, field.y);
                } else {
                    y = q > 0.5f ? 2 - field.y : field.y - 2;
                    x = replay.Range(-field.x, field.x);
                }
            }
            EXPECT_EQ(got.x, x);
            EXPECT_EQ(got.y, y);
            EXPECT_EQ(replay.state(), rig.world().random().state()) << "exactly three draws";
            ++checked;
        }
        // The checks above are skipped in frames without a unit, so this count is what fails a run
        // that spawned too few.
        EXPECT_EQ(checked, 40);
    }
}

TEST(Placement, OutsideUnitsLandTwoUnitsBeyondEachOfTheFourEdges) {
    DirectorRig rig;
    rig.SetEnemyLifetime(100);
    rig.Build([&](game::GameCantrollor& d) { d.waves = {DirectorRig::Timed(25, {rig.Line(200)})}; });
    rig.Step(static_cast<int>(27 / 0.125));
    ASSERT_EQ(rig.spawns.size(), 200u);
    int left = 0, right = 0, bottom = 0, top = 0;
    for (const auto& e : rig.spawns.entries()) {
        const engine::Vec3 p = e.position;
        // The area reaches 7 across and 4 up, so the edges lie at 7 + 2 = 9 and 4 + 2 = 6. A unit
        // above or below has an x of at most 7, so testing x first cannot put it in the wrong
        // group.
        if (std::fabs(p.x) == 9) {
            EXPECT_LE(std::fabs(p.y), 4);
            (p.x < 0 ? left : right)++;
        } else {
            ASSERT_EQ(std::fabs(p.y), 6) << p.x << ", " << p.y;
            EXPECT_LE(std::fabs(p.x), 7);
            (p.y < 0 ? bottom : top)++;
        }
        // The copy keeps the template's own depth and turn.
        EXPECT_FLOAT_EQ(p.z, 0.5f);
        EXPECT_FLOAT_EQ(e.object->transform().rotationZ(), 30.0f);
    }
    // Two even choices send about 50 of the 200 units to each edge; 20 leaves wide room for
    // chance.
    EXPECT_GT(left, 20);
    EXPECT_GT(right, 20);
    EXPECT_GT(bottom, 20);
    EXPECT_GT(top, 20);
}

}  // namespace
