// The move from the battle to the results (2 s, the interstitial every third move when one is
// ready, the watchdog for one that never closes), the whole menu loop by clicks, and the small
// interface handlers.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Animator.h"
#include "game/screens/SceneManager.h"
#include "game/screens/ScreensTestKit.h"
#include "game/screens/StartCame.h"
#include "game/screens/ToggleIsOn.h"
#include "game/screens/UIControl.h"

namespace {

using screenstest::Menus;

// One battle from its start to the frame in which the results would load 2 s after the death.
void DieInBattle(Menus& m) {
    m.Load("game");
    m.Step();
    // A failed ASSERT here returns from this helper alone; the calling test goes on and reports
    // its own mismatches as well.
    ASSERT_TRUE(m.Click("Canvas/Die"));
    // A frame lasts 0.125 s, so 15 frames stop just short of the 2 s and the 16th reaches them.
    m.Step(15);  // 1.875 s
    ASSERT_EQ(m.scene(), "game");
    m.Step();  // 2 s
}

// One move to the results: whether an interstitial is ready before the battle, and what must come
// of it.
struct Death {
    bool adReady;
    bool adShown;
    int32_t countAfter;  // saved "Interstitial" after the move
};

// Plays the deaths one after another on the same menus, so the saved count carries over from one
// battle to the next. The number of shows is compared with a running total, which also catches an
// ad shown at a death that should have none.
void PlayDeaths(const std::vector<Death>& deaths) {
    Menus m;
    int shown = 0;
    for (size_t i = 0; i < deaths.size(); ++i) {
        const Death& d = deaths[i];
        m.ads.interstitialAvailable = d.adReady;
        DieInBattle(m);
        EXPECT_EQ(m.store().GetInt("Interstitial", -1), d.countAfter) << "death " << i + 1;
        if (d.adShown) {
            ++shown;
            EXPECT_EQ(m.scene(), "game") << "death " << i + 1 << ": the results wait for the ad";
            // Another half second changes nothing: with an ad open, time alone does not bring the
            // results.
            m.Step(4);
            EXPECT_EQ(m.scene(), "game");
            // The closing is acted on in the next frame, hence the single step after it.
            m.ads.CloseInterstitial();
            m.Step();
        }
        EXPECT_EQ(m.scene(), "GameOver") << "death " << i + 1;
        EXPECT_EQ(m.ads.interstitialShows, shown) << "death " << i + 1;
    }
}

// The count goes 1, 2, and the third move finds an ad, shows it and saves 0, so the fourth counts
// 1 again.
TEST(SceneFlow, WithAnAdAlwaysReadyEveryThirdMoveShowsItAndResetsTheCount) {
    PlayDeaths({{true, false, 1}, {true, false, 2}, {true, true, 0}, {true, false, 1}});
}

// The count is reset by a show, not by reaching three; without an ad it runs on to 4.
TEST(SceneFlow, WithNoAdReadyTheCountGrowsAndTheResultsLoadAfterTwoSeconds) {
    PlayDeaths({{false, false, 1}, {false, false, 2}, {false, false, 3}, {false, false, 4}});
}

// The fourth move still shows the ad, so the rule is a count of at least three, not a multiple of
// three.
TEST(SceneFlow, AMoveAfterTheThirdTriesAgainOnceAnAdIsReady) {
    PlayDeaths({{false, false, 1}, {false, false, 2}, {false, false, 3}, {true, true, 0}});
}

TEST(SceneFlow, WithoutAnyAdServiceTheResultsStillLoad) {
    Menus m(game::AdGuardSettings(), /*installAds=*/false);
    // Starting from 2 makes this the move at which an ad is due. With no service to show one, the
    // count stays at 3 and the load is not held up.
    m.store().SetInt("Interstitial", 2);
    DieInBattle(m);
    EXPECT_EQ(m.scene(), "GameOver");
    EXPECT_EQ(m.store().GetInt("Interstitial", -1), 3);
}

TEST(SceneFlow, EveryMoveSceneCountsOnce) {
    Menus m;
    m.Load("game");
    m.Step();
    ASSERT_TRUE(m.Click("Canvas/Die"));
    // The second click comes before any frame has passed, so two moves are pending together; both
    // are counted, and the results open after the usual 2 s.
    ASSERT_TRUE(m.Click("Canvas/Die"));
    m.Step(16);
    EXPECT_EQ(m.store().GetInt("Interstitial", -1), 2);
    EXPECT_EQ(m.scene(), "GameOver");
}

TEST(SceneFlow, AnInterstitialThatNeverClosesIsEndedByTheWatchdogAndTheResultsLoadOnce) {
    game::AdGuardSettings guards;
    // 5 s are 40 frames of 0.125 s, short enough to step through.
    guards.mediation.interstitialSeconds = 5;
    Menus m(guards);
    m.ads.interstitialAvailable = true;
    // With 2 saved, this death is the third move and opens the ad.
    m.store().SetInt("Interstitial", 2);
    m.Load("game");
    m.Step();
    // 300 points are worth 3 decorations. Entering the results twice would add them twice, so the
    // checks for 3 below prove a single load.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(m.Click("Canvas/Score100"));
    ASSERT_TRUE(m.Click("Canvas/Die"));
    m.Step(16);
    ASSERT_TRUE(m.ads.interstitialOpen());
    // Drops what was logged so far, so that the one warning counted below comes from the wait.
    m.log.clear();
    // The frame in which the ad opened counts towards the wait: 1 + 38 frames make 4.875 s.
    m.Step(38);  // 4.875 s of waiting
    EXPECT_EQ(m.scene(), "game");
    m.Step();  // 5 s
    EXPECT_EQ(m.scene(), "GameOver");
    ASSERT_EQ(m.LogAtLeast(engine::LogLevel::Warning).size(), 1u);
    EXPECT_EQ(m.LogAtLeast(engine::LogLevel::Warning)[0].text,
              "ads: the interstitial was not closed in time; going on without it");
    m.Step();
    EXPECT_EQ(m.store().GetInt("decoration", 0), 3);
    // The service closing it after all changes nothing.
    m.ads.CloseInterstitial();
    m.Step(2);
    EXPECT_EQ(m.store().GetInt("decoration", 0), 3);
    EXPECT_EQ(m.store().GetInt("Interstitial", -1), 0);
}

TEST(SceneFlow, TheSingletonIsEachBattlesOwnComponent) {
    Menus m;
    m.Load("game");
    game::SceneManager* first = game::SceneManager::instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, m.Get<game::SceneManager>("GameController"));
    m.Load("main");
    EXPECT_EQ(game::SceneManager::instance.get(), nullptr);  // gone with its scene
    m.Load("game");
    // Compared with the component of the new scene and not with first, whose object is gone and
    // whose address might be used again.
    EXPECT_EQ(game::SceneManager::instance.get(), m.Get<game::SceneManager>("GameController"));
}

