// The ad services' ending rules (guards) and the desktop house-ad stand-in.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "game/ads/GuardedMediation.h"
#include "game/ads/GuardedPlacements.h"
#include "game/ads/HouseAdService.h"
#include "game/ads/ScriptedAdService.h"

namespace {

using game::AdOverlay;
using game::HouseAdService;
using game::ShowResult;

// Silences and counts warnings for the test's lifetime.
struct Warnings {
    // Counts Warning-level messages; other levels are swallowed uncounted, because the replacement
    // sink doesn't pass anything on to the old one.
    int count = 0;
    // The sink that was active before, put back by the destructor so that a later test logs as
    // usual.
    engine::Log::Sink previous;
    Warnings() {
        // The sink captures `this`, so the object has to stay where it was built for as long as
        // the sink is installed; the tests keep it as a local.
        previous = engine::Log::SetSink([this](engine::LogLevel l, std::string_view) {
            if (l == engine::LogLevel::Warning) ++count;
        });
    }
    ~Warnings() { engine::Log::SetSink(previous); }
};

// The scripted service stands behind the guard and is driven by hand, so the test can repeat an
// ending and count what reaches the caller.
TEST(GuardedMediation, EveryRequestEndsExactlyOnce) {
    Warnings w;
    game::ScriptedAdService raw;
    game::GuardedMediation ads(raw, {});
    ads.Initialize();
    ads.Initialize();
    EXPECT_EQ(raw.initializeCalls, 1);

    std::vector<bool> results;
    // Both rewarded requests append to the same vector, so its order tells them apart: the refused
    // second one puts false in first, and the first one's true follows when the service completes
    // it.
    ads.ShowRewardedVideo([&](bool c) { results.push_back(c); });
    EXPECT_TRUE(ads.rewardedOpen());
    // A second request while one is open ends at once, unrewarded, and never reaches the service.
    ads.ShowRewardedVideo([&](bool c) { results.push_back(c); });
    EXPECT_EQ(results, (std::vector<bool>{false}));
    EXPECT_EQ(raw.rewardedShows, 1);
    // The second completion finds no open request, so the results stay at two entries.
    raw.CompleteRewarded(true);
    raw.CompleteRewarded(true);
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
    EXPECT_FALSE(ads.rewardedOpen());

    int closed = 0;
    ads.ShowInterstitial([&] { ++closed; });
    raw.CloseInterstitial();
    raw.CloseInterstitial();
    EXPECT_EQ(closed, 1);
    // One warning in total, although the test repeats Initialize, overlaps two requests and ends
    // two ads twice.
    EXPECT_EQ(w.count, 1);
}

TEST(GuardedMediation, TheWatchdogEndsWhatTheServiceNeverEndsAndIgnoresItsLateAnswer) {
    Warnings w;
    game::ScriptedAdService raw;
    // The two limits differ so that each can be seen running out by itself: the interstitial ends
    // at 30 s while the rewarded video has 30 s left.
    game::GuardedMediation ads(raw, {.interstitialSeconds = 30, .rewardedSeconds = 60});
    // The service says yes to both throughout, so the refusal below while an interstitial is open
    // comes from the guard.
    raw.interstitialAvailable = raw.rewardedAvailable = true;
    int closed = 0;
    std::vector<bool> results;
    ads.ShowInterstitial([&] { ++closed; });
    ads.ShowRewardedVideo([&](bool c) { results.push_back(c); });
    EXPECT_FALSE(ads.IsInterstitialAvailable());  // not while one is open
    // 29.9 s is still inside the limit; the next 0.1 s reaches 30 and ends the request, so
    // reaching the limit is enough.
    ads.Tick(29.9);
    EXPECT_EQ(closed, 0);
    ads.Tick(0.1);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(ads.IsInterstitialAvailable());
    // Both requests began before the first tick, so the rewarded one has now run 29.9 + 0.1 + 30 =
    // 60 s and ends unrewarded.
    ads.Tick(30);
    EXPECT_EQ(results, (std::vector<bool>{false}));
    // The service answers only now, after both timeouts; neither callback may run a second time.
    raw.CloseInterstitial();
    raw.CompleteRewarded(true);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(results, (std::vector<bool>{false}));
    EXPECT_EQ(w.count, 2);
}

// The service outlives the guard and still has a request to answer. The count of 0 also shows that
// destroying the guard doesn't answer the open request itself.
TEST(GuardedMediation, AnswersArrivingAfterTheGuardIsGoneAreDropped) {
    game::ScriptedAdService raw;
    int calls = 0;
    {
        game::GuardedMediation ads(raw, {});
        ads.ShowRewardedVideo([&](bool) { ++calls; });
    }
    raw.CompleteRewarded(true);
    EXPECT_EQ(calls, 0);
}

TEST(GuardedPlacements, OneResultPerShowAndFailedOnTimeout) {
    Warnings w;
    game::ScriptedAdService raw;
    game::GuardedPlacements ads(raw, 10);
    std::vector<ShowResult> results;
    auto show = [&] {
        // Options are built anew for each show because they are moved into the call.
        game::ShowOptions o;
        o.resultCallback = [&](ShowResult r) { results.push_back(r); };
        ads.Show("rewardedVideo", std::move(o));
    };
    show();
    show();  // while open: fails at once
    raw.FinishPlacement(ShowResult::Finished);
    raw.FinishPlacement(ShowResult::Finished);
    // Failed comes first because the overlapping show is refused while the first is still open;
    // the repeated finish adds nothing.
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Failed, ShowResult::Finished}));
    show();
    // Exactly the 10 s limit: the show fails here, and the finish that follows comes too late to
    // count.
    ads.Tick(10);
    raw.FinishPlacement(ShowResult::Finished);
    EXPECT_EQ(results,
              (std::vector<ShowResult>{ShowResult::Failed, ShowResult::Finished, ShowResult::Failed}));
    EXPECT_EQ(w.count, 2);
}

