// Felt hits on the shipped battle: a hit plays its sound, flashes the screen's edge and pulses the
// platform's haptics; low health beeps and pulses the health bar until it is over; healing, a
// level-up and the aircraft's first frame are not hits; no haptics service is no problem.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Haptics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "fx_support.h"
#include "game/battle/GameCantrollor.h"
#include "game/player/PlayerCtrol.h"
#include "game/presentation/HitFeedback.h"
#include "game/progress/PlayerStatus.h"

namespace {

struct FakeHaptics : engine::Haptics {
    std::vector<std::pair<float, float>> pulses;
    void Pulse(float strength, float seconds) override { pulses.emplace_back(strength, seconds); }
};

struct Battle {
    std::unique_ptr<platform::HeadlessGame> game;
    engine::GameObject* craft = nullptr;
    game::HitFeedback* feedback = nullptr;
    engine::GameObject* flash = nullptr;
    engine::GameObject* bar = nullptr;

    explicit Battle(engine::Haptics* haptics) {
        platform::HeadlessGame::Options o;
        o.dataRoots = {fxtest::EnvDir("SORTIE_DATA", "data")};
        o.dt = 1.0f / 60.0f;
        o.registerClasses = game::RegisterGameClasses;
        game = std::make_unique<platform::HeadlessGame>(std::move(o));
        if (haptics) game->world().SetService<engine::Haptics>(haptics);
        game->LoadScene("game");
        game->Step(2);
        // No enemies: only the test's own hits reach the aircraft.
        auto* director = game->world().FindWithTag("GameController")->GetComponent<game::GameCantrollor>();
        for (auto& wave : director->waves)
            for (auto& line : wave.spawns) line.countTemp = 0;
        craft = game->world().FindWithTag("Player");
        feedback = game->world().FindByPath("HitFeedback")->GetComponent<game::HitFeedback>();
        flash = game->world().FindByPath("HitFlashCanvas/Flash");
        bar = game->world().FindByPath("HPBar/Bar");
        game->audio().Clear();
    }
    ~Battle() { game->world().SetService<engine::Haptics>(nullptr); }
    game::PlayerStatus& status() { return *craft->GetComponent<game::PlayerStatus>(); }
    void Damage(float amount) { game->world().SendMessage(craft, "ChangeHealth", engine::Arg(-amount)); }
    size_t Cues(const char* clip) const { return game->audio().CountOf(clip); }
};

TEST(HitFeedback, AHitSoundsFlashesAndRumblesAndTheFlashFadesOut) {
    FakeHaptics haptics;
    Battle b(&haptics);
    ASSERT_TRUE(b.craft && b.feedback && b.flash && b.bar);
    ASSERT_FALSE(b.flash->activeSelf());
    EXPECT_EQ(b.feedback->hits(), 0);  // the aircraft's first frames are no hits
    EXPECT_TRUE(haptics.pulses.empty());

    // The craft's shield takes the first hit: a lighter rumble, the same sound and flash.
    b.game->world().SendMessage(b.craft, "DamageShield", engine::Arg(4.0f));
    b.game->Step();
    EXPECT_EQ(b.feedback->hits(), 1);
    EXPECT_EQ(b.Cues("player_hit"), 1u);
    ASSERT_EQ(haptics.pulses.size(), 1u);
    EXPECT_FLOAT_EQ(haptics.pulses[0].first, b.feedback->rumbleStrength * 0.5f);

    // With the shield gone, a hit reaches health: the full rumble.
    b.craft->GetComponent<game::PlayerCtrol>()->shield = -1;
    b.game->Step(30);
    const int32_t hitsBefore = b.feedback->hits();
    const size_t cuesBefore = b.Cues("player_hit"), pulsesBefore = haptics.pulses.size();
    b.Damage(10);
    b.game->Step();
    EXPECT_EQ(b.feedback->hits(), hitsBefore + 1);
    EXPECT_EQ(b.Cues("player_hit"), cuesBefore + 1);
    ASSERT_EQ(haptics.pulses.size(), pulsesBefore + 1);
    EXPECT_FLOAT_EQ(haptics.pulses.back().first, b.feedback->rumbleStrength);
    EXPECT_FLOAT_EQ(haptics.pulses.back().second, b.feedback->rumbleTime);
    ASSERT_TRUE(b.flash->activeSelf());
    const float first = b.flash->GetComponent<engine::Image>()->color.a;
    EXPECT_NEAR(first, b.feedback->flashColor.a, 0.01f);
    b.game->Step(6);
    EXPECT_LT(b.flash->GetComponent<engine::Image>()->color.a, first);
    b.game->Step(static_cast<int>(b.feedback->flashTime * 60) + 2);
    EXPECT_FALSE(b.flash->activeSelf());
}

TEST(HitFeedback, HealingAndALevelUpAreNoHitsAndNoHapticsServiceIsNoProblem) {
    Battle b(nullptr);
    b.Damage(20);
    b.game->Step();
    ASSERT_EQ(b.feedback->hits(), 1);
    b.game->world().SendMessage(b.craft, "ChangeHealth", engine::Arg(15.0f));
    b.game->Step();
    game::PlayerStatus& s = b.status();
    s.status.exp = 1e6f;  // enough for a level: the maximum grows
    b.game->Step(3);
    EXPECT_EQ(b.feedback->hits(), 1);
    EXPECT_EQ(b.Cues("player_hit"), 1u);
}

TEST(HitFeedback, LowHealthBeepsEverySecondAndPulsesTheBarUntilHealthIsBack) {
    Battle b(nullptr);
    auto* slider = b.bar->GetComponent<engine::Slider>();
    const engine::Color ownColour = slider->fillColor;
    const engine::Vec3 ownScale = b.bar->transform().localScale();
    const float max = b.status().hpMax;
    ASSERT_GT(max, 0);

    b.Damage(max * 0.6f);  // 40 % left: not yet low
    b.game->Step(60);
    EXPECT_FALSE(b.feedback->warning());
    EXPECT_EQ(b.Cues("low_health"), 0u);

    b.Damage(max * 0.15f);  // 25 % left
    b.game->Step();
    EXPECT_TRUE(b.feedback->warning());
    EXPECT_EQ(b.Cues("low_health"), 1u);
    b.game->Step(15);  // a quarter second: the middle of a pulse
    EXPECT_GT(b.bar->transform().localScale().x, ownScale.x * 1.2f);
    EXPECT_FALSE(slider->fillColor == ownColour);
    b.game->Step(45 + 60);  // two seconds after the warning began
    EXPECT_EQ(b.Cues("low_health"), 3u);

    b.game->world().SendMessage(b.craft, "ChangeHealth", engine::Arg(max * 0.5f));
    b.game->Step();
    EXPECT_FALSE(b.feedback->warning());
    EXPECT_EQ(slider->fillColor, ownColour);
    EXPECT_EQ(b.bar->transform().localScale(), ownScale);
    b.game->Step(120);
    EXPECT_EQ(b.Cues("low_health"), 3u);
}

TEST(HitFeedback, TheWarningEndsWithTheAircraft) {
    Battle b(nullptr);
    b.Damage(b.status().hpMax * 0.9f);
    b.game->Step();
    ASSERT_TRUE(b.feedback->warning());
    b.Damage(b.status().hpMax);  // shot down half a second later
    b.game->Step(40);
    EXPECT_FALSE(b.craft->activeSelf());
    EXPECT_FALSE(b.feedback->warning());
    const size_t beeps = b.Cues("low_health");
    b.game->Step(120);
    EXPECT_EQ(b.Cues("low_health"), beeps);
}

}  // namespace
