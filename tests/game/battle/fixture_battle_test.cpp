// The small battle of the fixture, loaded from its data: the director wakes the selected craft,
// plays its two waves and goes idle; the craft mounts its gun, its status keeps the labels and the
// store current, and an enemy shot's float damage reaches the shield rounded.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/battle/BattleTestKit.h"
#include "game/battle/GameCantrollor.h"
#include "game/player/PlayerCtrol.h"
#include "game/progress/PlayerStatus.h"

namespace {

using namespace battle_test;

// An absent object yields a marker text, so a wrong path shows up in the failed comparison.
std::string Label(engine::World& w, const char* path) {
    engine::GameObject* o = w.FindByPath(path);
    return o ? o->GetComponent<engine::Text>()->text : "<missing>";
}

TEST(FixtureBattle, PlaysBothWavesWithTheSelectedCraft) {
    auto g = MakeGame();
    // Stored before the scene loads, because the decoration label is checked before the first
    // frame.
    g->store().SetInt("decoration", 7);
    g->LoadScene("battle");
    engine::World& w = g->world();
    engine::GameObject* f86 = w.FindByPath("F86");
    auto* director = w.FindByPath("GameController")->GetComponent<game::GameCantrollor>();
    auto* craft = f86->GetComponent<game::PlayerCtrol>();
    // PlayerSelect was never stored, so roster index 0 is in effect. Loading alone has to activate
    // that craft, as no frame has run yet.
    EXPECT_TRUE(f86->activeSelf());
    EXPECT_FALSE(w.FindByPath("Mig21")->activeSelf());
    EXPECT_EQ(Label(w, "Canvas/Decoration"), "X 7");

    SpawnLog spawns;
    std::vector<std::string> messages;
    int shots = 0;
    // 12 s, or 96 frames, is enough for both waves to finish and the director to go idle.
    for (int i = 0; i < static_cast<int>(12 / 0.125); ++i) {
        g->Step();
        spawns.Poll(w);
        const std::string m = Label(w, "Canvas/StageMessage");
        // Keeps a text only when it changes, reducing the frames to the order of messages. The
        // first frame must already show the first wave's text, or an extra entry would appear.
        if (messages.empty() || messages.back() != m) messages.push_back(m);
        // The peak over all frames is kept, so the gun counts as firing even if no shot is in
        // flight at the end.
        shots = std::max(shots, CountNamed(w, "PlayerShot"));
    }
    // The areas cross over: the craft receives the director's spawn area, and the director takes
    // the craft's flying area.
    EXPECT_EQ(craft->spawnArea, (engine::Rect{-7, -4, 7, 4}));
    EXPECT_EQ(director->moveArea, (engine::Rect{-9, -5, 9, 5}));
    EXPECT_EQ(messages, (std::vector<std::string>{"WAVE 1", "WAVE 2"}));
    EXPECT_EQ(spawns.size(), 5u) << "2 in the timed wave, 2 + 1 in the sequence wave";
    EXPECT_EQ(director->currentWave, 2);
    EXPECT_TRUE(director->waveCleared()) << "idle once the list is done";
    EXPECT_EQ(Label(w, "Canvas/ScoreText"), "0");

    ASSERT_TRUE(craft->currentWeapon);
    EXPECT_EQ(craft->currentWeapon->name(), "Gun0");
    EXPECT_GT(shots, 0) << "the mounted gun fires on its own";

    EXPECT_EQ(Label(w, "Canvas/Level"), "1");
    EXPECT_EQ(Label(w, "Canvas/Health"), "100");
    EXPECT_EQ(Label(w, "Canvas/Experience"), "0 / 15");
    EXPECT_EQ(Label(w, "Canvas/Speed"), "7");
    // The fallback of -7 differs from the expected 1, so a key that was never saved fails the
    // check.
    EXPECT_EQ(g->store().GetInt("f86lv", -7), 1);
    EXPECT_EQ(g->store().GetInt("LoadOnOff", -7), 1);

    // An enemy shot on the craft: 2.5 damage arrives as 3 on the shield.
    engine::TemplateRef enemyShot = LoadTemplate(*g, "battle/enemy_shot");
    // Created right on the craft, so the two touch without the shot having to travel.
    w.Instantiate(enemyShot, f86->transform().position(), {});
    g->Step(2);
    // A loss of 3 leaves 7; unrounded damage of 2.5 would leave 7.5.
    EXPECT_FLOAT_EQ(craft->shield, 7);
    EXPECT_EQ(CountNamed(w, "EnemyShot"), 0) << "the shot is spent on the hit";
}

TEST(FixtureBattle, ABareSecondAircraftLeavesTheFlyingAreaEmpty) {
    auto g = MakeGame();
    // Must be stored before LoadScene, since the aircraft is chosen while the scene loads.
    g->store().SetInt("PlayerSelect", 1);
    g->LoadScene("battle");
    engine::World& w = g->world();
    EXPECT_FALSE(w.FindByPath("F86")->activeSelf());
    EXPECT_TRUE(w.FindByPath("Mig21")->activeSelf());
    auto* director = w.FindByPath("GameController")->GetComponent<game::GameCantrollor>();
    g->Step();
    // The director still finds this craft as its player; only the flying area is left empty.
    EXPECT_EQ(director->playerObject.get(), w.FindByPath("Mig21"));
    EXPECT_EQ(director->moveArea, (engine::Rect{}));
}

}  // namespace