class HouseAds : public ::testing::Test {
  protected:
    // Declared before the service, which is constructed with it, so the store is also destroyed
    // after it.
    engine::Store store;
    HouseAdService ads{store, HouseAdService::Settings{}};
    void SetUp() override { ads.SetScreenSize(1280, 720); }
    engine::Rect close() const { return ads.overlay().panel.closeRect; }
    void PressClose() {
        // The rectangle is read afresh for each press, since the panel changes between presses;
        // the press lands at its centre.
        const engine::Rect r = close();
        ads.HandlePress(r.x + r.width / 2, r.y + r.height / 2);
    }
};

TEST_F(HouseAds, NothingIsAvailableBeforeInitialiseWhichKeepsItsOwnSetting) {
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    EXPECT_FALSE(ads.IsInterstitialAvailable());
    EXPECT_TRUE(ads.IsReady("rewardedVideo"));  // the placements service needs no initialising
    // Starts as true, so the false below proves that the callback ran.
    bool completed = true;
    ads.ShowRewardedVideo([&](bool c) { completed = c; });
    EXPECT_FALSE(completed);
    EXPECT_FALSE(ads.panelShowing());
    ads.Initialize();
    // The fallback of -1 tells a stored 0 from a missing key, so this shows that Initialize wrote
    // the value.
    EXPECT_EQ(store.GetInt("ads.consent", -1), 0);
    store.SetInt("ads.consent", 0);
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());
    EXPECT_TRUE(ads.IsInterstitialAvailable());
}

TEST_F(HouseAds, TheBannerIsAStripAtTheTopSizedLikeASmartBanner) {
    struct Case {
        int height;
        float banner;
    };
    for (Case c : {Case{400, 32}, Case{720, 50}, Case{1080, 90}}) {
        // Integer division: a height of 400 gives a width of 711, 720 gives 1280 and 1080 gives
        // 1920.
        const int width = c.height * 16 / 9;
        ads.SetScreenSize(width, c.height);
        ads.ShowBanner(game::BannerPosition::Top, game::BannerType::SmartBanner);
        const AdOverlay::Banner& b = ads.overlay().banner;
        EXPECT_TRUE(b.visible);
        // y counts up from the bottom of the screen, so a top banner starts at the height less its
        // own: 720 − 50 = 670.
        EXPECT_EQ(b.rect, (engine::Rect{0, c.height - c.banner, static_cast<float>(width), c.banner}))
            << c.height;
        EXPECT_FALSE(b.text.empty());
        // A press on the banner is the ads'; one below it is the game's.
        EXPECT_TRUE(ads.HandlePress(10, c.height - 5.0f));
        EXPECT_FALSE(ads.HandlePress(10, 5));
    }
    ads.HideBanner();
    EXPECT_FALSE(ads.overlay().banner.visible);
    EXPECT_FALSE(ads.HandlePress(10, 715));
}

