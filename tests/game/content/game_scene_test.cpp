// The shipped battle scene (data/scenes/game.yaml with data/templates) in a headless game: the
// aircraft the hangar picked flies, with the roster's base status, and a minute of battle plays
// its waves, kills and score through the scene's own wiring.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Names.h"
#include "engine/core/World.h"
#include "engine/store/Store.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameClasses.h"
#include "game/battle/GameCantrollor.h"
#include "game/player/PlayerCtrol.h"
#include "game/progress/PlayerStatus.h"
#include "game/progress/Roster.h"
#include "platform/headless/HeadlessGame.h"

namespace {

std::string DataDir() {
    if (const char* v = std::getenv("SORTIE_DATA"); v && *v) return v;
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "data")
        .string();
}

constexpr int kFramesPerSecond = 60;  // the play frame rate: the steering steps are per frame

std::unique_ptr<platform::HeadlessGame> MakeGame() {
    platform::HeadlessGame::Options o;
    o.dataRoots = {DataDir()};
    o.dt = 1.0f / kFramesPerSecond;
    o.registerClasses = game::RegisterGameClasses;
    return std::make_unique<platform::HeadlessGame>(std::move(o));
}

// The active objects tagged "Player", by name; the battle has exactly one.
std::vector<std::string> ActiveCraft(const engine::World& w) {
    const engine::NameId player = engine::Names::Find("Player");
    std::vector<std::string> names;
    for (const engine::GameObject* o : w.objects())
        if (o->tag() == player && !o->removed() && o->activeInHierarchy()) names.emplace_back(o->name());
    return names;
}

std::string_view Label(engine::World& w, std::string_view path) {
    engine::GameObject* o = w.FindByPath(path);
    if (!o) return "<no object>";
    const engine::Text* t = o->GetComponent<engine::Text>();
    return t ? std::string_view(t->text) : std::string_view("<no label>");
}

class GameScene : public ::testing::TestWithParam<int32_t> {};

// Nobody flies the craft here, so the test keeps it at full health: the minute is about the scene's
// wiring (waves, kills, score, labels), not about how long an idle craft lasts.
TEST_P(GameScene, SelectedAircraftFliesAMinuteOfBattle) {
    const game::RosterRow* row = game::RosterRowFor(GetParam());
    ASSERT_NE(row, nullptr);
    auto g = MakeGame();
    g->store().SetInt(game::kKeyPlayerSelect, row->index);
    g->LoadScene("game");
    engine::World& w = g->world();
    engine::GameObject* controller = w.FindWithTag("GameController");
    ASSERT_NE(controller, nullptr);
    auto* director = controller->GetComponent<game::GameCantrollor>();
    ASSERT_NE(director, nullptr);

    // The director woke the picked aircraft on creation, and only that one.
    ASSERT_EQ(ActiveCraft(w), std::vector<std::string>{std::string(row->aircraft)});
    engine::GameObject* craft = w.FindWithTag("Player");
    auto* status = craft->GetComponent<game::PlayerStatus>();
    auto* controls = craft->GetComponent<game::PlayerCtrol>();
    ASSERT_NE(status, nullptr);
    ASSERT_NE(controls, nullptr);
    // Its first battle starts from the hangar's defaults for an aircraft never flown.
    EXPECT_EQ(status->status.lv, game::kHangarDefaultLevel);
    EXPECT_FLOAT_EQ(status->status.hp, row->hangarHp);
    EXPECT_FLOAT_EQ(status->status.spd, row->hangarSpd);
    EXPECT_FLOAT_EQ(status->statusCal.hp, row->hangarHp);

    g->Step(1);
    EXPECT_FLOAT_EQ(g->store().GetFloat(row->hpKey, -1), row->hangarHp);
    EXPECT_FLOAT_EQ(g->store().GetFloat(row->spdKey, -1), row->hangarSpd);
    EXPECT_TRUE(controls->currentWeapon) << "the level-0 weapon is mounted before the first frame";
    EXPECT_EQ(Label(w, "Canvas/Decoration/DecorationText"), "X 0");
    EXPECT_EQ(Label(w, "Canvas/WaveMessage"), "WAVE 1");

    for (int second = 1; second <= 60; ++second) {
        for (int f = 0; f < kFramesPerSecond; ++f) {
            status->statusCal.hp = status->hpMax;
            g->Step(1);
        }
        ASSERT_EQ(w.sceneName(), "game");
        ASSERT_EQ(ActiveCraft(w), std::vector<std::string>{std::string(row->aircraft)})
            << "at " << second << " s";
    }

    EXPECT_GE(director->currentWave, 1) << "the first wave was cleared";
    EXPECT_GE(g->store().GetInt(game::kKeyStageLevel, -1), 1) << "endless mode saves the wave reached";
    EXPECT_GT(director->count, 0) << "enemies fell to the craft's fire";
    EXPECT_GT(director->score, 0);
    EXPECT_EQ(g->store().GetInt(game::kKeyScore, -1), director->score);
    EXPECT_EQ(Label(w, "Canvas/ScoreText"), std::to_string(director->score));
    EXPECT_EQ(Label(w, "Canvas/EnemyCount"), std::to_string(director->count));
    // The health bar under the craft reports to this aircraft's status.
    const engine::GameObject* bar = w.FindByPath("HPBar/Bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->activeInHierarchy());
    EXPECT_FLOAT_EQ(bar->GetComponent<engine::Slider>()->maxValue, status->hpMax);
    // Volleys sounded: the craft's weapon plays the shot cue once per muzzle.
    EXPECT_GT(g->audio().CountOf("shot"), 60u);
}

INSTANTIATE_TEST_SUITE_P(FirstAndLast, GameScene, ::testing::Values(0, 16),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             return std::string(game::RosterRowFor(info.param)->aircraft);
                         });

}  // namespace