// hangar → battle → death → results → hangar → battle → death → results → ranking → hangar, by clicks.
TEST(SceneFlow, TheMenuLoopByClicks) {
    Menus m;
    m.Load("main");
    m.Step();
    EXPECT_TRUE(m.ads.bannerVisible);
    ASSERT_TRUE(m.Click("Canvas/PlayButton"));
    m.Step(2);
    ASSERT_EQ(m.scene(), "game");
    EXPECT_FALSE(m.ads.bannerVisible);  // the battle hides the hangar's banner
    // 1000 + 100 + 100 gives the 1200 points that later become 12 decorations.
    for (const char* b : {"Canvas/Score1000", "Canvas/Score100", "Canvas/Score100"}) ASSERT_TRUE(m.Click(b));
    EXPECT_EQ(m.store().GetInt("score", 0), 1200);
    ASSERT_TRUE(m.Click("Canvas/Die"));
    m.Step(16);
    ASSERT_EQ(m.scene(), "GameOver");
    // The results scene is loaded by now, but it needs a frame of its own before the best score,
    // decorations and banner are checked.
    m.Step();
    EXPECT_TRUE(m.ads.bannerVisible);
    EXPECT_EQ(m.store().GetInt("bestScore", 0), 1200);
    EXPECT_EQ(m.store().GetInt("decoration", 0), 12);
    EXPECT_EQ(m.store().GetInt("Interstitial", 0), 1);

    ASSERT_TRUE(m.Click("Canvas/HomeButton"));
    m.Step(2);
    ASSERT_EQ(m.scene(), "main");
    EXPECT_EQ(m.Text("Canvas/DecorationText"), "X 12");
    EXPECT_FALSE(m.Active("Canvas/List/Row1/Toggle"));  // 12 decorations: not yet the Mig21's 30

    ASSERT_TRUE(m.Click("Canvas/PlayButton"));
    m.Step(2);
    ASSERT_EQ(m.scene(), "game");
    EXPECT_EQ(m.store().GetInt("score", -1), 0);  // a new battle starts from 0
    ASSERT_TRUE(m.Click("Canvas/Score100"));
    ASSERT_TRUE(m.Click("Canvas/Die"));
    // 16 frames for the 2 s and one for the results screen to do its work. The 100 points leave
    // the best at 1200 and add one decoration, 12 + 1 = 13.
    m.Step(17);
    ASSERT_EQ(m.scene(), "GameOver");
    EXPECT_EQ(m.store().GetInt("bestScore", 0), 1200);
    EXPECT_EQ(m.store().GetInt("decoration", 0), 13);
    EXPECT_EQ(m.store().GetInt("Interstitial", 0), 2);

    ASSERT_TRUE(m.Click("Canvas/RankButton"));
    m.Step(2);
    ASSERT_EQ(m.scene(), "Rank");
    EXPECT_EQ(m.Text("Canvas/Row0"), "1.  1200  F86  2025-01-31");
    // Each battle has left exactly one line, the better run first; the visits to the hangar added
    // none.
    EXPECT_EQ(m.Text("Canvas/Row1"), "2.  100  F86  2025-01-31");
    EXPECT_EQ(m.Text("Canvas/Row2"), "");
    ASSERT_TRUE(m.Click("Canvas/HomeButton"));
    m.Step(2);
    ASSERT_EQ(m.scene(), "main");
    EXPECT_EQ(m.store().GetInt("decoration", 0), 13);  // the ranking never re-enters the results

    // Third run with an interstitial ready: it shows, and its closing brings the results.
    m.ads.interstitialAvailable = true;
    ASSERT_TRUE(m.Click("Canvas/PlayButton"));
    m.Step(2);
    ASSERT_TRUE(m.Click("Canvas/Die"));
    m.Step(16);
    EXPECT_EQ(m.scene(), "game");
    // Two moves were saved before, so this third one shows the ad and sets the count back to 0
    // while the battle is still on screen.
    EXPECT_EQ(m.store().GetInt("Interstitial", -1), 0);
    m.ads.CloseInterstitial();
    m.Step();
    EXPECT_EQ(m.scene(), "GameOver");
    EXPECT_EQ(m.ads.initializeCalls, 1);  // every scene initialises; only the first call reaches it
}

