// The results screen: the run's score and the best score, one decoration per full 100 points,
// the best score rewritten only when beaten, and the D key clearing the store.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/screens/GameScript.h"
#include "game/screens/ScreensTestKit.h"

namespace {

using screenstest::Menus;

// The labels' literals, spelled by code point so that the test does not copy the source's bytes.
const std::string kBest = "\uBCA0\uC2A4\uD2B8 \uC810\uC218 : ";  // best score
const std::string kScore = "\uC810\uC218 : ";                    // score
// The two trailing spaces belong to the label, as do the three before the plus sign below; the
// comparison is exact.
const std::string kDecorations = "\uD6C8\uC7A5  ";               // decorations
const std::string kEarned = " \uD68D\uB4DD   +";                 // earned

// One row is a store as the battle left it, plus what the screen must show and save. An empty
// optional leaves its key unsaved, which is a different case from a saved 0.
struct Ended {
    const char* name;
    std::optional<int32_t> score, best, decorations;  // saved before the screen opens; none: absent
    // shownBest is the larger of score and best, with an absent value read as 0. gain is the score
    // divided by 100, rounded down and not below 0. total is the saved decorations plus gain.
    int32_t shownBest, gain, total;
    bool bestRewritten;
};

class Results : public ::testing::TestWithParam<Ended> {};

// Three frames are run so that an addition repeated per frame would show: 35 saved and 12 earned
// must stay 47, not grow to 59 and 71.
TEST_P(Results, ShowScoresAndAddTheRunsDecorationsOnce) {
    const Ended& r = GetParam();
    Menus m;
    if (r.score) m.store().SetInt("score", *r.score);
    if (r.best) m.store().SetInt("bestScore", *r.best);
    if (r.decorations) m.store().SetInt("decoration", *r.decorations);
    // Saving the starting values also writes to the store; without this, Wrote("bestScore") would
    // report the test's own write.
    m.writes.clear();
    m.Load("GameOver");
    m.Step(3);
    const int32_t score = r.score.value_or(0);
    EXPECT_EQ(m.Text("Canvas/BestScoreText"), kBest + std::to_string(r.shownBest));
    EXPECT_EQ(m.Text("Canvas/ScoreText"), kScore + std::to_string(score));
    EXPECT_EQ(m.Text("Canvas/DecorationText"),
              kDecorations + std::to_string(r.total) + kEarned + std::to_string(r.gain));
    // The value alone cannot tell an equal best left untouched from one saved again, so the writes
    // are checked too.
    EXPECT_EQ(m.Wrote("bestScore"), r.bestRewritten);
    EXPECT_EQ(m.store().GetInt("bestScore", 0), r.shownBest);
    // With -1 as fallback, the first run's 0 passes only if the total was really saved, even
    // though nothing was earned.
    EXPECT_EQ(m.store().GetInt("decoration", -1), r.total);
    auto* s = m.Get<game::GameScript>("Results");
    EXPECT_EQ(s->score, score);
    EXPECT_EQ(s->bestScore, r.shownBest);
    EXPECT_EQ(s->decorationScore, r.gain);
    EXPECT_EQ(s->allDecoration, r.total);
}

// The rows sit on the edges of the rules: 99 and 100 around the first decoration, a score equal to
// the best, and -250, which must take no decorations away.
INSTANTIATE_TEST_SUITE_P(Cases, Results,
                         ::testing::Values(Ended{"FirstRunScoreZero", std::nullopt, std::nullopt,
                                                 std::nullopt, 0, 0, 0, false},
                                           Ended{"Score99EarnsNothing", 99, std::nullopt, 5, 99, 0, 5, true},
                                           Ended{"Score100EarnsOne", 100, 50, 5, 100, 1, 6, true},
                                           Ended{"Score1234EarnsTwelve", 1234, 2000, 35, 2000, 12, 47, false},
                                           Ended{"EqualToBestIsNotRewritten", 500, 500, 0, 500, 5, 5, false},
                                           Ended{"NegativeScoreEarnsNothing", -250, 0, 3, 0, 0, 3, false}),
                         [](const ::testing::TestParamInfo<Ended>& i) { return std::string(i.param.name); });

TEST(ResultsScreen, HoldingDClearsTheWholeStoreInEveryFrameItIsHeld) {
    Menus m;
    m.store().SetInt("score", 700);
    m.store().SetInt("decoration", 40);
    m.store().SetFloat("f86hp", 150);
    m.Load("GameOver");
    m.Step();
    const std::string shown = m.Text("Canvas/DecorationText");
    m.game().SetKey(engine::Key::D, true);
    m.Step();
    EXPECT_TRUE(m.store().Snapshot().empty());
    EXPECT_EQ(m.Text("Canvas/DecorationText"), shown);  // labels are not redrawn
    // A value saved while D is still down must be gone a frame later, so the clearing depends on
    // the key being held, not on the moment it was pressed.
    m.store().SetInt("decoration", 3);
    m.Step();
    EXPECT_TRUE(m.store().Snapshot().empty());
    m.game().SetKey(engine::Key::D, false);
    // The same value saved after the release has to survive.
    m.store().SetInt("decoration", 3);
    m.Step();
    EXPECT_EQ(m.store().GetInt("decoration", 0), 3);

    // Back in the hangar everything reads as fresh.
    m.store().DeleteAll();
    ASSERT_TRUE(m.Click("Canvas/HomeButton"));
    m.Step(2);
    EXPECT_EQ(m.scene(), "main");
    EXPECT_EQ(m.Text("Canvas/DecorationText"), "X 0");
    EXPECT_EQ(m.Text("Canvas/StageText"), "Stage 1");
    // 150 was saved as the F86's hp at the start; 100 is what the hangar shows without a saved
    // value.
    EXPECT_EQ(m.Text("Canvas/List/Row0/Hp"), "100");
}

TEST(ResultsScreen, ItsButtonsLoadTheHangarTheBattleAndTheRanking) {
    // A click leaves the results screen, so each button gets a fresh set of menus and its own
    // load.
    for (auto [button, scene] :
         {std::pair{"Canvas/HomeButton", "main"}, std::pair{"Canvas/RestartButton", "game"},
          std::pair{"Canvas/RankButton", "Rank"}}) {
        Menus m;
        m.Load("GameOver");
        m.Step();
        ASSERT_TRUE(m.Click(button));
        m.Step();
        EXPECT_EQ(m.scene(), scene);
    }
}

}  // namespace