TEST_F(HouseAds, AnInterstitialClosesOnlyAfterItsDelayAndTakesEveryPressMeanwhile) {
    ads.Initialize();
    int closed = 0;
    ads.ShowInterstitial([&] { ++closed; });
    EXPECT_EQ(ads.overlay().panel.kind, AdOverlay::PanelKind::Interstitial);
    EXPECT_TRUE(ads.overlay().muteGame);
    EXPECT_FALSE(ads.overlay().panel.closeEnabled);
    EXPECT_EQ(ads.overlay().panel.countdown, "Close in 3 s");
    EXPECT_TRUE(ads.HandlePress(5, 5));  // the game never sees it
    // The close button is pressed during the delay: the press has no effect and the callback stays
    // uncalled.
    PressClose();
    EXPECT_EQ(closed, 0);
    // 0.5 s of the 3 s remain, and the countdown rounds up to 1, so it doesn't show 0 while the
    // button is still disabled.
    ads.Tick(2.5);
    EXPECT_EQ(ads.overlay().panel.countdown, "Close in 1 s");
    ads.Tick(0.5);
    EXPECT_TRUE(ads.overlay().panel.closeEnabled);
    PressClose();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ads.panelShowing());
    EXPECT_FALSE(ads.overlay().muteGame);
    // The panel is already gone, so pressing the same spot again must not report a second close.
    PressClose();
    EXPECT_EQ(closed, 1);
}

// With the strings file the ads speak the player's language, and switch with it while they show.
TEST_F(HouseAds, TextsComeFromTheStringsFileInTheLanguageChosen) {
    engine::Strings strings = engine::Strings::Parse(
        "ads.banner: {ko: 광고, en: An ad}\n"
        "ads.interstitialBody: {ko: 열일곱 기체, en: Seventeen jets}\n"
        "ads.closeIn: {ko: \"{n}초 뒤 닫기\", en: \"Close in {n} s\"}\n",
        "s.yaml");
    // The service is given a pointer, which is how the later language change on the same object
    // reaches it.
    ads.SetStrings(&strings);
    ads.Initialize();
    ads.ShowBanner(game::BannerPosition::Top, game::BannerType::SmartBanner);
    ads.ShowInterstitial([] {});
    // No language has been set yet, so Korean is the one in use at the start.
    EXPECT_EQ(ads.overlay().banner.text, "광고");
    EXPECT_EQ(ads.overlay().panel.body, "열일곱 기체");
    EXPECT_EQ(ads.overlay().panel.countdown, "3초 뒤 닫기");
    EXPECT_EQ(ads.overlay().panel.title, "Sortie");  // a key the file lacks: the English
    strings.SetLanguage(engine::Strings::Language::English);
    // The tick comes before the texts are read again; it leaves 1.5 s of the 3, shown rounded up
    // as 2.
    ads.Tick(1.5);
    EXPECT_EQ(ads.overlay().banner.text, "An ad");
    EXPECT_EQ(ads.overlay().panel.body, "Seventeen jets");
    EXPECT_EQ(ads.overlay().panel.countdown, "Close in 2 s");
    // The strings are local to this test, while the service belongs to the fixture and outlives
    // them, so the pointer is cleared before they go.
    ads.SetStrings(nullptr);
}

TEST_F(HouseAds, ARewardedVideoCompletesOnlyWhenItsCountdownRunsOut) {
    ads.Initialize();
    std::vector<bool> results;
    ads.ShowRewardedVideo([&](bool c) { results.push_back(c); });
    EXPECT_EQ(ads.overlay().panel.countdown, "Reward in 15 s");
    EXPECT_TRUE(ads.overlay().panel.closeEnabled);  // can be left at once...
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    ads.Tick(14);
    PressClose();  // ...but then earns nothing
    EXPECT_EQ(results, (std::vector<bool>{false}));

    // A new show starts again from the full 15 s: the 14 s watched before don't count, so 14.9 s
    // isn't enough.
    ads.ShowRewardedVideo([&](bool c) { results.push_back(c); });
    ads.Tick(14.9);
    EXPECT_EQ(results.size(), 1u);
    // Reaching 15 s rewards and closes the panel without a press.
    ads.Tick(0.1);
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
    EXPECT_FALSE(ads.panelShowing());
    ads.Tick(20);
    EXPECT_EQ(results.size(), 2u);
}

