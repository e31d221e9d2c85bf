// The ad placements in the menu scenes: banners, rewarded-video buttons of both services and what
// each outcome grants.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ads/VideoAdButton.h"
#include "game/screens/ScreensTestKit.h"

namespace {

using screenstest::LogLine;
using screenstest::Menus;

TEST(Banner, ShownAtTheTopInTheMenusAndHiddenInTheBattle) {
    Menus m;
    m.Load("main");
    m.Step();
    EXPECT_TRUE(m.ads.bannerVisible);
    EXPECT_EQ(m.ads.bannerPosition, game::BannerPosition::Top);
    EXPECT_EQ(m.ads.bannerType, game::BannerType::SmartBanner);
    m.Load("game");
    EXPECT_EQ(m.ads.initializeCalls, 1);  // on the battle's creation, the service is already up
    m.Step();
    EXPECT_FALSE(m.ads.bannerVisible);
    m.Load("GameOver");
    m.Step();
    EXPECT_TRUE(m.ads.bannerVisible);
    // One show for each menu entered, main and GameOver, and one hide for the battle between them.
    EXPECT_EQ(m.ads.bannerShows, 2);
    EXPECT_EQ(m.ads.bannerHides, 1);
}

// Both menus carry the mediation service's rewarded button; each completed video grants 20.
class RewardedVideo : public ::testing::TestWithParam<const char*> {};

TEST_P(RewardedVideo, TheButtonWorksExactlyWhenAVideoIsAvailableAndOnlyACompletedOneGrants) {
    Menus m;
    m.store().SetInt("decoration", 10);
    m.Load(GetParam());
    m.Step();
    auto* button = m.Get<engine::Button>("Canvas/RewardButton");
    EXPECT_FALSE(button->interactable);
    EXPECT_FALSE(m.Click("Canvas/RewardButton"));
    m.ads.rewardedAvailable = true;
    EXPECT_FALSE(button->interactable);  // not before the next frame
    m.Step();
    EXPECT_TRUE(button->interactable);

    ASSERT_TRUE(m.Click("Canvas/RewardButton"));
    EXPECT_EQ(m.ads.rewardedShows, 1);
    m.Step();
    // rewardedAvailable is still true here, so it is the open video that disables the button.
    EXPECT_FALSE(button->interactable);  // one video at a time
    m.ads.CompleteRewarded(true);
    // 10 from the start plus 20 for the video.
    EXPECT_EQ(m.store().GetInt("decoration", 0), 30);
    m.ads.CompleteRewarded(true);  // a service answering twice still grants once
    EXPECT_EQ(m.store().GetInt("decoration", 0), 30);

    m.Step();
    ASSERT_TRUE(m.Click("Canvas/RewardButton"));
    m.ads.CompleteRewarded(false);  // closed early
    EXPECT_EQ(m.store().GetInt("decoration", 0), 30);
    EXPECT_EQ(m.ads.rewardedShows, 2);

    // Asked again at the press: a video that went away in the meantime is not requested.
    m.Step();
    m.ads.rewardedAvailable = false;
    // The last frame left the button interactable and no frame has run since, so the press reaches
    // the handler. The handler has to ask for availability itself, and the count of shows stays at
    // 2.
    button->Click();
    EXPECT_EQ(m.ads.rewardedShows, 2);
}

// Each value is the scene name that GetParam() hands to Load, so a scene added here needs its
// button at Canvas/RewardButton too.
INSTANTIATE_TEST_SUITE_P(Scenes, RewardedVideo, ::testing::Values("main", "GameOver"));

TEST(RewardedVideo, AVideoWatchedInTheHangarUnlocksAnAircraftOnTheNextFrame) {
    Menus m;
    m.store().SetInt("decoration", 10);
    m.ads.rewardedAvailable = true;
    m.Load("main");
    m.Step();
    // With 10 the row stays locked, with 30 it opens. The text and the row are checked only after
    // another Step, because they follow the stored number on the next frame.
    EXPECT_FALSE(m.Active("Canvas/List/Row1/Toggle"));
    ASSERT_TRUE(m.Click("Canvas/RewardButton"));
    m.ads.CompleteRewarded(true);
    m.Step();
    EXPECT_EQ(m.Text("Canvas/DecorationText"), "X 30");
    EXPECT_TRUE(m.Active("Canvas/List/Row1/Toggle"));
}

TEST(RewardedVideo, AVideoThatNeverEndsIsEndedByTheWatchdogWithoutAReward) {
    game::AdGuardSettings guards;
    guards.mediation.rewardedSeconds = 1;
    Menus m(guards);
    m.ads.rewardedAvailable = true;
    m.Load("main");
    m.Step();
    ASSERT_TRUE(m.Click("Canvas/RewardButton"));
    m.Step(8);  // 1 s: ended at this frame's end
    // The watchdog ended the video after the button had been updated for that frame, so the button
    // needs one more frame to open again.
    m.Step();
    EXPECT_TRUE(m.Get<engine::Button>("Canvas/RewardButton")->interactable);  // free for the next one
    m.ads.CompleteRewarded(true);                                             // too late
    // The store started empty, so a late reward would show up as 20.
    EXPECT_EQ(m.store().GetInt("decoration", 0), 0);
}

// One outcome of a show: what the service reports, what the store then holds and the one line that
// is logged. The name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
struct PlacementOutcome {
    const char* name;
    game::ShowResult result;
    int32_t granted;
    LogLine line;
};

class SecondService : public ::testing::TestWithParam<PlacementOutcome> {};

TEST_P(SecondService, AFinishedVideoGrantsTenAndEveryOutcomeIsLogged) {
    const PlacementOutcome& c = GetParam();
    Menus m;
    m.Load("main");
    m.Step();
    auto* button = m.Get<engine::Button>("Canvas/VideoButton");
    EXPECT_FALSE(button->interactable);
    m.ads.readyPlacements = {"rewardedVideo"};
    m.Step();
    EXPECT_TRUE(button->interactable);
    ASSERT_TRUE(m.Click("Canvas/VideoButton"));
    EXPECT_EQ(m.ads.placementShows, (std::vector<std::string>{"rewardedVideo"}));
    // Drops whatever loading and clicking logged, so the comparison below demands exactly one
    // line, from the result alone.
    m.log.clear();
    m.ads.FinishPlacement(c.result);
    EXPECT_EQ(m.store().GetInt("decoration", 0), c.granted);
    EXPECT_EQ(m.log, (std::vector<LogLine>{c.line}));
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, SecondService,
    ::testing::Values(
        PlacementOutcome{"Finished",
                         game::ShowResult::Finished,
                         10,
                         {engine::LogLevel::Info, "Video completed - Offer a reward to the player"}},
        PlacementOutcome{"Skipped",
                         game::ShowResult::Skipped,
                         0,
                         {engine::LogLevel::Warning, "Video was skipped - Do NOT reward the player"}},
        PlacementOutcome{
            "Failed", game::ShowResult::Failed, 0, {engine::LogLevel::Error, "Video failed to show"}}),
    [](const ::testing::TestParamInfo<PlacementOutcome>& i) { return std::string(i.param.name); });

TEST(SecondService, ReadinessFollowsThePlacementIdButTheRewardedVideoIsWhatIsShown) {
    Menus m;
    m.Load("main");
    m.Get<game::VideoAdButton>("Canvas/VideoButton")->placementId = "video";
    // Only the changed id is ready, not rewardedVideo, so the button can open only by asking about
    // placementId. The show request names rewardedVideo all the same.
    m.ads.readyPlacements = {"video"};
    m.Step();
    ASSERT_TRUE(m.Click("Canvas/VideoButton"));
    EXPECT_EQ(m.ads.placementShows, (std::vector<std::string>{"rewardedVideo"}));
}

TEST(NoAdServices, NothingIsAvailableAndTheMenusStillWork) {
    Menus m(game::AdGuardSettings(), /*installAds=*/false);
    m.store().SetInt("decoration", 5);
    m.Load("main");
    m.Step();
    EXPECT_FALSE(m.Get<engine::Button>("Canvas/RewardButton")->interactable);
    EXPECT_FALSE(m.Get<engine::Button>("Canvas/VideoButton")->interactable);
    // Opened by hand, because a disabled button swallows the click before the handler sees it. No
    // Step may come in between, as the next frame would disable it again. The handler then has to
    // cope without a service, and the 5 stays untouched.
    m.Get<engine::Button>("Canvas/RewardButton")->interactable = true;
    ASSERT_TRUE(m.Click("Canvas/RewardButton"));
    EXPECT_EQ(m.store().GetInt("decoration", 0), 5);
}

}  // namespace
