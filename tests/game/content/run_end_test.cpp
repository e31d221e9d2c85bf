// A battle ended from the pause menu or by closing the window counts as if the craft had been shot
// down: the results screen's first frame credits it (best score, decorations, the Top 10), then the
// game goes where the player asked.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "app/PlayHost.h"
#include "game/GameClasses.h"
#include "platform/headless/HeadlessGame.h"

namespace {

using RunEnd = platform::SdlApp::Host::RunEnd;

platform::HeadlessGame::Options Shipped() {
    platform::HeadlessGame::Options o;
    o.dataRoots = {std::getenv("SORTIE_DATA") ? std::getenv("SORTIE_DATA") : SORTIE_TEST_DATA};
    o.registerClasses = game::RegisterGameClasses;
    return o;
}

TEST(RunEnd, EndingABattleCreditsItAsItsDestructionWouldThenGoesWhereAsked) {
    struct Case {
        RunEnd then;
        const char* scene;
    };
    for (Case c :
         {Case{RunEnd::Hangar, "main"}, Case{RunEnd::Restart, "game"}, Case{RunEnd::Quit, "GameOver"}}) {
        SCOPED_TRACE(c.scene);
        platform::HeadlessGame g(Shipped());
        sortie::PlayHost host(sortie::PlayHost::Config{});
        host.Setup(g.world(), g.store());
        g.store().SetInt("decoration", 7);
        g.LoadScene("game");
        g.Step(30);
        ASSERT_TRUE(host.CanEndRun(g.world()));
        g.store().SetInt("score", 1234);  // as the battle's director keeps it
        host.EndRun(g.world(), c.then);
        EXPECT_EQ(g.world().sceneName(), c.scene);
        EXPECT_EQ(g.store().GetInt("bestScore", 0), 1234);
        EXPECT_EQ(g.store().GetInt("decoration", 0), 7 + 12);
        EXPECT_EQ(g.store().GetInt("rankCount", 0), 1);
        // Credited once: nothing is left to end outside a battle.
        EXPECT_EQ(host.CanEndRun(g.world()), c.then == RunEnd::Restart);
        host.Shutdown(g.world());
    }
}

}  // namespace

#include "engine/core/GameObject.h"
#include "engine/core/SoundControl.h"

namespace {

struct FakeSound : engine::SoundControl {
    bool muted = false;
    bool soundMuted() const override { return muted; }
    void SetSoundMuted(bool m) override { muted = m; }
};

// The hangar's and the HUD's speaker switch the sound and show its state, whoever switched it.
TEST(SpeakerButton, ATapSwitchesTheSoundAndTheIconShowsTheStateWhoeverSetIt) {
    for (const char* scene : {"main", "game"}) {
        SCOPED_TRACE(scene);
        const std::string path =
            std::string(scene) == "main" ? "Canvas/TopBar/SpeakerButton" : "Canvas/SpeakerButton";
        platform::HeadlessGame g(Shipped());
        FakeSound sound;
        g.world().SetService<engine::SoundControl>(&sound);
        g.LoadScene(scene);
        g.Step(2);
        auto on = [&] { return g.world().FindByPath(path + "/On")->activeSelf(); };
        auto off = [&] { return g.world().FindByPath(path + "/Off")->activeSelf(); };
        EXPECT_TRUE(on() && !off());
        ASSERT_TRUE(g.ClickPath(path));
        EXPECT_TRUE(sound.muted);
        EXPECT_TRUE(!on() && off());
        sound.muted = false;  // the M key or the pause menu
        g.Step(1);
        EXPECT_TRUE(on() && !off());
        g.world().SetService<engine::SoundControl>(nullptr);
    }
}

}  // namespace

#include "engine/core/Names.h"

namespace {

// A battle flown with the keyboard alone: Left and Right turn, Up drops a marker ahead and the
// craft flies to it.
TEST(KeyboardSteering, ArrowsTurnTheCraftAndUpFliesItToAMarkerAhead) {
    platform::HeadlessGame g(Shipped());
    g.LoadScene("game");
    g.Step(5);
    engine::GameObject* craft = g.world().FindWithTag(engine::Names::Intern("Player"));
    ASSERT_NE(craft, nullptr);
    const float before = craft->transform().rotationZ();
    g.SetKey(engine::Key::Left, true);
    g.Step(30);  // half a second at 150 degrees a second
    g.SetKey(engine::Key::Left, false);
    g.Step(1);
    float turned = craft->transform().rotationZ() - before;
    while (turned < -180) turned += 360;
    while (turned > 180) turned -= 360;
    EXPECT_NEAR(turned, 75, 0.5f);

    const engine::Vec3 from = craft->transform().position();
    g.SetKey(engine::Key::Up, true);
    g.Step(1);
    engine::GameObject* marker = g.world().FindWithTag(engine::Names::Intern("Target"));
    ASSERT_NE(marker, nullptr);
    const engine::Vec3 goal = marker->transform().position();
    const float heading = (craft->transform().rotationZ() + 90) * engine::kDegToRad;
    EXPECT_GT((goal.x - from.x) * std::cos(heading) + (goal.y - from.y) * std::sin(heading), 1.0f);  // ahead
    g.Step(10);  // held: still one marker, and the craft on its way
    const engine::Vec3 now = craft->transform().position();
    EXPECT_LT((goal - now).Length(), (goal - from).Length());
    g.SetKey(engine::Key::Up, false);
    g.Step(600);
    EXPECT_EQ(g.world().FindWithTag(engine::Names::Intern("Target")), nullptr);  // arrived
}

}  // namespace
