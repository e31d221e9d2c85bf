// Floating score numbers: each kill's number is written into the template before its copy is
// spawned, so copies keep their own numbers; each copy goes under the canvas and lives 0.8 s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/data/SceneLoader.h"
#include "engine/ui/Text.h"
#include "game/screens/ScoreTextCtrl.h"
#include "game/screens/TextChild.h"
#include "game/weapons/WeaponTestKit.h"

namespace {

using game::ScoreTextCtrl;
using weapontest::Arena;

ScoreTextCtrl* AddScoreText(Arena& a, const char* name = "ScoreTextCtrl") {
    auto* s = a.world().CreateObject(name)->AddComponent<ScoreTextCtrl>();
    s->textObj = engine::SceneLoader(a.world()).LoadTemplate("ui/score_text");
    return s;
}

struct Shown {
    std::string text;
    engine::Vec3 position;
    engine::GameObject* parent;
};

std::vector<Shown> Texts(Arena& a) {
    std::vector<Shown> out;
    for (game::TextChild* t : a.All<game::TextChild>()) {
        engine::GameObject& o = t->gameObject();
        auto* label = o.GetComponentInChildren<engine::Text>();
        engine::Transform* p = o.transform().parent();
        out.push_back(
            {label ? label->text : "<no label>", o.transform().position(), p ? &p->gameObject() : nullptr});
    }
    return out;
}

TEST(ScoreText, AKillShowsItsScoreWhereItDiedUnderTheCanvasFor0_8Seconds) {
    Arena a;
    AddScoreText(a);
    engine::GameObject* canvas = a.world().FindWithTag("CanvasText");
    // A moved and scaled canvas must not move the number: the world position is kept.
    canvas->transform().SetPosition({1, -1, 0});
    canvas->transform().SetLocalScale({2, 2, 1});
    ASSERT_EQ(ScoreTextCtrl::instance.get() != nullptr, true);
    ScoreTextCtrl::instance->ScoreTextPosition(100, {3, 2, 0});
    auto shown = Texts(a);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "100");
    EXPECT_NEAR(shown[0].position.x, 3, 1e-5f);
    EXPECT_NEAR(shown[0].position.y, 2, 1e-5f);
    EXPECT_EQ(shown[0].parent, canvas);
    a.Step(6);  // 0.75 s
    EXPECT_EQ(Texts(a).size(), 1u);
    a.Step();  // 0.875 s: the first frame past 0.8 s
    EXPECT_TRUE(Texts(a).empty());
}

TEST(ScoreText, TwoKillsInOneFrameShowTheirOwnNumbersAtTheirOwnPlaces) {
    Arena a;
    AddScoreText(a);
    a.Step();
    ScoreTextCtrl::instance->ScoreTextPosition(50, {-2, 1, 0});
    ScoreTextCtrl::instance->ScoreTextPosition(200, {4, -3, 0});
    a.Step();
    auto shown = Texts(a);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "50");
    EXPECT_NEAR(shown[0].position.x, -2, 1e-5f);
    EXPECT_NEAR(shown[0].position.y, 1, 1e-5f);
    EXPECT_EQ(shown[1].text, "200");
    EXPECT_NEAR(shown[1].position.x, 4, 1e-5f);
    EXPECT_NEAR(shown[1].position.y, -3, 1e-5f);
}

TEST(ScoreText, NumbersAreWrittenPlainAndTheTemplateKeepsTheLastOne) {
    Arena a;
    ScoreTextCtrl* s = AddScoreText(a);
    for (int32_t score : {0, 7, 1500, -20}) {
        s->ScoreTextPosition(score, {});
        EXPECT_EQ(Texts(a).back().text, std::to_string(score));
    }
    // Written into the template itself: a copy spawned by other means carries it too.
    engine::GameObject* copy = a.world().Instantiate(s->textObj);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponentInChildren<engine::Text>()->text, "-20");
}

TEST(ScoreText, ManyTextsComeAndGoWithoutLosingTheirNumbersOrPlaces) {
    Arena a;
    ScoreTextCtrl* s = AddScoreText(a);
    // Recycled copies must land where they are asked to, not relative to the canvas they were under.
    engine::GameObject* canvas = a.world().FindWithTag("CanvasText");
    canvas->transform().SetPosition({1, -1, 0});
    canvas->transform().SetLocalScale({2, 2, 1});
    for (int frame = 0; frame < 40; ++frame) {
        s->ScoreTextPosition(frame, {static_cast<float>(frame), 0, 0});
        a.Step();
        for (const Shown& t : Texts(a)) {
            EXPECT_EQ(t.text, std::to_string(static_cast<int>(t.position.x + 0.5f)));
            EXPECT_NEAR(t.position.y, 0, 1e-4f);
            EXPECT_EQ(t.parent, canvas);
        }
        EXPECT_LE(Texts(a).size(), 7u);  // 0.8 s at 0.125 s per frame
    }
}

TEST(ScoreText, WithoutACanvasTheTextStaysAtTheRootAndStillEnds) {
    Arena a("empty");
    AddScoreText(a)->ScoreTextPosition(30, {1, 2, 0});
    auto shown = Texts(a);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].parent, nullptr);
    EXPECT_NEAR(shown[0].position.y, 2, 1e-5f);
    a.Step(7);
    EXPECT_TRUE(Texts(a).empty());
}

TEST(ScoreText, TheFirstCreatedServesAndAMissingTemplateShowsNothing) {
    Arena a;
    ScoreTextCtrl* first = AddScoreText(a, "First");
    ScoreTextCtrl* second = AddScoreText(a, "Second");
    EXPECT_EQ(ScoreTextCtrl::instance.get(), first);
    (void)second;
    first->textObj = engine::TemplateRef();
    first->ScoreTextPosition(10, {});
    EXPECT_TRUE(Texts(a).empty());

    a.world().Destroy(&first->gameObject());
    a.Step();
    EXPECT_EQ(ScoreTextCtrl::instance.get(), nullptr);
}

}  // namespace
