// The health bar follows the active aircraft and switches its first two parts on.
#include "game/player/FollowHPbar.h"
#include "steer_support.h"

namespace {

using steertest::SteerField;

TEST(SteerHealthBar, FollowsOneUnitBelowAndSwitchesOnTheFirstTwoParts) {
    SteerField f;
    engine::GameObject* bar = f.world().FindByPath("HPBar");
    f.player->transform().SetPosition({2, 3, 0});
    f.Step();
    EXPECT_EQ(bar->transform().position(), (engine::Vec3{2, 2, 0}));
    EXPECT_TRUE(f.world().FindByPath("HPBar/Frame")->activeSelf());
    EXPECT_TRUE(f.world().FindByPath("HPBar/Fill")->activeSelf());
    EXPECT_FALSE(f.world().FindByPath("HPBar/Extra")->activeSelf());

    // Also while the craft flies to a marker. The flight step runs after every per-frame update
    // (it is a scheduled call), so the bar is placed from where the craft was at the frame's start.
    f.Tap(0, 0);
    f.Tap(-6, 3);
    for (int i = 0; i < 4; ++i) {
        const engine::Vec3 before = f.player->transform().position();
        f.Step();
        ASSERT_NE(f.player->transform().position(), before);
        EXPECT_EQ(bar->transform().position(), (before + engine::Vec3{0, -1, 0}));
    }
}

TEST(SteerHealthBar, StaysFrozenWhileThereIsNoActiveAircraft) {
    SteerField f;
    engine::GameObject* bar = f.world().FindByPath("HPBar");
    f.player->SetActive(false);
    f.Step(2);
    EXPECT_EQ(bar->transform().position(), (engine::Vec3{7, 7, 0}));
    EXPECT_FALSE(f.world().FindByPath("HPBar/Frame")->activeSelf());

    f.player->SetActive(true);
    f.Step();
    EXPECT_EQ(bar->transform().position(), (engine::Vec3{0, -1, 0}));
    f.player->SetActive(false);
    f.player->transform().SetPosition({5, 5, 0});
    f.Step(2);
    EXPECT_EQ(bar->transform().position(), (engine::Vec3{0, -1, 0}));
    EXPECT_TRUE(f.world().FindByPath("HPBar/Frame")->activeSelf());
}

TEST(SteerHealthBar, BarWithOnePartSwitchesThatOneOnAndFollows) {
    SteerField f;
    engine::GameObject* bar = f.world().CreateObject("SmallBar");
    engine::GameObject* part = f.world().CreateObject("Part");
    part->transform().SetParent(&bar->transform(), false);
    part->SetActive(false);
    bar->AddComponent<game::FollowHPbar>()->offset = {1, 0, 0};
    f.player->transform().SetPosition({-3, 1, 0});
    f.Step(2);
    EXPECT_TRUE(part->activeSelf());
    EXPECT_EQ(bar->transform().position(), (engine::Vec3{-2, 1, 0}));
}

}  // namespace
