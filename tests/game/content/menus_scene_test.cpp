// The shipped menu scenes (data/scenes/main.yaml, GameOver.yaml, Rank.yaml) as a player gets them:
// every widget the hangar's manager draws is bound to the card it belongs to, presses reach the
// cards and buttons they land on (and nothing scrolled under the bars), the ad buttons grant their
// decorations, and the scene changes run hangar → battle, results → top ten → hangar. The battle is
// a stand-in (tests/fixtures/menus); everything else is the real data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/GameClasses.h"
#include "game/ads/AdServices.h"
#include "game/ads/ScriptedAdService.h"
#include "platform/headless/HeadlessGame.h"

namespace {

// The environment variable wins when it is set. Otherwise the path is built from this source file,
// four levels up to the project's root, so the tests do not depend on the working directory.
std::string Folder(const char* env, const char* beside) {
    if (const char* v = std::getenv(env)) return v;
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / beside)
        .string();
}

// The real data behind a stand-in battle, at dt 0.125, with a scripted ad service. The hangar logs
// the selected index every frame; the log is kept quiet.
class Shipped {
  public:
    // The one scripted object plays both ad services. The services are installed and added as a
    // system before any scene is loaded, so a scene's objects find them from their first frame.
    Shipped() : game_(Options()), services_(ads, ads) {
        // The sink is shared by the whole process, so the previous one is kept and put back by the
        // destructor; without that, later tests would log into this silent one.
        previousSink_ = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        services_.Install(game_.world());
        game_.world().AddSystem(&services_);
    }
    ~Shipped() {
        // The world holds a plain pointer to services_, which is destroyed before game_, so it has
        // to be taken out first.
        game_.world().RemoveSystem(&services_);
        engine::Log::SetSink(previousSink_);
    }
    Shipped(const Shipped&) = delete;
    Shipped& operator=(const Shipped&) = delete;

    game::ScriptedAdService ads;

    platform::HeadlessGame& game() { return game_; }
    engine::Store& store() { return game_.store(); }
    const std::string& scene() { return game_.world().sceneName(); }
    void Load(const std::string& name) { game_.LoadScene(name); }
    void Step(int frames = 1) { game_.Step(frames); }
    bool Click(const std::string& path) { return game_.ClickPath(path); }

