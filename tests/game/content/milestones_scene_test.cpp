// The milestones on the shipped menu scenes: statistics on every unlocked hangar card, the "new jet"
// notice with its cards marked until picked, what a tapped locked card needs, and the results'
// "new best" banner.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameClasses.h"
#include "game/screens/HangarMilestones.h"
#include "platform/headless/HeadlessGame.h"

namespace {

std::string DataDir() {
    if (const char* v = std::getenv("SORTIE_DATA"); v && *v) return v;
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "data")
        .string();
}

class Menus {
  public:
    Menus() : game_(Options()) {
        previousSink_ = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    }
    ~Menus() { engine::Log::SetSink(previousSink_); }
    Menus(const Menus&) = delete;
    Menus& operator=(const Menus&) = delete;

    platform::HeadlessGame& game() { return game_; }
    engine::Store& store() { return game_.store(); }
    void Load(const std::string& name) { game_.LoadScene(name); }
    void Step(int frames = 1) { game_.Step(frames); }
    bool Active(const std::string& path) {
        engine::GameObject* o = game_.world().FindByPath(path);
        return o && o->activeInHierarchy();
    }
    std::string Text(const std::string& path) {
        engine::GameObject* o = game_.world().FindByPath(path);
        auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<no label at " + path + ">";
    }
    std::string Notice() {
        return Active("MilestoneCanvas/Notice") ? Text("MilestoneCanvas/Notice/Text") : "";
    }
    void Tap(engine::Vec2 at) {
        game_.PointerDown(at.x, at.y);
        Step();
        game_.PointerUp(at.x, at.y);
        Step();
    }
    engine::Vec2 Centre(const std::string& path) {
        engine::GameObject* o = game_.world().FindByPath(path);
        auto* rt = o ? o->GetComponent<engine::RectTransform>() : nullptr;
        if (!rt) return {-1, -1};
        return {rt->rect.x + rt->rect.width / 2, rt->rect.y + rt->rect.height / 2};
    }

  private:
    static platform::HeadlessGame::Options Options() {
        platform::HeadlessGame::Options o;
        o.dataRoots = {DataDir()};
        o.dt = 0.125f;
        o.registerClasses = game::RegisterGameClasses;
        return o;
    }
    platform::HeadlessGame game_;
    engine::Log::Sink previousSink_;
};

std::string Card(int i, const std::string& child) {
    return "Canvas/Viewport/List/Card" + std::to_string(i) + "/" + child;
}

TEST(HangarMilestones, EveryUnlockedCardShowsItsSavedStatisticsAndLockedOnesNone) {
    Menus m;
    m.store().SetInt("decoration", 130);  // F86, MiG-21 and F-4
    m.store().SetInt("f4lv", 3);
    m.store().SetFloat("f4hp", 150.5f);
    m.store().SetFloat("f4spd", 0.115f);
    m.Load("main");
    m.Step(2);
    struct Row {
        int card;
        const char *lv, *spd, *hp;
    };
    for (const Row& r : {Row{0, "1", "7", "100"}, Row{1, "1", "8", "110"}, Row{2, "3", "11.5", "150.5"}}) {
        SCOPED_TRACE(r.card);
        EXPECT_TRUE(m.Active(Card(r.card, "Toggle/Stats")));
        EXPECT_EQ(m.Text(Card(r.card, "Toggle/Stats/Lv")), r.lv);
        EXPECT_EQ(m.Text(Card(r.card, "Toggle/Stats/Spd")), r.spd);
        EXPECT_EQ(m.Text(Card(r.card, "Toggle/Stats/Hp")), r.hp);
    }
    auto* level = m.game().world().FindByPath(Card(2, "Toggle/Stats/Level"))->GetComponent<engine::Slider>();
    EXPECT_EQ(level->value(), 3);
    EXPECT_FALSE(m.Active(Card(3, "Toggle/Stats")));
    EXPECT_EQ(m.Text(Card(3, "Toggle/Stats/Lv")), "");
    // Progress from before the hangar kept count is no news.
    EXPECT_EQ(m.Notice(), "");
    EXPECT_EQ(m.store().GetInt(game::HangarMilestones::kKeyUnlocked, -1), 3);
}