TEST(SmallHandlers, HelpPanelFlagDecorationHookStartButtonAndToggleOn) {
    Menus m;
    m.Load("main");
    m.Step();
    auto* help = m.Get<game::UIControl>("Help");
    auto* anim = m.Get<engine::Animator>("Canvas/manualPanel");
    ASSERT_EQ(help->panelanim.get(), anim);
    help->ManualDown();
    // The space and the 0 are part of the parameter's name. No frame is stepped before the checks,
    // so flag and state must both change within the call.
    EXPECT_TRUE(anim->GetBool("manualDown 0"));
    EXPECT_EQ(anim->currentStateName(), "shown");
    help->ManualUp();
    EXPECT_FALSE(anim->GetBool("manualDown 0"));
    EXPECT_EQ(anim->currentStateName(), "hidden");

    m.store().SetInt("decoration", 7);
    help->AddGold(20);
    // The amount is added to the saved value, 7 + 20, and saved at once, without a frame in
    // between.
    EXPECT_EQ(m.store().GetInt("decoration", 0), 27);

    engine::GameObject* o = m.world().CreateObject("Switch");
    auto* toggle = o->AddComponent<engine::Toggle>();
    // ToggleOn switches the Toggle that sits on the same object.
    o->AddComponent<game::ToggleIsOn>()->ToggleOn();
    EXPECT_TRUE(toggle->isOn);

    m.Get<game::StartCame>("Help")->SceneMove();
    m.Step();
    EXPECT_EQ(m.scene(), "game");
}

TEST(SmallHandlers, WithoutAHelpPanelTheHandlersDoNothing) {
    Menus m;
    m.Load("GameOver");
    // The step gives the component its chance to look for the panel. This scene has none, so
    // panelanim stays null and both handlers must cope with that.
    auto* help = m.world().CreateObject("Help")->AddComponent<game::UIControl>();
    m.Step();
    EXPECT_EQ(help->panelanim.get(), nullptr);
    help->ManualDown();
    help->ManualUp();
}

}  // namespace