    engine::GameObject* Find(const std::string& path) { return game_.world().FindByPath(path); }
    template <class T>
    T* Get(const std::string& path) {
        // Null stands for a missing object as well as a missing component. Many tests dereference
        // the result at once, so the paths they pass have to exist in the scene.
        engine::GameObject* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    bool Active(const std::string& path) {
        // An object that does not exist counts as inactive, and so does one whose parent is
        // switched off.
        engine::GameObject* o = Find(path);
        return o && o->activeInHierarchy();
    }
    std::string Text(const std::string& path) {
        auto* t = Get<engine::Text>(path);
        return t ? t->text : "<no label at " + path + ">";
    }
    // A real press and release at a canvas point (the canvas is 1280 × 720, as the output is).
    void Tap(float x, float y) {
        // The press is delivered by position, so whatever lies on top at that point gets it; the
        // tests about covered widgets depend on this. Press and release each get a frame of their
        // own.
        game_.PointerDown(x, y);
        Step();
        game_.PointerUp(x, y);
        Step();
    }
    // The centre of an object's laid-out rect, in canvas units.
    engine::Vec2 Centre(const std::string& path) {
        auto* rt = Get<engine::RectTransform>(path);
        // A missing object gives a point outside the canvas, so a tap there lands on no widget.
        if (!rt) return {-1, -1};
        return {rt->rect.x + rt->rect.width / 2, rt->rect.y + rt->rect.height / 2};
    }

  private:
    static platform::HeadlessGame::Options Options() {
        platform::HeadlessGame::Options o;
        // The fixture folder is listed first so that its small battle scene stands in for the one
        // in the real data.
        o.dataRoots = {Folder("SORTIE_FIXTURES", "tests/fixtures") + "/menus", Folder("SORTIE_DATA", "data")};
        // 0.125 is exact in binary, so frame times add up without rounding.
        o.dt = 0.125f;
        o.registerClasses = game::RegisterGameClasses;
        return o;
    }
    // Members are built in this order and destroyed in reverse: ads comes before services_, which
    // keeps references to it, and game_ outlives services_.
    platform::HeadlessGame game_;
    game::AdServices services_;
    engine::Log::Sink previousSink_;
};

// Card(3, "Toggle") gives Canvas/Viewport/List/Card3/Toggle; without a child it is the card
// itself.
std::string Card(int i, const std::string& child = "") {
    std::string p = "Canvas/Viewport/List/Card" + std::to_string(i);
    return child.empty() ? p : p + "/" + child;
}

// The hangar's statistics defaults, written out from the roster table: health 100 + 10 i, and the
// speed factor shown × 100.
struct Defaults {
    int index;
    const char* hp;
    const char* spd;
};
// The speed strings are the rounded display of the factor, so 0.07 reads as 7. A change to the
// roster's defaults has to be repeated here, as the table is kept apart from the roster on purpose
// of comparison.
const Defaults kDefaults[] = {{0, "100", "7"},   {1, "110", "8"},   {2, "120", "10"},  {3, "130", "10"},
                              {4, "140", "11"},  {5, "150", "11"},  {6, "160", "11"},  {7, "170", "11"},
                              {8, "180", "11"},  {9, "190", "11"},  {10, "200", "11"}, {11, "210", "11"},
                              {12, "220", "11"}, {13, "230", "11"}, {14, "240", "11"}, {15, "250", "11"},
                              {16, "260", "11"}};

// The decorations that card i needs: 0 for the first, 30 for the second, then steps of 100, so
// card 2 needs 100, card 4 needs 300 and card 16 needs 1500.
int32_t Threshold(int i) {
    return i == 0 ? 0 : i == 1 ? 30 : 100 * (i - 1);
}

TEST(ShippedHangar, AFreshStoreShowsTheF86AloneAtLevelOneOnStageOne) {
    Shipped s;
    s.Load("main");
    s.Step();
    EXPECT_EQ(s.Text("Canvas/TopBar/DecorationText"), "X 0");
    EXPECT_EQ(s.Text("Canvas/SidePanel/StagePanel/StageText"), "Stage 1");
    EXPECT_TRUE(s.Active(Card(0, "Toggle")));
    EXPECT_TRUE(s.Get<engine::Toggle>(Card(0, "Toggle"))->isOn);
    EXPECT_TRUE(s.Active(Card(0, "Badge")));
    EXPECT_TRUE(s.Active(Card(0, "Highlight")));
    EXPECT_EQ(s.Text(Card(0, "Highlight/Lv")), "1");
    EXPECT_EQ(s.Text(Card(0, "Highlight/Hp")), "100");
    EXPECT_EQ(s.Text(Card(0, "Highlight/Spd")), "7");
    EXPECT_EQ(s.Get<engine::Slider>(Card(0, "Highlight/Level"))->value(), 1);
    // Card 0 is left out because it needs no decorations and has been checked above; the other 16
    // must all be locked and show their own threshold.
    for (int i = 1; i < 17; ++i) {
        EXPECT_FALSE(s.Active(Card(i, "Toggle"))) << i;
        EXPECT_TRUE(s.Active(Card(i, "Lock"))) << i;
        EXPECT_FALSE(s.Active(Card(i, "Highlight"))) << i;
        EXPECT_EQ(s.Text(Card(i, "Lock/Need")), std::to_string(Threshold(i))) << i;
    }
    // The list opens at its top, and the help panel waits below the screen.
    EXPECT_EQ(s.Get<engine::Scrollbar>("Canvas/Scrollbar")->value(), 1);
    // The canvas is 720 high and y grows upwards, so a lower edge under -700 puts the panel out of
    // sight.
    EXPECT_LT(s.Get<engine::RectTransform>("Canvas/manualPanel")->rect.y, -700);
}

TEST(ShippedHangar, EachCardUnlocksAtItsOwnThreshold) {
    // The values come in pairs on both sides of a threshold: 29 and 30 for card 1, 99 and 100 for
    // card 2, 1399 and 1400 for card 15, 1499 and 1500 for card 16. Each needs a fresh game, as
    // the store is filled before the scene loads.
    for (int32_t decorations : {29, 30, 99, 100, 1399, 1400, 1499, 1500}) {
        Shipped s;
        s.store().SetInt("decoration", decorations);
        s.Load("main");
        s.Step();
        EXPECT_EQ(s.Text("Canvas/TopBar/DecorationText"), "X " + std::to_string(decorations));
        for (int i = 1; i < 17; ++i) {
            // Reaching the threshold is enough: 30 unlocks card 1 and 29 does not.
            const bool unlocked = decorations >= Threshold(i);
            EXPECT_EQ(s.Active(Card(i, "Toggle")), unlocked) << decorations << " card " << i;
            EXPECT_EQ(s.Active(Card(i, "Lock")), !unlocked) << decorations << " card " << i;
        }
    }
}

// Every select handler writes its own roster index, and the manager's highlight, toggle and
// statistics references of that index all point into the same card.
TEST(ShippedHangar, EverySelectionLightsItsOwnCardWithItsOwnStatistics) {
    for (const Defaults& d : kDefaults) {
        Shipped s;
        // 1500 is the last card's threshold, so every toggle is there to be clicked.
        s.store().SetInt("decoration", 1500);
        s.Load("main");
        s.Step();
        ASSERT_TRUE(s.Click(Card(d.index, "Toggle"))) << d.index;
        // The click writes the store at once, but the cards are drawn from it in the next frame,
        // hence the Step before they are checked.
        EXPECT_EQ(s.store().GetInt("PlayerSelect", -1), d.index);
        s.Step();
        // All 17 cards are looked at, not only the chosen one, so a highlight or toggle bound to
        // the wrong card shows up twice: lit where it should not be, dark where it should.
        for (int i = 0; i < 17; ++i) {
            EXPECT_EQ(s.Active(Card(i, "Highlight")), i == d.index) << d.index << " card " << i;
            EXPECT_EQ(s.Get<engine::Toggle>(Card(i, "Toggle"))->isOn, i == d.index)
                << d.index << " card " << i;
        }
        EXPECT_EQ(s.Text(Card(d.index, "Highlight/Lv")), "1") << d.index;
        EXPECT_EQ(s.Text(Card(d.index, "Highlight/Hp")), d.hp) << d.index;
        EXPECT_EQ(s.Text(Card(d.index, "Highlight/Spd")), d.spd) << d.index;
    }
}

TEST(ShippedHangar, ClickingTheMig21ToggleSelectsItOnTheNextFrame) {
    Shipped s;
    // 30 is just enough to unlock this card. The stored level and speed differ from the defaults,
    // so the labels prove that the saved values are read: 0.115 × 100 is shown as 11.5, with its
    // decimal kept.
    s.store().SetInt("decoration", 30);
    s.store().SetInt("mig21lv", 4);
    s.store().SetFloat("mig21spd", 0.115f);
    s.Load("main");
    s.Step();
    ASSERT_TRUE(s.Click(Card(1, "Toggle")));
    EXPECT_FALSE(s.Active(Card(1, "Highlight")));  // drawn from the store on the next frame
    s.Step();
    EXPECT_EQ(s.store().GetInt("PlayerSelect", -1), 1);
    EXPECT_TRUE(s.Active(Card(1, "Highlight")));
    EXPECT_FALSE(s.Active(Card(0, "Highlight")));
    EXPECT_EQ(s.Text(Card(1, "Highlight/Lv")), "4");
    EXPECT_EQ(s.Text(Card(1, "Highlight/Spd")), "11.5");
    EXPECT_EQ(s.Get<engine::Slider>(Card(1, "Highlight/Level"))->value(), 4);
}

TEST(ShippedHangar, ATapOnACardSelectsItButATapOnTheBarAboveACardScrolledUnderItDoesNot) {
    Shipped s;
    // 300 is the threshold of card 4, the F16, so its toggle is active and only the bar can keep a
    // tap from it.
    s.store().SetInt("decoration", 300);
    s.Load("main");
    s.Step();
    const engine::Vec2 mig = s.Centre(Card(1, "Toggle"));
    s.Tap(mig.x, mig.y);
    EXPECT_EQ(s.store().GetInt("PlayerSelect", -1), 1);

    // Scrolled down, the F16's card (second row) runs up under the top bar.
    s.Get<engine::Scrollbar>("Canvas/Scrollbar")->SetValue(0.45f);
    // The rects are read after this frame, once the list has been laid out at its new scroll
    // position.
    s.Step();
    auto* f16 = s.Get<engine::RectTransform>(Card(4, "Toggle"));
    auto* bar = s.Get<engine::RectTransform>("Canvas/TopBar");
    // y grows upwards, so this point is 20 units above the bar's lower edge, inside the bar.
    const float underBar = bar->rect.y + 20;
    // These two make sure the toggle really straddles the bar's lower edge. If the layout moved it
    // away, the tap would miss it and the next check would pass without showing anything.
    ASSERT_GT(f16->rect.y + f16->rect.height, underBar);
    ASSERT_LT(f16->rect.y, bar->rect.y);
    s.Tap(f16->rect.x + f16->rect.width / 2, underBar);
    EXPECT_EQ(s.store().GetInt("PlayerSelect", -1), 1);
    // Its visible part still answers.
    s.Tap(f16->rect.x + f16->rect.width / 2, bar->rect.y - 40);
    // The second tap is 40 units below the bar, at the same x, so the only difference between the
    // two taps is what covers the toggle.
    EXPECT_EQ(s.store().GetInt("PlayerSelect", -1), 4);
}

TEST(ShippedHangar, TheScrollPositionSurvivesLeavingTheHangar) {
    Shipped s;
    s.Load("main");
    s.Step();
    // 0.25 differs from the 1 that a fresh hangar opens with, so finding it again means that it
    // was kept through the battle scene.
    s.Get<engine::Scrollbar>("Canvas/Scrollbar")->SetValue(0.25f);
    s.Step();
    ASSERT_TRUE(s.Click("Canvas/SidePanel/StartButton"));
    s.Step();
    ASSERT_EQ(s.scene(), "game");
    s.Load("main");
    s.Step();
    EXPECT_FLOAT_EQ(s.Get<engine::Scrollbar>("Canvas/Scrollbar")->value(), 0.25f);
}

TEST(ShippedHangar, TheStartButtonClicksAndLoadsTheBattle) {
    Shipped s;
    s.Load("main");
    s.Step();
    ASSERT_TRUE(s.Click("Canvas/SidePanel/StartButton"));
    // The sound is counted before the next frame: it plays with the click itself, while the scene
    // changes in the frame that follows.
    EXPECT_EQ(s.game().audio().CountOf("click"), 1u);
    s.Step();
    EXPECT_EQ(s.scene(), "game");
}

TEST(ShippedHangar, TheStageLabelFollowsTheSavedStageAndResetTakesItBackToOne) {
    Shipped s;
    // The stored stage counts from 0 and the label from 1, so 4 reads as Stage 5 and the reset's 0
    // as Stage 1.
    s.store().SetInt("stageLevel", 4);
    s.Load("main");
    s.Step();
    EXPECT_EQ(s.Text("Canvas/SidePanel/StagePanel/StageText"), "Stage 5");
    ASSERT_TRUE(s.Click("Canvas/SidePanel/StagePanel/ResetButton"));
    EXPECT_EQ(s.store().GetInt("stageLevel", -1), 0);
    s.Step();
    EXPECT_EQ(s.Text("Canvas/SidePanel/StagePanel/StageText"), "Stage 1");
}

TEST(ShippedHangar, TheHelpPanelSlidesUpOnItsButtonAndDownOnGotItOrATapBesideIt) {
    Shipped s;
    s.store().SetInt("decoration", 30);
    s.Load("main");
    s.Step();
    auto* panel = s.Get<engine::RectTransform>("Canvas/manualPanel");
    ASSERT_TRUE(s.Click("Canvas/TopBar/HelpButton"));
    // Four frames are 0.5 s, past the end of the glide, so the position can be compared exactly: 0
    // when open, and -760 when closed, which is more than the canvas height.
    s.Step(4);  // its glide takes 0.35 s
    EXPECT_EQ(panel->anchoredPosition.y, 0);

    // A tap on the dialog, over the MiG-21's card, reaches neither the card nor the closer.
    const engine::Vec2 mig = s.Centre(Card(1, "Toggle"));
    s.Tap(mig.x, mig.y);
    // Nothing should move here. The frames give a glide started by mistake the time to show.
    s.Step(4);
    EXPECT_EQ(s.store().GetInt("PlayerSelect", 0), 0);
    EXPECT_EQ(panel->anchoredPosition.y, 0);

    ASSERT_TRUE(s.Click("Canvas/manualPanel/Dialog/CloseButton"));
    s.Step(4);
    EXPECT_EQ(panel->anchoredPosition.y, -760);

    // A tap beside the dialog, over the start button, only closes it.
    ASSERT_TRUE(s.Click("Canvas/TopBar/HelpButton"));
    s.Step(4);
    const engine::Vec2 start = s.Centre("Canvas/SidePanel/StartButton");
    s.Tap(start.x, start.y);
    s.Step(4);
    // Staying in the hangar shows that the start button under the tap was not pressed.
    EXPECT_EQ(s.scene(), "main");
    EXPECT_EQ(panel->anchoredPosition.y, -760);
}

TEST(ShippedHangar, BothVideoButtonsGrantTheirDecorationsAndTheCountShowsNextFrame) {
    Shipped s;
    s.Load("main");
    s.Step();
    EXPECT_TRUE(s.ads.bannerVisible);
    auto* twenty = s.Get<engine::Button>("Canvas/SidePanel/RewardPanel/Video20");
    auto* ten = s.Get<engine::Button>("Canvas/SidePanel/RewardPanel/Video10");
    EXPECT_FALSE(twenty->interactable);
    EXPECT_FALSE(ten->interactable);
    // The two buttons depend on different services: Video20 on a rewarded ad being available,
    // Video10 on the rewardedVideo placement being ready. Both are off at first, and the Step
    // below lets the buttons notice the change.
    s.ads.rewardedAvailable = true;
    s.ads.readyPlacements = {"rewardedVideo"};
    s.Step();
    ASSERT_TRUE(s.Click("Canvas/SidePanel/RewardPanel/Video20"));
    // The decorations are granted when the ad reports its end, not on the click, so each click is
    // followed by its own service's completion: 20 + 10 = 30, which is also what card 1 needs.
    s.ads.CompleteRewarded(true);
    ASSERT_TRUE(s.Click("Canvas/SidePanel/RewardPanel/Video10"));
    s.ads.FinishPlacement(game::ShowResult::Finished);
    EXPECT_EQ(s.store().GetInt("decoration", 0), 30);
    s.Step();
    EXPECT_EQ(s.Text("Canvas/TopBar/DecorationText"), "X 30");
    EXPECT_TRUE(s.Active(Card(1, "Toggle")));
}

TEST(ShippedResults, AScoreOf1234AddsTwelveDecorationsAndEntersTheTopTen) {
    Shipped s;
    s.store().SetInt("score", 1234);
    s.store().SetInt("bestScore", 900);
    s.store().SetInt("decoration", 5);
    s.Load("GameOver");
    s.Step();
    // 1234 points bring 12 decorations on top of the 5 already there, 17 in all; the label below
    // shows the total and then the gain.
    EXPECT_EQ(s.store().GetInt("decoration", 0), 17);
    // 1234 beats the stored 900, so the best score is replaced, and its label already shows the
    // new value.
    EXPECT_EQ(s.store().GetInt("bestScore", 0), 1234);
    EXPECT_EQ(s.Text("Canvas/Report/ScoreText"), "점수 : 1234");
    EXPECT_EQ(s.Text("Canvas/Report/BestScoreText"), "베스트 점수 : 1234");
    EXPECT_EQ(s.Text("Canvas/Report/DecorationText"), "훈장  17 획득   +12");
    EXPECT_EQ(s.store().GetInt("rankCount", 0), 1);
    EXPECT_EQ(s.store().GetInt("rank0score", 0), 1234);
    EXPECT_TRUE(s.ads.bannerVisible);
}

TEST(ShippedResults, TheVideoButtonGrantsTwenty) {
    Shipped s;
    s.Load("GameOver");
    // Set before the first frame, so the button can be pressed after a single Step.
    s.ads.rewardedAvailable = true;
    s.Step();
    ASSERT_TRUE(s.Click("Canvas/Report/RewardButton"));
    s.ads.CompleteRewarded(true);
    EXPECT_EQ(s.store().GetInt("decoration", 0), 20);
}

TEST(ShippedResults, HomeAndAgainLeadToTheHangarAndTheBattle) {
    const std::pair<const char*, const char*> cases[] = {{"Canvas/HomeButton", "main"},
                                                         {"Canvas/AgainButton", "game"}};
    for (const auto& [button, scene] : cases) {
        // Each button leaves the results, so each gets a game of its own.
        Shipped s;
        s.Load("GameOver");
        s.Step();
        ASSERT_TRUE(s.Click(button)) << button;
        s.Step();
        EXPECT_EQ(s.scene(), scene) << button;
    }
}

TEST(ShippedRank, ResultsToTheTopTenAndBackToTheHangar) {
    Shipped s;
    s.Load("Rank");
    s.Step();
    EXPECT_TRUE(s.Active("Canvas/Board/EmptyNote"));

    s.store().SetInt("score", 1234);
    s.store().SetInt("PlayerSelect", 0);
    // The same game goes on with the same store, so the board that was empty above can now show
    // what the results screen saves.
    s.Load("GameOver");
    s.Step();
    const engine::Vec2 rank = s.Centre("Canvas/RankButton");
    s.Tap(rank.x, rank.y);
    s.Step();
    ASSERT_EQ(s.scene(), "Rank");
    // One more frame after the change of scene, so the board has filled its rows before they are
    // read.
    s.Step();
    EXPECT_FALSE(s.Active("Canvas/Board/EmptyNote"));
    // rfind from position 0 compares only the start of the row, so whatever follows the aircraft's
    // name does not matter.
    EXPECT_EQ(s.Text("Canvas/Board/Row0").rfind("1.  1234  F86", 0), 0u) << s.Text("Canvas/Board/Row0");
    EXPECT_EQ(s.Text("Canvas/Board/Row1"), "");
    ASSERT_TRUE(s.Click("Canvas/HomeButton"));
    s.Step();
    EXPECT_EQ(s.scene(), "main");
}

// Going back to the results would add the same run's decorations again.
TEST(ShippedRank, NoButtonLeadsBackToTheResults) {
    std::vector<std::string> buttons;
    {
        Shipped s;
        s.Load("Rank");
        for (engine::GameObject* o : s.game().world().objects()) {
            if (!o->GetComponent<engine::Button>()) continue;
            std::string path = o->name();
            // Walks from the button up to the root and puts each parent's name in front, which
            // gives the same slash-separated form that Click takes. Plain strings are kept because
            // the objects go away with this game.
            for (engine::Transform* p = o->transform().parent(); p; p = p->parent())
                path = p->gameObject().name() + "/" + path;
            buttons.push_back(path);
        }
    }
    // With no buttons found the loop below would check nothing and still pass.
    ASSERT_FALSE(buttons.empty());
    for (const std::string& b : buttons) {
        Shipped s;
        s.Load("Rank");
        s.Step();
        // The result is not checked: a button that does nothing also keeps the player away from
        // the results. Each is pressed in a new game, since an earlier press may have changed the
        // scene.
        s.Click(b);
        s.Step();
        EXPECT_NE(s.scene(), "GameOver") << b;
    }
}

}  // namespace