// Initialize isn't called here, as placements work without it. The three shows end in turn by
// running the full 15 s, by being closed early and by having no ad to show.
TEST_F(HouseAds, ThePlacementServiceReportsFinishedSkippedOrFailed) {
    std::vector<ShowResult> results;
    auto show = [&] {
        game::ShowOptions o;
        o.resultCallback = [&](ShowResult r) { results.push_back(r); };
        ads.Show("rewardedVideo", std::move(o));
    };
    show();
    ads.Tick(15);
    show();
    PressClose();
    // Settings can be changed on the live service, and the next readiness check and show go by the
    // new value.
    ads.settings().rewardedFill = false;
    EXPECT_FALSE(ads.IsReady("rewardedVideo"));
    show();
    EXPECT_EQ(results,
              (std::vector<ShowResult>{ShowResult::Finished, ShowResult::Skipped, ShowResult::Failed}));
}

TEST_F(HouseAds, WithoutFillNothingIsShownAndRequestsEndAtOnce) {
    ads.settings().interstitialFill = false;
    ads.settings().bannerFill = false;
    ads.Initialize();
    EXPECT_FALSE(ads.IsInterstitialAvailable());
    int closed = 0;
    ads.ShowInterstitial([&] { ++closed; });
    // The callback runs even though nothing was shown, so a caller waiting for the close can carry
    // on.
    EXPECT_EQ(closed, 1);
    ads.ShowBanner(game::BannerPosition::Top, game::BannerType::SmartBanner);
    EXPECT_FALSE(ads.overlay().banner.visible);
}

TEST(HouseAdSettings, AreReadFromNameEqualsValueAndABadOneChangesNothing) {
    HouseAdService::Settings s;
    std::string error;
    // One setting switches off all three kinds; a later one for a single kind can switch that kind
    // on again.
    EXPECT_TRUE(HouseAdService::ApplySetting("fill=none", s, &error));
    EXPECT_FALSE(s.bannerFill || s.interstitialFill || s.rewardedFill);
    EXPECT_TRUE(HouseAdService::ApplySetting("rewarded=1", s, &error));
    EXPECT_TRUE(s.rewardedFill);
    EXPECT_TRUE(HouseAdService::ApplySetting("rewarded-length=4.5", s, &error));
    EXPECT_EQ(s.rewardedLength, 4.5f);
    // Zero is accepted as a delay, whereas the negative length below is refused.
    EXPECT_TRUE(HouseAdService::ApplySetting("interstitial-close=0", s, &error));
    EXPECT_EQ(s.interstitialCloseAfter, 0);

    // A copy from before the bad settings, against which the rewarded fields are compared after
    // each refusal.
    const HouseAdService::Settings before = s;
    struct Bad {
        const char* setting;
        const char* message;
    };
    // In turn: an unknown word, a negative length, a missing equals sign and an unknown name. The
    // first three errors quote the whole setting; the last quotes just the name and lists the
    // known ones.
    for (Bad b : {Bad{"fill=some", "bad ad setting \"fill=some\""},
                  Bad{"rewarded-length=-1", "bad ad setting \"rewarded-length=-1\""},
                  Bad{"interstitial", "bad ad setting \"interstitial\""},
                  Bad{"volume=3",
                      "unknown ad setting \"volume\" (fill, banner, interstitial, rewarded, "
                      "interstitial-close, rewarded-length)"}}) {
        EXPECT_FALSE(HouseAdService::ApplySetting(b.setting, s, &error)) << b.setting;
        EXPECT_EQ(error, b.message);
        EXPECT_EQ(s.rewardedLength, before.rewardedLength);
        EXPECT_EQ(s.rewardedFill, before.rewardedFill);
    }
}

}  // namespace