TEST(HangarMilestones, NewJetsAreAnnouncedOnceAndMarkedUntilPicked) {
    Menus m;
    m.Load("main");
    m.Step();
    EXPECT_EQ(m.Notice(), "");  // a fresh store: the F86 only, nothing new
    ASSERT_EQ(m.store().GetInt(game::HangarMilestones::kKeyUnlocked, -1), 1);

    m.store().SetInt("decoration", 100);  // e.g. a battle's decorations: two jets at once
    m.Load("main");
    m.Step();
    EXPECT_EQ(m.Notice(), "NEW JETS UNLOCKED: MiG-21 Fishbed, F-4 Phantom II");
    EXPECT_FALSE(m.Active(Card(0, "NewBadge")));
    EXPECT_TRUE(m.Active(Card(1, "NewBadge")));
    EXPECT_TRUE(m.Active(Card(2, "NewBadge")));

    ASSERT_TRUE(m.game().ClickPath(Card(1, "Toggle")));  // picking it is seeing it
    m.Step();
    EXPECT_FALSE(m.Active(Card(1, "NewBadge")));
    EXPECT_TRUE(m.Active(Card(2, "NewBadge")));
    m.Step(24);  // the notice goes after 3 s
    EXPECT_EQ(m.Notice(), "");

    // Back later: no second notice, the unpicked one still marked.
    m.Load("main");
    m.Step();
    EXPECT_EQ(m.Notice(), "");
    EXPECT_FALSE(m.Active(Card(1, "NewBadge")));
    EXPECT_TRUE(m.Active(Card(2, "NewBadge")));

    // Decorations granted while the hangar is open (a rewarded video) unlock on the next frame.
    m.store().SetInt("decoration", 200);
    m.Step();
    EXPECT_EQ(m.Notice(), "NEW JET UNLOCKED: F-5 Tiger II");
    EXPECT_TRUE(m.Active(Card(3, "NewBadge")));

    // Progress cleared: nothing is new, and the count starts over.
    m.store().DeleteAll();
    m.Load("main");
    m.Step();
    EXPECT_FALSE(m.Active(Card(2, "NewBadge")));
    EXPECT_EQ(m.store().GetInt(game::HangarMilestones::kKeyUnlocked, -1), 1);
}

TEST(HangarMilestones, ATapOnALockedCardSaysWhatItNeeds) {
    Menus m;
    m.store().SetInt("decoration", 130);
    m.Load("main");
    m.Step(2);
    m.Tap(m.Centre(Card(3, "Lock/Ask")));
    EXPECT_EQ(m.Notice(), "F-5 Tiger II unlocks at 200 decorations: 70 to go");
    EXPECT_EQ(m.store().GetInt("PlayerSelect", 0), 0);  // nothing picked

    m.Tap(m.Centre(Card(7, "Lock/Ask")));
    EXPECT_EQ(m.Notice(), "Mirage 2000 unlocks at 600 decorations: 470 to go");
    m.Step(20);  // the later notice keeps its full time
    EXPECT_NE(m.Notice(), "");
    m.Step(8);
    EXPECT_EQ(m.Notice(), "");
    // An unlocked card's lock is gone, and its tap picks the aircraft.
    m.Tap(m.Centre(Card(2, "Toggle")));
    EXPECT_EQ(m.store().GetInt("PlayerSelect", 0), 2);
    EXPECT_EQ(m.Notice(), "");
}

TEST(NewBestBanner, ShowsOnlyWhenTheRunBeatTheBestSavedBeforeIt) {
    struct Case {
        int32_t score, best;
        bool banner;
    };
    for (const Case& c : {Case{500, 300, true}, Case{300, 300, false}, Case{200, 300, false},
                          Case{40, 0, true}, Case{0, 0, false}, Case{-50, -100, false}}) {
        SCOPED_TRACE(testing::Message() << "score " << c.score << " best " << c.best);
        Menus m;
        m.store().SetInt("score", c.score);
        m.store().SetInt("bestScore", c.best);
        m.Load("GameOver");
        m.Step(4);
        EXPECT_EQ(m.Active("MilestoneCanvas/NewBest"), c.banner);
        EXPECT_EQ(m.game().audio().CountOf("level_up"), c.banner ? 1u : 0u);
        EXPECT_EQ(m.store().GetInt("bestScore", 0), std::max(c.score, c.best));
        // Seen again (the same run's results reloaded): the best is this run's now.
        m.Load("GameOver");
        m.Step();
        EXPECT_FALSE(m.Active("MilestoneCanvas/NewBest"));
    }
}

}  // namespace
