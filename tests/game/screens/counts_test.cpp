// Counts the game adds to never wrap: near the top of the 32-bit range every adder stops at the
// largest value, and the key stays an int.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include "game/screens/ScreensTestKit.h"

namespace {

using screenstest::Menus;

// Starts a saved count just below the 32-bit limit, drives one route through the menus that adds
// to it, and expects the store to hold exactly the limit. An Adder row supplies the key, the
// starting value and the steps; the shared test body seeds the store, runs the steps and reads the
// key back. Two plain tests then check labels that print values this large.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// The start has to lie closer to kMax than the amount the route adds, or the sum would fit and
// nothing would be held back: kMax - 7 plus 20 is 13 too many.
struct Adder {
    const char* name;
    const char* key;
    int32_t start;
    std::function<void(Menus&)> add;
};

// GoogleTest calls this to describe a parameter; without it a failure would print the struct's raw
// bytes.
void PrintTo(const Adder& a, std::ostream* os) {
    *os << a.name;
}

class NearTheTop : public ::testing::TestWithParam<Adder> {};

TEST_P(NearTheTop, TheSumStopsAtTheLargestValue) {
    const Adder& a = GetParam();
    Menus m;
    m.store().SetInt(a.key, a.start);
    a.add(m);
    EXPECT_EQ(m.store().GetInt(a.key, 0), kMax);
    EXPECT_EQ(m.store().GetFloat(a.key, -1.0f), -1.0f) << "still saved as a whole number";
}

// ASSERT_TRUE needs a function that returns void, and a failure leaves only this helper: the
// calling test still goes on to its checks.
void WatchMediationVideo(Menus& m, const char* scene) {
    m.ads.rewardedAvailable = true;
    m.Load(scene);
    m.Step();
    ASSERT_TRUE(m.Click("Canvas/RewardButton"));
    m.ads.CompleteRewarded(true);
}

INSTANTIATE_TEST_SUITE_P(
    Adders, NearTheTop,
    ::testing::Values(Adder{"ResultsScreenDecorations", "decoration", kMax - 7,
                            [](Menus& m) {
                                m.store().SetInt("score", 2000);  // 20 decorations
                                m.Load("GameOver");
                                m.Step();
                            }},
                      Adder{"AddGold", "decoration", kMax - 5,
                            [](Menus& m) {
                                m.Load("main");
                                m.Step();
                                ASSERT_TRUE(m.Click("Canvas/GoldButton"));  // AddGold(20)
                            }},
                      Adder{"HangarRewardedVideo", "decoration", kMax - 1,
                            [](Menus& m) { WatchMediationVideo(m, "main"); }},
                      Adder{"ResultsRewardedVideo", "decoration", kMax - 19,
                            [](Menus& m) { WatchMediationVideo(m, "GameOver"); }},
                      Adder{"SecondServiceVideo", "decoration", kMax - 3,
                            [](Menus& m) {
                                m.ads.readyPlacements = {"rewardedVideo"};
                                m.Load("main");
                                m.Step();
                                ASSERT_TRUE(m.Click("Canvas/VideoButton"));
                                m.ads.FinishPlacement(game::ShowResult::Finished);
                            }},
                      Adder{"MovesToTheResults", "Interstitial", kMax,
                            [](Menus& m) {
                                m.Load("game");
                                m.Step();
                                ASSERT_TRUE(m.Click("Canvas/Die"));
                                m.Step(16);  // 2 s; no interstitial ready, so the count is kept
                                // The count starts at kMax, so an untouched value would match too;
                                // reaching GameOver shows that the route really ran.
                                EXPECT_EQ(m.scene(), "GameOver");
                            }}),
    [](const ::testing::TestParamInfo<Adder>& i) { return std::string(i.param.name); });

TEST(NearTheTop, TheResultsLabelShowsTheHeldTotal) {
    Menus m;
    // Adding 20 would go 13 past the limit. The label pairs the held total with the full gain of
    // 20, not the 7 that still fitted.
    m.store().SetInt("decoration", 2147483640);
    m.store().SetInt("score", 2000);
    m.Load("GameOver");
    m.Step();
    EXPECT_EQ(m.Text("Canvas/DecorationText"),
              "\uD6C8\uC7A5  " + std::to_string(kMax) + " \uD68D\uB4DD   +20");
}

TEST(NearTheTop, TheHangarShowsTheLargestStartStageWithoutWrapping) {
    Menus m;
    // The label is the saved stage plus one, which would come out as -2147483648 here if it
    // wrapped.
    m.store().SetInt("stageLevel", kMax);
    m.Load("main");
    m.Step();
    EXPECT_EQ(m.Text("Canvas/StageText"), "Stage " + std::to_string(kMax));
}

}  // namespace
